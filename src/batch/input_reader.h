// The reading end of the analyze command: every data set and problem of the
// input files in order, each as a job, with the files that give none named.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "batch/input_files.h"
#include "batch/job.h"
#include "problem/problem_reader.h"

namespace lamso5::batch {

// The jobs of the files in turn, one at a time, a data file read a piece
// at a time; the units of the first data set or problem read become every
// job's output units. Not for several threads at once.
class JobSource {
 public:
  explicit JobSource(const std::vector<std::string>& files) : files_(files) {}

  // The next job, or nothing after the last.
  std::optional<Job> next();

 private:
  std::optional<Job> openNextFile();
  std::optional<Job> nextDataSet();
  Job admit(Job job, const problem::Units& units);

  const std::vector<std::string>& files_;
  std::size_t nextFile_ = 0;
  int fileIndex_ = -1;  // of the file being read
  std::optional<DataFileEntries> dataSets_;
  bool anyDataSet_ = false;
  std::vector<problem::ProblemDescription> problems_;
  std::size_t nextProblem_ = 0;
  std::optional<problem::Units> outputUnits_;
};

}  // namespace lamso5::batch
