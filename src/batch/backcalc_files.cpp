// The backcalc command's reading, checks, fits and output.
#include "batch/backcalc_files.h"

#include <algorithm>
#include <cmath>

#include <mutex>

#include "backcalc/drop_runner.h"
#include "backcalc/fit_report.h"
#include "backcalc/fit_structure.h"
#include "batch/input_files.h"
#include "batch/memory_pools.h"
#include "batch/progress_line.h"
#include "batch/say.h"
#include "parallel/processor_count.h"
#include "problem/plausibility.h"
#include "problem/problem_checks.h"
#include "problem/problem_reader.h"
#include "survey/drop_choice.h"
#include "survey/station_fields.h"
#include "survey/survey_file.h"
#include "files/channel_status.h"
#include "text/control_characters.h"
#include "files/plain_path.h"

namespace lamso5::batch {
namespace {


// The one problem of the structure file, or a message.
std::optional<problem::ProblemDescription> readStructure(const std::string& file, text::ByteSink& diagnostics, int& status) {
  std::string text;
  if (const int error = readInputFile(file, text); error != 0) {
    say(diagnostics, "lamso5: cannot read " + file + ": " + files::errorText(error));
    // An unreadable file is BatchFailed, kept apart from a file that was read but cannot be used.
    status = BatchFailed;
    return std::nullopt;
  }
  // Set ahead for the two refusals below; only the way past both puts it back to BatchAllAnalysed.
  status = BatchSomeRejected;
  const problem::ReadResult read = problem::readProblemFile(text, file, problem::Purpose::Backcalculation);
  if (read.error) {
    say(diagnostics, "lamso5: " + read.error->message());
    return std::nullopt;
  }
  // A file with no problem is refused here as well as one with several, so read.problems[0] below
  // exists.
  if (read.problems.size() != 1) {
    say(diagnostics, "lamso5: " + file + ": " + std::to_string(read.problems.size()) +
                         " problems; a structure for backcalculation is one problem");
    return std::nullopt;
  }
  status = BatchAllAnalysed;
  return read.problems[0];
}

// The station fields any chosen drop's station fills, and the load the
// drops were normalised to, beside each drop.
std::vector<backcalc::StationValues> stationValues(const survey::Survey& survey, const std::vector<survey::SurveyDrop>& drops,
                                                   const BackcalcOptions& options, const problem::Units& units) {
  // The columns are settled once for the whole survey, so each drop gets the same ones in the same
  // order, as the reports' header needs.
  const std::vector<survey::StationColumn> columns = survey::filledColumns(survey.stations);
  std::vector<backcalc::StationValues> values;
  for (const survey::SurveyDrop& drop : drops) {
    // A survey drop holds its station as an index into survey.stations, so several drops can share
    // one station's fields.
    values.push_back(survey::reportValues(survey.stations[drop.station], columns));
    if (options.normalizeLoad)
      values.back().push_back({"normalized load", std::string(problem::unitName(units.force)), true, options.normalizeLoad, ""});
  }
  // With no column and no normalised load the entries have nothing to show; the empty list is what
  // the reports test for to leave this part out.
  if (columns.empty() && !options.normalizeLoad) values.clear();
  return values;
}

// Values no pavement has in the structure's units: the seed moduli, and
// each drop's first implausible deflection (deflections in micrometres
// where the structure says millimetres end with every modulus at its
// bound). Warnings, or with --strict faults (false: the run stops).
bool plausible(const BackcalcOptions& options, const problem::ProblemDescription& structure,
               const std::vector<backcalc::Drop>& drops, text::ByteSink& diagnostics) {
  // The lines are gathered before any is said, so a strict run names all the odd values it finds,
  // not just the first.
  std::vector<std::string> lines;
  for (const problem::FieldError& odd : problem::implausibleValues(structure))
    lines.push_back(options.structureFile + ": " + odd.path + ": " + odd.what);
  for (const backcalc::Drop& drop : drops)
    for (std::size_t s = 0; s < drop.deflections.size(); ++s)
      if (auto odd = problem::implausibleDeflection(drop.deflections[s], structure.units)) {
        lines.push_back(options.testsFile + ": station " + text::escapedControls(drop.station) + ": the deflection at " +
                        problem::numberText(drop.offsets[s]) + ": " + *odd);
        // Leaves this drop's sensors only; the next drop is still checked. A wrong length unit
        // would otherwise give a line for every sensor.
        break;
      }
  for (const std::string& line : lines)
    say(diagnostics, options.strict ? "lamso5: " + line + " (--strict)" : "lamso5: warning: " + line);
  return lines.empty() || !options.strict;
}

}  // namespace

// The structure is read first because its units are needed to read the tests. All checks come
// before the first fit, and the output is written in one piece after the last, so each early
// return leaves the output untouched.
int backcalcFiles(const BackcalcOptions& options, text::RecordWriter& output, text::ByteSink& diagnostics,
                  bool progress) {
  int status = BatchAllAnalysed;
  const std::optional<problem::ProblemDescription> structure = readStructure(options.structureFile, diagnostics, status);
  if (!structure) return status;
  std::string text;
  if (const int error = readInputFile(options.testsFile, text); error != 0) {
    say(diagnostics, "lamso5: cannot read " + options.testsFile + ": " + files::errorText(error));
    return BatchFailed;
  }
  const survey::Survey read = survey::readSurvey(text, options.testsFile, structure->units);
  // Said before the error is looked at, so the warnings are seen even when the reading failed.
  for (const survey::SurveyWarning& warning : read.warnings)
    say(diagnostics, "lamso5: warning: " + survey::warningMessage(options.testsFile, warning));
  if (read.error) {
    say(diagnostics, "lamso5: " + read.error->message());
    return BatchSomeRejected;
  }
  std::vector<survey::SurveyDrop> chosen = survey::chosenDrops(read, options.drops);
  // Normalising comes before the drops are copied out below, so that the plausibility check, the
  // fits and the reports all work on the same loads and deflections.
  if (options.normalizeLoad) survey::normalizeLoad(chosen, *options.normalizeLoad, structure->units);
  // The copies keep the order and number of chosen; stationValues relies on this later, when its
  // entry i is reported beside drop i.
  std::vector<backcalc::Drop> drops;
  for (const survey::SurveyDrop& drop : chosen) drops.push_back(drop.drop);
  if (!plausible(options, *structure, drops, diagnostics)) return BatchSomeRejected;
  const backcalc::FitStructure fit = backcalc::fitStructureOf(*structure);
  // Every drop is checked before any is fitted, so one that cannot be fitted stops the run before
  // time is spent on the others.
  for (const backcalc::Drop& drop : drops)
    if (auto why = backcalc::fitProblem(fit, drop)) {
      say(diagnostics, "lamso5: " + options.structureFile + ": station " + text::escapedControls(drop.station) + ": " + *why);
      return BatchSomeRejected;
    }
  const int jobs = options.jobs > 0 ? options.jobs : parallel::processorCount();
  // No more threads are counted than there are drops: 16 jobs with 3 drops ask for 3.
  if (const std::string pools = shareMemoryPools(std::min<int>(jobs, static_cast<int>(drops.size()))); !pools.empty())
    say(diagnostics, pools);
  ProgressLine line(diagnostics, progress, ProgressLine::Clock::now(), "drop");
  // The callback runs on whichever thread made the fit, so the count and the progress line are
  // changed under one lock.
  std::mutex lineMutex;
  long done = 0;
  const std::vector<backcalc::Fit> fits = backcalc::fitDrops(fit, drops, jobs, {}, {}, [&] {
    const std::lock_guard lock(lineMutex);
    line.update(++done);
  });
  // All fitting threads are done by now, so no lock is needed. The line goes before any further
  // message is said on the same diagnostics.
  line.clear();
  // Built from chosen and not from all the survey's drops, so that the entries match the fits one
  // for one.
  const std::vector<backcalc::StationValues> besides = stationValues(read, chosen, options, structure->units);
  // CSV and JSON, with their LF line ends.
  output.writeBytes(options.format == BatchFormat::Json ? backcalc::fitsJson(drops, fits, structure->units, besides)
                                                           : backcalc::fitsCsv(drops, fits, structure->units, besides));
  // A fit whose basin is not a number is written with its flag, and the run
  // does not end as if every drop were fitted.
  status = BatchAllAnalysed;
  // The loop goes on after a failed fit, so each such station is named; the results have already
  // been handed to output, and only the status tells of the failure.
  for (std::size_t d = 0; d < fits.size() && d < drops.size(); ++d)
    if (!std::isfinite(fits[d].rms)) {
      say(diagnostics, "lamso5: " + options.testsFile + ": station " + text::escapedControls(drops[d].station) +
                           ": the fit failed: its basin is not a number");
      status = BatchSomeRejected;
    }
  return status;
}

}  // namespace lamso5::batch
