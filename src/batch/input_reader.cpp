// The reader of the analyze command's inputs: data files and problem files
// told apart by content.
#include "batch/input_reader.h"

#include <optional>
#include <utility>

#include "batch/input_files.h"
#include "files/channel_status.h"
#include "problem/problem_reader.h"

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

// The reader of the inputs in order; the units of the first data set or
// problem read become every job's output units.
class InputReader {
 public:
  explicit InputReader(const JobTaker& take) : take_(take) {}

  // Every data set or problem of one file to take; false once the run is
  // stopping.
  bool readFile(const std::string& file, int fileIndex) {
    InputFile input;
    if (const int error = input.open(file); error != 0) return take_(cannotOpen(file, fileIndex, error));
    if (problem::looksLikeProblemFile(input.start())) {
      std::string text;
      if (const int error = input.readWhole(text); error != 0) return take_(cannotOpen(file, fileIndex, error));
      return readProblems(file, text, fileIndex);
    }
    // A data file is read a piece at a time, so that its size does not
    // matter.
    bool anyDataSet = false;
    const DataFileReading reading = input.readDataSets(file, [&](DataFileEntry entry) {
      anyDataSet = true;
      if (!entry.message.empty())
        return admit(fileJob(fileIndex, BatchSomeRejected, std::move(entry.message)), problem::usUnits);
      return admit(inputJob(fileIndex, {entry.dataSet, {file, entry.number}}), problem::usUnits);
    });
    if (!anyDataSet) return take_(skippedFile(fileIndex, "lamso5: " + file + ": no data set"));
    return !reading.stopped;
  }

 private:
  bool readProblems(const std::string& file, const std::string& text, int fileIndex) {
    problem::ReadResult read = problem::readProblemFile(text, file);
    if (read.error) return take_(skippedFile(fileIndex, "lamso5: " + read.error->message()));
    for (problem::ProblemDescription& description : read.problems) {
      const problem::Units units = description.units;
      const int number = description.position.index;
      if (!admit(inputJob(fileIndex, {std::move(description), {file, number}}), units)) return false;
    }
    return true;
  }

  bool admit(Job job, const problem::Units& units) {
    if (!outputUnits_) outputUnits_ = units;
    job.outputUnits = *outputUnits_;
    return take_(std::move(job));
  }

  const JobTaker& take_;
  std::optional<problem::Units> outputUnits_;
};

}  // namespace

void readInputs(const JobTaker& take, const std::vector<std::string>& files) {
  InputReader reader(take);
  for (std::size_t f = 0; f < files.size(); ++f)
    if (!reader.readFile(files[f], static_cast<int>(f))) break;
}

}  // namespace lamso5::batch
