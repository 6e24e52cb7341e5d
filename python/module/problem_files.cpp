// Problems from JSON text, problem files and classic data files.
#include "problem_files.h"

#include "datafile/data_file_reading.h"
#include "problem/classic_conversion.h"
#include "problem/problem_reader.h"
#include "problem/problem_writer.h"
#include "files/channel_status.h"
#include "files/file_channel.h"
#include "files/plain_path.h"

namespace lamso5::python {
namespace {

ProblemFailure failureOf(const problem::ProblemError& error) {
  return ProblemFailure{error.path, error.what, error.message()};
}

// The title is reached by wrapping the data set in a temporary Input with an empty origin. Number
// 2 of "a.dat" titled "Road" reads: a.dat: data set 2 "Road".
std::string dataSetName(const std::string& file, int number, const ProblemDataSet& dataSet) {
  return file + ": data set " + std::to_string(number) + " \"" + results::Input{dataSet, {}}.title() + "\"";
}

// Why the reader stopped inside a data set.
std::string unreadable(const files::FileChannel& channel, datafile::ReadOutcome outcome) {
  if (outcome == datafile::ReadOutcome::EndOfFile) return "the file ends inside the data set";
  const files::ChannelStatus& status = channel.status();
  if (status.condition() == files::ChannelCondition::UnconvertibleLine)
    return "DATA UNSUCCESSFULLY READ (line " + std::to_string(channel.position()) + ")";
  return "FILE ERROR " + std::to_string(status.shownNumber()) + ", " + status.text() + " (line " +
         std::to_string(channel.position() + 1) + ")";
}

// Works on text already in memory; the path only names the channel and the problems' origin. It is
// all or nothing, since a failure in a later data set discards those read before it.
std::vector<results::Input> loadDataFile(const std::string& path, std::string text) {
  files::FileChannel channel("pythonInput", files::DeviceContext{});
  channel.openOnText(files::plainPath(path), std::move(text));
  std::vector<results::Input> problems;
  const datafile::DataFileStop stop =
      datafile::readEveryDataSet(channel, [&](int number, const ProblemDataSet& dataSet) {
        // The reader lends the data set by const reference, so it is copied here.
        problems.push_back({dataSet, {path, number}});
        return true;
      });
  if (stop.end == datafile::DataFileEnd::EndOfFile) return problems;
  const std::string why = unreadable(channel, stop.outcome);
  // The field path stays empty because the failure concerns a whole data set; only the message
  // names the file and data set.
  throw ProblemFailure{"", why, dataSetName(path, stop.number, stop.dataSet) + ": " + why};
}

std::string fileText(const std::string& path) {
  std::string text;
  if (const int error = files::readWholeFile(path, text); error != 0) throw OpenFailure{error, path};
  return text;
}

}  // namespace

// The text comes from no file, so the message is built from path and reason instead of taken from
// error.message().
results::Input problemFromJson(std::string_view text) {
  problem::ReadResult read = problem::readProblemFile(text, "");
  if (read.error) {
    const problem::ProblemError& error = *read.error;
    std::string message = error.path.empty() ? error.what : error.path + ": " + error.what;
    throw ProblemFailure{error.path, error.what, message};
  }
  // Zero problems are refused as well as several, which keeps front() below valid.
  if (read.problems.size() != 1) throw ProblemFailure{"", "one problem object is expected", "one problem object is expected"};
  return {std::move(read.problems.front()), {}};
}

std::vector<results::Input> loadFile(const std::string& path) {
  std::string text = fileText(path);
  // The text is moved only on this branch, which returns; the problem file reader below still
  // needs it.
  if (!problem::looksLikeProblemFile(text)) return loadDataFile(path, std::move(text));
  problem::ReadResult read = problem::readProblemFile(text, path);
  if (read.error) throw failureOf(*read.error);
  std::vector<results::Input> problems;
  for (problem::ProblemDescription& description : read.problems) {
    // Read before the description is moved from.
    const int number = description.position.index;
    problems.push_back({std::move(description), {path, number}});
  }
  return problems;
}

// A description is returned as a copy, so the caller may change it without touching the input.
// Without one, the input must hold a data set, which is dereferenced unconditionally.
problem::ProblemDescription descriptionOf(const results::Input& input) {
  if (const problem::ProblemDescription* description = input.description()) return *description;
  problem::DescriptionConversion conversion = problem::descriptionFromDataSet(*input.dataSet());
  if (!conversion.ok()) throw ProblemFailure{"", conversion.whyNot, conversion.whyNot};
  return std::move(conversion.description);
}

std::string problemJson(const results::Input& input) { return problem::writeProblemFile({descriptionOf(input)}); }

}  // namespace lamso5::python
