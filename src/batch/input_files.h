// The commands' input files: plain paths, told apart by their contents
// (data file or problem file), the data sets of a data file one by one and
// the words that name a data set or say why it cannot be read.
#pragma once

#include <functional>
#include <string>

#include "model/problem_data.h"

namespace lamso5::batch {

enum class InputKind { DataFile, ProblemFile };

// What the file holds, from its first character other than blanks and line
// ends ("{" or "[" for a problem file); 0, or the system's error number
// when it would not open.
int inputKindOf(const std::string& file, InputKind& kind);

// "lamso5: FILE: data set N "TITLE": ", before what is said of it.
std::string dataSetPrefix(const std::string& file, int number, const ProblemDataSet& dataSet);

// One data set of a data file, or (with a message) the one that could not
// be read, after which the rest of the file cannot be located.
struct DataFileEntry {
  int number = 0;  // from 1 within its file
  ProblemDataSet dataSet;
  std::string message;  // the whole line for diagnostics; empty for a data set read
};

// Gives each data set of the file in turn; false from it stops the reading.
using DataSetTaker = std::function<bool(DataFileEntry)>;

struct DataFileReading {
  int openError = 0;     // the channel's status when the file would not open (nothing was given)
  bool stopped = false;  // the taker said to stop
};

DataFileReading readDataFile(const std::string& file, const DataSetTaker& take);

}  // namespace lamso5::batch
