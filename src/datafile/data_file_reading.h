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

// The data sets of an open channel one at a time, read quietly
// (readDataSetQuietly). Blank lines after the last data set hold nothing:
// they are the end of the file.
class DataFileCursor {
 public:
  explicit DataFileCursor(files::FileChannel& channel) : channel_(channel) {}

  // True with the next data set and its number; false at the end, where
  // stop() says whether the file ended or a data set could not be read.
  // Nothing is read after the end.
  bool next(int& number, ProblemDataSet& dataSet);
  const DataFileStop& stop() const { return stop_; }

 private:
  files::FileChannel& channel_;
  int number_ = 0;
  bool ended_ = false;
  DataFileStop stop_;
};

// Every data set of an open channel to take in turn.
DataFileStop readEveryDataSet(files::FileChannel& channel, const TakeDataSet& take);

}  // namespace lamso5::datafile
