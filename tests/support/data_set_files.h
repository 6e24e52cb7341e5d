// The data sets of a data file, read as the batch command reads them, for
// tests that feed the example files to an engine. Header-only: the tests
// that use it link the data file library themselves.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model/problem_data.h"
#include "datafile/data_set_reader.h"
#include "textio/file_channel.h"

namespace lamso5::testsupport {

inline std::vector<ProblemDataSet> dataSetsOf(const std::string& file) {
  textio::FileChannel channel("test", textio::DeviceContext{});
  EXPECT_EQ(channel.openForReading(file), 0) << file;
  std::vector<ProblemDataSet> sets;
  for (ProblemDataSet d; datafile::readDataSetQuietly(channel, d) == datafile::ReadOutcome::Read; d = {})
    sets.push_back(d);
  return sets;
}

}  // namespace lamso5::testsupport
