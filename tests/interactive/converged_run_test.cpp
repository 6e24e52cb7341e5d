// The interactive analysis with the converged engine: the same screens and
// results file as with the classic engine, with the converged engine's
// values in their columns, and its refusal reported as an input error.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "classic/engine.h"
#include "interactive/program_data_sets.h"
#include "interactive/run_analysis.h"
#include "support/program_fixture.h"

namespace lamso5::interactive {
namespace {

using testsupport::ProgramTest;
using testsupport::readFile;

namespace data = programdata;

// The text with every figure masked, an exponent's sign too, and a minus
// sign as the blank a positive number has there: what stays is the layout.
std::string layoutOf(std::string text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    char& c = text[i];
    const bool exponentSign = i > 0 && text[i - 1] == 'E' && (c == '+' || c == '-');
    if ((c >= '0' && c <= '9') || exponentSign) {
      c = '#';
    } else if (c == '-') {
      c = ' ';
    }
  }
  return text;
}

class ConvergedRunTest : public ProgramTest {
 protected:
  struct Run {
    std::string screens;  // everything written to the console
    std::string resultsFile;
  };

  // Saves to a results file and goes through every depth's menu.
  Run analyse(ProblemDataSet dataSet, results::Engine engine, int depths) {
    testsupport::ScriptedConsole keys;
    terminal::Terminal term(keys);
    keys.text("Y").text("results.txt").enter();
    for (int d = 0; d < depths; ++d) keys.text("4");
    runAnalysis(term, dataSet, work, files::DeviceContext{&keys, ""}, nullptr, {engine, results::defaultTolerance});
    EXPECT_EQ(keys.remainingInput(), 0u);
    return {keys.output(), readFile("results.txt")};
  }
};

TEST_F(ConvergedRunTest, ScreensAndResultsFileKeepTheirLayout) {
  for (const ProblemDataSet& dataSet : {data::halfSpace(), data::rigidBase(), data::dualTiresTenPositions()}) {
    SCOPED_TRACE(std::string(dataSet.runTitle.view()));
    ASSERT_EQ(classic::validateInput(dataSet, work), classic::InputError::None);
    const int depths = work.depthCount;  // those above a rigid base
    const Run classic = analyse(dataSet, results::Engine::Classic, depths);
    const Run converged = analyse(dataSet, results::Engine::Converged, depths);
    ASSERT_FALSE(converged.resultsFile.empty());
    EXPECT_NE(converged.resultsFile, classic.resultsFile) << "the converged engine's own values";
    EXPECT_EQ(layoutOf(converged.resultsFile), layoutOf(classic.resultsFile));
    EXPECT_EQ(layoutOf(converged.screens), layoutOf(classic.screens));
  }
}

TEST_F(ConvergedRunTest, TheSurfaceDeflectionOfAHalfSpaceIsTheClosedForm) {
  // 2 (1 - nu^2) p a / E under the centre of a uniform circular load.
  // The results file shows it in four digits, under the first depth (z = 0).
  const ProblemDataSet dataSet = data::halfSpace();
  const Run run = analyse(dataSet, results::Engine::Converged, 4);
  const double exact = 2 * (1 - 0.35 * 0.35) * 100 * 6 / 30000.0;
  const std::size_t depth = run.resultsFile.find("Z=    .00 LAYER NO,  1");
  ASSERT_NE(depth, std::string::npos);
  const std::size_t line = run.resultsFile.find("\r\n    UZ ", depth);
  ASSERT_NE(line, std::string::npos);
  const double shown = std::stod(run.resultsFile.substr(line + 11, 11));
  EXPECT_NEAR(shown, exact, 0.5e-5) << run.resultsFile.substr(line + 2, 40);
}

TEST_F(ConvergedRunTest, AProblemTheConvergedEngineRefusesIsReportedAsAnInputError) {
  ProblemDataSet dataSet = data::halfSpace();
  dataSet.poissonRatio[0] = 0.6f;  // the classic input check takes it
  testsupport::ScriptedConsole keys;
  terminal::Terminal term(keys);
  keys.text("Y").text("refused.txt").enter().text("x").enter();
  runAnalysis(term, dataSet, work, files::DeviceContext{&keys, ""}, nullptr, {results::Engine::Converged});
  EXPECT_EQ(keys.remainingInput(), 0u);
  testsupport::ScreenModel s;
  s.feed(keys.output());
  EXPECT_EQ(s.rowTrimmed(5), std::string(9, ' ') + "INPUT DATA ERROR") << s.dump();
  EXPECT_EQ(s.rowTrimmed(10), std::string(9, ' ') + "the Poisson's ratio of layer 1 must be greater than 0 and at most 0.5")
      << s.dump();
  EXPECT_EQ(keys.output().find("PERFORMING"), std::string::npos);
  EXPECT_EQ(readFile("refused.txt"), "");
}

}  // namespace
}  // namespace lamso5::interactive
