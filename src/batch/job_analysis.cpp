// The analysis of one job and the words about it.
#include "batch/job_analysis.h"

#include <string>

#include "batch/input_files.h"
#include "problem/plausibility.h"
#include "problem/problem_reader.h"
#include "reports/output_formats.h"
#include "reports/result_warning.h"
#include "results/input.h"

namespace lamso5::batch {
namespace {

// The start of a message about an input: its file, number and title.
std::string describeInput(const results::Input& input) {
  const std::string& file = input.origin.file;
  if (const ProblemDataSet* dataSet = input.dataSet()) return dataSetPrefix(file, input.origin.number, *dataSet);
  const problem::ProblemDescription& description = *input.description();
  return "lamso5: " + problem::ProblemError{file, description.position.index, description.position.count, description.title, "", ""}.message();
}

// A message of its own line after those the job has.
void addLine(std::string& message, const std::string& line) { message += (message.empty() ? "" : "\n") + line; }

// Values no pavement has in the file's units, one line each; with --strict
// the problem is refused. False when the job is done with.
bool weighPlausibility(Job& job, const BatchOptions& options) {
  const problem::ProblemDescription* description = job.input->description();
  if (description == nullptr) return true;
  for (const problem::FieldError& odd : problem::implausibleValues(*description)) {
    const std::string line = describeInput(*job.input) + odd.path + ": " + odd.what;
    if (options.strict) {
      job.status = BatchSomeRejected;
      job.message = line + " (--strict); skipped";
      return false;
    }
    addLine(job.message, "lamso5: warning: " + line.substr(std::string_view("lamso5: ").size()));
  }
  return true;
}

}  // namespace

void analyseJob(Job& job, const BatchOptions& options, WorkAreas& work) {
  if (!weighPlausibility(job, options)) return;
  const results::Input& input = *job.input;
  results::AnalysisOutcome outcome = results::analyze(input, options.engine.engine, options.engine.tolerance, work.classic, &work.converged);
  if (!outcome.ok()) {
    job.status = BatchSomeRejected;
    addLine(job.message, describeInput(input) + outcome.error + "; skipped");
    return;
  }
  results::AnalysisResults& results = *outcome.results;
  // Results the classic engine doubts are written, and the data set named
  // like one that was rejected.
  std::string warning = reports::resultWarningSummary(results);
  // The engine's own doubts first, then the converged engine's referee.
  if (const std::string referee = reports::refereeSummary(results); !referee.empty())
    warning += (warning.empty() ? "" : "; ") + referee;
  if (!warning.empty()) {
    job.status = BatchSomeRejected;
    addLine(job.message, describeInput(input) + warning);
  }
  // A format with a header keeps the results in their own units; the block
  // converts them to the output's units on the way, so only then is a copy
  // needed: else they are kept as they are once formatted.
  const bool keep = options.format->header != nullptr && job.keepResults;
  if (keep && results.units != job.outputUnits)
    job.kept = Job::KeptResults{results, input.origin.file, input.origin.number};
  options.format->block(job.output, {input.origin.file, input.origin.number}, results, job.outputUnits);
  if (keep && !job.kept) job.kept = Job::KeptResults{std::move(results), input.origin.file, input.origin.number};
  job.input.reset();  // not needed any more on the way to the writer
}

}  // namespace lamso5::batch
