// The analysis driver of the interactive program.
#include "interactive/run_analysis.h"

#include <string>

#include "reports/depth_report.h"
#include "analysis/engine.h"
#include "reports/input_echo.h"
#include "interactive/results_menu.h"
#include "interactive/results_output.h"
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
void presentDepths(terminal::Terminal& terminal, analysis::AnalysisWorkArea& work, int outputMode,
                   textio::FileChannel& resultsOut) {
  for (int depth = 0; depth < clampCount(work.depthCount, MaxDepths); ++depth) {
    analysis::evaluatePointResults(work, depth);
    if (outputMode == ScreenAndResults) {
      reports::writeDepthReport(resultsOut.records(), work, depth);
      // In the file before the menu waits: an interruption there keeps it.
      resultsOut.flush();
    }
    showResultsMenu(terminal, work, depth);
  }
}

}  // namespace

void reportInputError(terminal::Terminal& terminal, int errorNumber) {
  textio::RecordWriter& records = terminal.records();
  terminal.clearScreen();
  records.finish();  // the report starts its own lines on the new screen
  for (int i = 0; i < 3; ++i) records.emptyRecord();
  records.write(Record().x(10).a("INPUT DATA ERROR", 16));
  records.emptyRecord();
  records.write(Record().x(10).a("THE FIRST ERROR FOUND IS --", 27));
  records.emptyRecord();
  records.emptyRecord();
  std::string message(analysis::inputErrorMessage(errorNumber));
  message.resize(50, ' ');
  records.write(Record().x(10).a(message, 50));
  records.emptyRecord();
  records.emptyRecord();
  pauseForReturn(terminal);
}

void runAnalysis(terminal::Terminal& terminal, ProblemDataSet& dataSet, analysis::AnalysisWorkArea& work,
                 const textio::DeviceContext& devices, const DataFileChannels* dataFiles) {
  textio::FileChannel resultsOut("resultsOut", devices);
  const int outputMode = askResultsDestination(terminal, resultsOut, dataFiles);
  if (const int error = analysis::validateInput(dataSet, work); error != 0) {
    reportInputError(terminal, error);
  } else {
    if (outputMode == ScreenAndResults) {
      reports::writeInputEcho(resultsOut.records(), dataSet, work);
      resultsOut.flush();
    }
    announceCalculations(terminal.records());
    analysis::computeResponses(work);
    presentDepths(terminal, work, outputMode, resultsOut);
  }
  closeResultsOutput(terminal, resultsOut);
}

}  // namespace lamso5::interactive
