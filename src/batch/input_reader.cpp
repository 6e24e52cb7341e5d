// The reader of the analyze command's inputs: data files and problem files
// told apart by content.
#include "batch/input_reader.h"

#include <utility>

#include "files/channel_status.h"

namespace lamso5::batch {
namespace {

// A file that gives nothing to analyse, named on the diagnostics.
Job fileJob(int fileIndex, int status, std::string message) {
  Job job;
  job.fileIndex = fileIndex;
  job.status = status;
  job.message = std::move(message);
  return job;
}

Job cannotOpen(const std::string& file, int fileIndex, int error) {
  return fileJob(fileIndex, BatchFailed, "lamso5: cannot open " + file + ": " + files::errorText(error));
}

Job skippedFile(int fileIndex, std::string message) {
  return fileJob(fileIndex, BatchSomeRejected, std::move(message) + "; the file is skipped");
}

Job inputJob(int fileIndex, results::Input input) {
  Job job;
  job.fileIndex = fileIndex;
  job.toAnalyse = true;
  job.input = std::move(input);
  return job;
}

}  // namespace

std::optional<Job> JobSource::next() {
  for (;;) {
    if (dataSets_) {
      if (std::optional<Job> job = nextDataSet()) return job;
      continue;
    }
    if (nextProblem_ < problems_.size()) {
      problem::ProblemDescription& description = problems_[nextProblem_++];
      const problem::Units units = description.units;
      const int number = description.position.index;
      const std::string& file = files_[static_cast<std::size_t>(fileIndex_)];
      return admit(inputJob(fileIndex_, {std::move(description), {file, number}}), units);
    }
    problems_.clear();
    nextProblem_ = 0;
    if (nextFile_ == files_.size()) return std::nullopt;
    if (std::optional<Job> job = openNextFile()) return job;
  }
}

// Opens the next file: a job when it cannot be read at all, else its data
// sets or problems are there to take.
std::optional<Job> JobSource::openNextFile() {
  fileIndex_ = static_cast<int>(nextFile_++);
  const std::string& file = files_[static_cast<std::size_t>(fileIndex_)];
  InputFile input;
  if (const int error = input.open(file); error != 0) return cannotOpen(file, fileIndex_, error);
  if (problem::looksLikeProblemFile(input.start())) {
    std::string text;
    if (const int error = input.readWhole(text); error != 0) return cannotOpen(file, fileIndex_, error);
    problem::ReadResult read = problem::readProblemFile(text, file);
    if (read.error) return skippedFile(fileIndex_, "lamso5: " + read.error->message());
    problems_ = std::move(read.problems);
    return std::nullopt;
  }
  // A data file is read a piece at a time, so that its size does not
  // matter.
  dataSets_.emplace(input.dataSets(file));
  anyDataSet_ = false;
  return std::nullopt;
}

// The next entry of the data file being read; at its end, the job that
// says it had none, or nothing.
std::optional<Job> JobSource::nextDataSet() {
  std::optional<DataFileEntry> entry = dataSets_->next();
  if (!entry) {
    dataSets_.reset();
    const std::string& file = files_[static_cast<std::size_t>(fileIndex_)];
    if (!anyDataSet_) return skippedFile(fileIndex_, "lamso5: " + file + ": no data set");
    return std::nullopt;
  }
  anyDataSet_ = true;
  if (!entry->message.empty())
    return admit(fileJob(fileIndex_, BatchSomeRejected, std::move(entry->message)), problem::usUnits);
  const std::string& file = files_[static_cast<std::size_t>(fileIndex_)];
  return admit(inputJob(fileIndex_, {entry->dataSet, {file, entry->number}}), problem::usUnits);
}

Job JobSource::admit(Job job, const problem::Units& units) {
  if (!outputUnits_) outputUnits_ = units;
  job.outputUnits = *outputUnits_;
  return job;
}

}  // namespace lamso5::batch
