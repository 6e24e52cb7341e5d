// Every data set of a data file in turn, to the end of the file or to the
// first data set that cannot be read, whose reading ends there.
#pragma once

#include <functional>

#include "datafile/data_set_reader.h"
#include "model/problem_data.h"
#include "files/file_channel.h"

namespace lamso5::datafile {

// Gives each data set read with its number (from 1 within the file); false
// from it stops the reading.
using TakeDataSet = std::function<bool(int number, const ProblemDataSet& dataSet)>;

enum class DataFileEnd {
  EndOfFile,   // every data set was given
  Unreadable,  // a data set could not be read; the rest of the file cannot be located
  Stopped,     // the taker said to stop
};

// Where and why the reading of a data file stopped.
struct DataFileStop {
  DataFileEnd end = DataFileEnd::EndOfFile;
  // For Unreadable: the data set's number, what of it was read, and the
  // reader's outcome (EndOfFile inside the data set, or ReadError with the
  // channel's status saying why).
  int number = 0;
  ProblemDataSet dataSet;
  ReadOutcome outcome = ReadOutcome::Read;
};

// Reads the data sets of an open channel quietly (readDataSetQuietly). Blank
// lines after the last data set hold nothing: they are the end of the file.
DataFileStop readEveryDataSet(files::FileChannel& channel, const TakeDataSet& take);

}  // namespace lamso5::datafile
