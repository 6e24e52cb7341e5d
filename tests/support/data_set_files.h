// The data sets of a data file, read as the batch command reads them, for
// tests that feed the example files to an engine. Header-only: the tests
// that use it link the data file library themselves.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafile/data_file_reading.h"
#include "model/problem_data.h"
#include "files/file_channel.h"

namespace lamso5::testsupport {

// Every data set of the file; a test failure when it would not open or
// holds anything but blank lines after its last data set.
inline std::vector<ProblemDataSet> dataSetsOf(const std::string& file) {
  files::FileChannel channel("test", files::DeviceContext{});
  EXPECT_EQ(channel.openForReading(file), 0) << file;
  std::vector<ProblemDataSet> sets;
  const datafile::DataFileStop stop = datafile::readEveryDataSet(channel, [&](int, const ProblemDataSet& dataSet) {
    sets.push_back(dataSet);
    return true;
  });
  EXPECT_EQ(stop.end, datafile::DataFileEnd::EndOfFile) << file << " does not end after its last data set";
  return sets;
}

}  // namespace lamso5::testsupport
