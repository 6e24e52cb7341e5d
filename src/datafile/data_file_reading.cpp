// The loop over the data sets of one data file.
#include "datafile/data_file_reading.h"

namespace lamso5::datafile {

// Hands out the data sets of a channel in order, numbered from 1, until a read fails; that failure
// closes the cursor for good.
bool DataFileCursor::next(int& number, ProblemDataSet& dataSet) {
  if (ended_) return false;
  number = ++number_;
  dataSet = ProblemDataSet{};
  const ReadOutcome outcome = readDataSetQuietly(channel_, dataSet);
  if (outcome == ReadOutcome::Read) return true;
  ended_ = true;
  // An end of file that stored nothing leaves stop_ at its default EndOfFile; one inside a data
  // set goes on to be recorded as Unreadable.
  if (outcome == ReadOutcome::EndOfFile && dataSet == ProblemDataSet{}) return false;
  stop_.end = DataFileEnd::Unreadable;
  stop_.number = number;
  stop_.dataSet = dataSet;
  stop_.outcome = outcome;
  return false;
}

DataFileStop readEveryDataSet(files::FileChannel& channel, const TakeDataSet& take) {
  DataFileCursor cursor(channel);
  int number = 0;
  ProblemDataSet dataSet;
  while (cursor.next(number, dataSet)) {
    if (take(number, dataSet)) continue;
    DataFileStop stop;
    stop.end = DataFileEnd::Stopped;
    return stop;
  }
  return cursor.stop();
}

}  // namespace lamso5::datafile
