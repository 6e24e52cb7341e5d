// The loop over the data sets of one data file.
#include "datafile/data_file_reading.h"

namespace lamso5::datafile {

DataFileStop readEveryDataSet(files::FileChannel& channel, const TakeDataSet& take) {
  DataFileStop stop;
  for (int number = 1;; ++number) {
    ProblemDataSet dataSet;
    const ReadOutcome outcome = readDataSetQuietly(channel, dataSet);
    if (outcome == ReadOutcome::Read) {
      if (take(number, dataSet)) continue;
      stop.end = DataFileEnd::Stopped;
      return stop;
    }
    if (outcome == ReadOutcome::EndOfFile && dataSet == ProblemDataSet{}) return stop;
    stop.end = DataFileEnd::Unreadable;
    stop.number = number;
    stop.dataSet = dataSet;
    stop.outcome = outcome;
    return stop;
  }
}

}  // namespace lamso5::datafile
