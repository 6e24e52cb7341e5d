// The analysis driver of the interactive program.
#include "interactive/run_analysis.h"

#include <string>

#include "classic/engine.h"
#include "interactive/results_menu.h"
#include "interactive/results_output.h"
#include "reports/depth_report.h"
#include "reports/input_echo.h"
#include "reports/result_warning.h"
#include "results/referee.h"
#include "text/record.h"

namespace lamso5::interactive {
namespace {

using text::Record;

void announceCalculations(text::RecordWriter& records) {
  records.write("");  // ends the line of the last answer
  records.emptyRecord();
  records.emptyRecord();
  records.write(Record().x(20).text("*** PERFORMING CALCULATIONS ***"));
}

// One depth: its report on the results output, handed to the system, then
// its menu on the screen.
void presentDepth(terminal::Terminal& terminal, const results::AnalysisResults& results, int depth,
                  OutputMode outputMode, files::FileChannel& resultsOut) {
  if (outputMode == OutputMode::ScreenAndResults) {
    reports::writeCheckedDepthReport(resultsOut.records(), results, depth);
    // In the file before the menu waits: an interruption there keeps it.
    resultsOut.flush();
  }
  showResultsMenu(terminal, results, depth);
}

void writeEcho(const results::AnalysisResults& results, OutputMode outputMode, files::FileChannel& resultsOut) {
  if (outputMode != OutputMode::ScreenAndResults) return;
  reports::writeInputEcho(resultsOut.records(), results);
  resultsOut.flush();
}

// The classic engine: the responses of every distance and depth, then the
// depths in ascending order, each one's point results made when it comes
// and refereed by the converged engine's, computed beforehand.
void analyseClassic(terminal::Terminal& terminal, const ProblemDataSet& dataSet, classic::AnalysisWorkArea& work,
                    double tolerance, OutputMode outputMode, files::FileChannel& resultsOut) {
  writeEcho(results::classicResults(dataSet, work), outputMode, resultsOut);
  announceCalculations(terminal.records());
  classic::computeResponses(work);
  results::AnalysisResults record = results::classicResults(dataSet, work);
  const results::AnalysisOutcome judge = results::convergedOnCheckedDataSet(dataSet, work, tolerance);
  record.referee = results::Refereeing{judge.error, {}};
  record.referee->flags.resize(record.depths.size());
  for (int depth = 0; depth < static_cast<int>(record.depths.size()); ++depth) {
    classic::evaluatePointResults(work, depth);
    record.depths[depth] = results::classicDepthResults(work, depth);
    if (judge.ok()) record.referee->flags[depth] = results::refereeDepth(*judge.results, depth, record.depths[depth]);
    presentDepth(terminal, record, depth, outputMode, resultsOut);
  }
}

// The screens and the results file show 32-bit floats, the classic layout's
// values, whichever engine computed them.
void roundToFloats(results::DepthResults& depth) {
  depth.z = static_cast<float>(depth.z);
  for (results::QuantityValues& values : depth.values)
    for (const results::QuantityInfo& quantity : results::quantities)
      values.at(quantity.quantity) = static_cast<float>(values.at(quantity.quantity));
}

void analyseConverged(terminal::Terminal& terminal, const ProblemDataSet& dataSet, classic::AnalysisWorkArea& work,
                      const EngineSetting& engine, OutputMode outputMode, files::FileChannel& resultsOut) {
  results::AnalysisOutcome outcome =
      results::analyzeDataSet(dataSet, results::Engine::Converged, engine.tolerance, work);
  if (!outcome.ok()) return reportInputError(terminal, outcome.error);
  results::AnalysisResults& record = *outcome.results;
  writeEcho(record, outputMode, resultsOut);
  announceCalculations(terminal.records());
  for (int depth = 0; depth < static_cast<int>(record.depths.size()) && depth < MaxDepths; ++depth) {
    roundToFloats(record.depths[depth]);
    presentDepth(terminal, record, depth, outputMode, resultsOut);
  }
}

}  // namespace

void reportInputError(terminal::Terminal& terminal, classic::InputError error) {
  reportInputError(terminal, classic::inputErrorMessage(error));
}

void reportInputError(terminal::Terminal& terminal, std::string_view why) {
  text::RecordWriter& records = terminal.records();
  terminal.clearScreen();
  records.finish();  // the report starts its own lines on the new screen
  for (int i = 0; i < 3; ++i) records.emptyRecord();
  records.write(Record().x(10).a("INPUT DATA ERROR", 16));
  records.emptyRecord();
  records.write(Record().x(10).a("THE FIRST ERROR FOUND IS --", 27));
  records.emptyRecord();
  records.emptyRecord();
  // The classic messages in their 50 columns; a longer one whole.
  std::string message(why);
  if (message.size() < 50) message.resize(50, ' ');
  records.write(Record().x(10).text(message));
  records.emptyRecord();
  records.emptyRecord();
  pauseForReturn(terminal);
}

void runAnalysis(terminal::Terminal& terminal, const ProblemDataSet& dataSet, classic::AnalysisWorkArea& work,
                 const files::DeviceContext& devices, const DataFileChannels* dataFiles, const EngineSetting& engine) {
  files::FileChannel resultsOut("resultsOut", devices);
  const OutputMode outputMode = askResultsDestination(terminal, resultsOut, dataFiles);
  if (const classic::InputError error = classic::validateInput(dataSet, work);
      error != classic::InputError::None) {
    reportInputError(terminal, error);
  } else if (engine.engine == results::Engine::Converged) {
    analyseConverged(terminal, dataSet, work, engine, outputMode, resultsOut);
  } else {
    analyseClassic(terminal, dataSet, work, engine.tolerance, outputMode, resultsOut);
  }
  closeResultsOutput(terminal, resultsOut);
}

}  // namespace lamso5::interactive
