// The backcalc command's reading, checks, fits and output.
#include "batch/backcalc_files.h"

#include "backcalc/drop_file.h"
#include "backcalc/drop_runner.h"
#include "backcalc/fit_report.h"
#include "backcalc/fit_structure.h"
#include "batch/input_files.h"
#include "parallel/processor_count.h"
#include "problem/problem_checks.h"
#include "problem/problem_reader.h"
#include "textio/channel_status.h"
#include "textio/plain_path.h"

namespace lamso5::batch {
namespace {

void say(textio::ByteSink& diagnostics, const std::string& line) { diagnostics.writeBytes("lamso5: " + line + "\n"); }

// The one problem of the structure file, or a message.
std::optional<problem::ProblemDescription> readStructure(const std::string& file, textio::ByteSink& diagnostics, int& status) {
  std::string text;
  if (const int error = textio::readWholeFile(file, text); error != 0) {
    say(diagnostics, "cannot read " + file + ": " + textio::errorText(error));
    status = BatchFailed;
    return std::nullopt;
  }
  status = BatchSomeRejected;
  const problem::ReadResult read = problem::readProblemFile(text, file, problem::Purpose::Backcalculation);
  if (read.error) {
    say(diagnostics, read.error->message());
    return std::nullopt;
  }
  if (read.problems.size() != 1) {
    say(diagnostics, file + ": " + std::to_string(read.problems.size()) +
                         " problems; a structure for backcalculation is one problem");
    return std::nullopt;
  }
  if (auto why = problem::convergedCannotFit(read.problems[0])) {
    say(diagnostics, file + ": " + *why);
    return std::nullopt;
  }
  status = BatchAllAnalysed;
  return read.problems[0];
}

// The report with the batch output's CR LF line ends, as one record.
void writeReport(textio::RecordWriter& output, const std::string& report) {
  std::string lines;
  for (char c : report) lines += c == '\n' ? std::string("\r\n") : std::string(1, c);
  if (lines.size() >= 2) lines.resize(lines.size() - 2);
  output.write(lines);
}

}  // namespace

int backcalcFiles(const BackcalcOptions& options, textio::RecordWriter& output, textio::ByteSink& diagnostics) {
  int status = BatchAllAnalysed;
  const std::optional<problem::ProblemDescription> structure = readStructure(options.structureFile, diagnostics, status);
  if (!structure) return status;
  std::string text;
  if (const int error = textio::readWholeFile(options.testsFile, text); error != 0) {
    say(diagnostics, "cannot read " + options.testsFile + ": " + textio::errorText(error));
    return BatchFailed;
  }
  const backcalc::DropFile drops = backcalc::readDropFile(text, options.testsFile, structure->units);
  if (drops.error) {
    say(diagnostics, drops.error->message());
    return BatchSomeRejected;
  }
  const backcalc::FitStructure fit = backcalc::fitStructureOf(*structure);
  for (const backcalc::Drop& drop : drops.drops)
    if (auto why = backcalc::fitProblem(fit, drop)) {
      say(diagnostics, options.structureFile + ": station " + drop.station + ": " + *why);
      return BatchSomeRejected;
    }
  const int jobs = options.jobs > 0 ? options.jobs : parallel::processorCount();
  const std::vector<backcalc::Fit> fits = backcalc::fitDrops(fit, drops.drops, jobs);
  writeReport(output, options.format == BatchFormat::Json ? backcalc::fitsJson(drops.drops, fits, structure->units)
                                                           : backcalc::fitsCsv(drops.drops, fits, structure->units));
  return BatchAllAnalysed;
}

}  // namespace lamso5::batch
