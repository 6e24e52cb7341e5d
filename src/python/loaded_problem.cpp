// Problems from JSON text, problem files and classic data files, and their
// analysis by the shared facade.
#include "python/loaded_problem.h"

#include "datafile/data_file_reading.h"
#include "problem/classic_conversion.h"
#include "problem/problem_reader.h"
#include "problem/problem_writer.h"
#include "textio/channel_status.h"
#include "textio/cp437.h"
#include "textio/file_channel.h"
#include "textio/plain_path.h"

namespace lamso5::python {
namespace {

// Path and reason are kept apart from the full message so that a caller can use the field's path
// without parsing text.
ProblemFailure failureOf(const problem::ProblemError& error) {
  return {error.path, error.what, error.message()};
}

// The run title as UTF-8 without trailing blanks, nor the blanks NUL bytes
// show as.
std::string titleOf(const ProblemDataSet& dataSet) {
  std::string title = textio::cp437FieldToUtf8(dataSet.runTitle.view());
  // For a title of blanks only, find_last_not_of returns npos, and npos + 1 wraps to 0, so the
  // whole string is erased.
  title.erase(title.find_last_not_of(' ') + 1);
  return title;
}

}  // namespace

LoadedProblem loadedDataSet(const ProblemDataSet& dataSet, const std::string& file, int number) {
  LoadedProblem loaded;
  problem::DescriptionConversion conversion = problem::descriptionFromDataSet(dataSet);
  // A failed conversion is not an error here. The data set is kept either way and can still be
  // analysed; only the description stays at its defaults, with descriptionError set to mark it.
  if (conversion.ok())
    loaded.description = std::move(conversion.description);
  else
    loaded.descriptionError = conversion.whyNot;
  loaded.dataSet = dataSet;
  loaded.file = file;
  loaded.number = number;
  return loaded;
}

namespace {

std::string dataSetName(const std::string& file, int number, const ProblemDataSet& dataSet) {
  return file + ": data set " + std::to_string(number) + " \"" + titleOf(dataSet) + "\"";
}

// Why the reader stopped inside a data set.
std::string unreadable(const textio::FileChannel& channel, datafile::ReadOutcome outcome) {
  // The end of the file is decided by the outcome alone; the channel's status is consulted only
  // for the other stops.
  if (outcome == datafile::ReadOutcome::EndOfFile) return "the file ends inside the data set";
  const textio::ChannelStatus& status = channel.status();
  if (status.condition() == textio::ChannelCondition::UnconvertibleLine)
    return "DATA UNSUCCESSFULLY READ (line " + std::to_string(channel.position()) + ")";
  return "FILE ERROR " + std::to_string(status.shownNumber()) + ", " + status.text() + " (line " +
         std::to_string(channel.position() + 1) + ")";
}

// One unreadable data set fails the whole file: the exception discards the data sets already
// collected before it.
std::vector<LoadedProblem> loadDataFile(const std::string& path, std::string text) {
  textio::FileChannel channel("pythonInput", textio::DeviceContext{});
  channel.openOnText(textio::plainPath(path), std::move(text));
  std::vector<LoadedProblem> problems;
  const datafile::DataFileStop stop =
      datafile::readEveryDataSet(channel, [&](int number, const ProblemDataSet& dataSet) {
        // loadedDataSet stores its own copy of the data set, so the entry does not depend on the
        // reader's object after the callback. Returning true asks for the next one.
        problems.push_back(loadedDataSet(dataSet, path, number));
        return true;
      });
  // Reaching the end between data sets is the normal finish. In any other case the stop carries
  // the number and the partly read data set, whose title goes into the message.
  if (stop.end == datafile::DataFileEnd::EndOfFile) return problems;
  const std::string why = unreadable(channel, stop.outcome);
  throw ProblemFailure{"", why, dataSetName(path, stop.number, stop.dataSet) + ": " + why};
}

std::string fileText(const std::string& path) {
  std::string text;
  if (const int error = textio::readWholeFile(path, text); error != 0) throw OpenFailure{error, path};
  return text;
}

}  // namespace

std::string LoadedProblem::title() const { return dataSet ? titleOf(*dataSet) : description.title; }

// There is no file to name, so the reader gets an empty one and the message is put together here
// from path and reason, as in "layers[2].modulus: ...". An error without a path is the reason
// alone.
LoadedProblem problemFromJson(std::string_view text) {
  problem::ReadResult read = problem::readProblemFile(text, "");
  if (read.error) {
    const problem::ProblemError& error = *read.error;
    std::string message = error.path.empty() ? error.what : error.path + ": " + error.what;
    throw ProblemFailure{error.path, error.what, message};
  }
  // The reader also accepts a list of problems, so the count is checked separately; an empty list
  // or one of two is refused.
  if (read.problems.size() != 1) throw ProblemFailure{"", "one problem object is expected", "one problem object is expected"};
  LoadedProblem loaded;
  loaded.description = std::move(read.problems.front());
  return loaded;
}

std::vector<LoadedProblem> loadFile(const std::string& path) {
  std::string text = fileText(path);
  // The content decides, not the file's extension. The text is moved only on this branch, which
  // returns; the problem file branch still reads it.
  if (!problem::looksLikeProblemFile(text)) return loadDataFile(path, std::move(text));
  problem::ReadResult read = problem::readProblemFile(text, path);
  if (read.error) throw failureOf(*read.error);
  std::vector<LoadedProblem> problems;
  for (problem::ProblemDescription& description : read.problems) {
    LoadedProblem loaded;
    loaded.file = path;
    // Taken before the next line moves the description away.
    loaded.number = description.position.index;
    loaded.description = std::move(description);
    problems.push_back(std::move(loaded));
  }
  return problems;
}

std::string problemJson(const LoadedProblem& problem) {
  // Without this check a data set that could not be converted would be written as a default
  // description, unrelated to what was read.
  if (!problem.descriptionError.empty()) throw ProblemFailure{"", problem.descriptionError, problem.descriptionError};
  return problem::writeProblemFile({problem.description});
}

results::Engine engineFor(const LoadedProblem& problem, std::optional<results::Engine> asked) {
  // A data set follows its own rule even when it has a description, so what that description names
  // plays no part.
  if (problem.dataSet) return asked.value_or(results::Engine::Classic);
  return results::engineFor(problem.description, asked);
}

results::AnalysisOutcome analyzeLoaded(const LoadedProblem& problem, results::Engine engine, double tolerance,
                                       classic::AnalysisWorkArea& work) {
  // The data set itself is analysed, not the description converted from it, so this also works
  // when descriptionError is set. The work area is overwritten by the analysis, so threads must
  // not share one.
  if (problem.dataSet) return results::analyzeDataSet(*problem.dataSet, engine, tolerance, work);
  return results::analyzeProblem(problem.description, engine, tolerance, work);
}

}  // namespace lamso5::python
