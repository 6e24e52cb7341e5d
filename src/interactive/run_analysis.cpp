// The analysis driver of the interactive program.
#include "interactive/run_analysis.h"

#include <string>

#include "classic/engine.h"
#include "interactive/results_menu.h"
#include "interactive/results_output.h"
#include "reports/depth_report.h"
#include "reports/input_echo.h"
#include "reports/result_warning.h"
#include "textio/record.h"

namespace lamso5::interactive {
namespace {

using textio::Record;

void announceCalculations(textio::RecordWriter& records) {
  records.write("");  // ends the line of the last answer
  records.emptyRecord();
  records.emptyRecord();
  records.write(Record().x(20).text("*** PERFORMING CALCULATIONS ***"));
}

// The depths in ascending order: each one's results, its report on the
// results output, handed to the system, then its menu on the screen.
void presentDepths(terminal::Terminal& terminal, classic::AnalysisWorkArea& work, OutputMode outputMode,
                   textio::FileChannel& resultsOut) {
  for (int depth = 0; depth < clampCount(work.depthCount, MaxDepths); ++depth) {
    classic::evaluatePointResults(work, depth);
    if (outputMode == OutputMode::ScreenAndResults) {
      reports::writeCheckedDepthReport(resultsOut.records(), work, depth);
      // In the file before the menu waits: an interruption there keeps it.
      resultsOut.flush();
    }
    showResultsMenu(terminal, work, depth);
  }
}

// The converged engine's values in the work area's tables, where the
// results menu and the depth report take them from.
void keepDepthResults(const results::DepthResults& depth, classic::DepthResult& kept) {
  kept.depth = static_cast<float>(depth.z);
  kept.layerNumber = depth.layer;
  for (std::size_t p = 0; p < depth.values.size() && p < kept.values.size(); ++p)
    for (int g = 0; g < classic::ResultGroupCount; ++g)
      for (int k = 0; k < classic::ResultComponentCount; ++k)
        kept.values[p][g][k] = static_cast<float>(depth.values[p].at(results::quantityInGroup(g, k)));
}

void presentConvergedDepths(terminal::Terminal& terminal, const results::AnalysisResults& results,
                            classic::AnalysisWorkArea& work, OutputMode outputMode, textio::FileChannel& resultsOut) {
  for (int depth = 0; depth < static_cast<int>(results.depths.size()) && depth < MaxDepths; ++depth) {
    keepDepthResults(results.depths[depth], work.depthResults[depth]);
    if (outputMode == OutputMode::ScreenAndResults) {
      reports::writeDepthReport(resultsOut.records(), work, depth);
      resultsOut.flush();
    }
    showResultsMenu(terminal, work, depth);
  }
}

void writeEcho(const ProblemDataSet& dataSet, const classic::AnalysisWorkArea& work, OutputMode outputMode,
               textio::FileChannel& resultsOut) {
  if (outputMode != OutputMode::ScreenAndResults) return;
  reports::writeInputEcho(resultsOut.records(), dataSet, work);
  resultsOut.flush();
}

void analyseConverged(terminal::Terminal& terminal, const ProblemDataSet& dataSet, classic::AnalysisWorkArea& work,
                      const EngineSetting& engine, OutputMode outputMode, textio::FileChannel& resultsOut) {
  const results::AnalysisOutcome outcome =
      results::analyzeDataSet(dataSet, results::Engine::Converged, engine.tolerance, work);
  if (!outcome.ok()) return reportInputError(terminal, outcome.error);
  writeEcho(dataSet, work, outputMode, resultsOut);
  announceCalculations(terminal.records());
  presentConvergedDepths(terminal, *outcome.results, work, outputMode, resultsOut);
}

}  // namespace

void reportInputError(terminal::Terminal& terminal, classic::InputError error) {
  reportInputError(terminal, classic::inputErrorMessage(error));
}

void reportInputError(terminal::Terminal& terminal, std::string_view why) {
  textio::RecordWriter& records = terminal.records();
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
                 const textio::DeviceContext& devices, const DataFileChannels* dataFiles, const EngineSetting& engine) {
  textio::FileChannel resultsOut("resultsOut", devices);
  const OutputMode outputMode = askResultsDestination(terminal, resultsOut, dataFiles);
  if (const classic::InputError error = classic::validateInput(dataSet, work);
      error != classic::InputError::None) {
    reportInputError(terminal, error);
  } else if (engine.engine == results::Engine::Converged) {
    analyseConverged(terminal, dataSet, work, engine, outputMode, resultsOut);
  } else {
    writeEcho(dataSet, work, outputMode, resultsOut);
    announceCalculations(terminal.records());
    classic::computeResponses(work);
    presentDepths(terminal, work, outputMode, resultsOut);
  }
  closeResultsOutput(terminal, resultsOut);
}

}  // namespace lamso5::interactive
