// The real program in a pseudo-terminal: an analysis of a sample data file
// with the results saved to a file, every table of every depth looked at,
// and the results file checked afterwards.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/program_paths.h"
#include "support/pty_runner.h"
#include "support/temp_dir.h"

namespace lamso5::testsupport {
namespace {

constexpr int WaitMs = 10000;

// A private copy of the examples folder as the current directory of the
// program, so that the results file lands in a place of its own.
class AnalysisSession : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(access(lamso5Program().c_str(), X_OK), 0) << lamso5Program() << " is not there to run";
    std::filesystem::copy(LAMSO5_EXAMPLES_FOLDER, folder_, std::filesystem::copy_options::recursive);
  }

  std::vector<std::string> resultLines(const std::string& name) const {
    return wholeCrlfLines(readFile(folder_ / name), "the results file ends with a whole record");
  }

  // Main menu 4, the half-space example, up to the question whether the
  // results are saved.
  static void reachDestinationQuestion(PtyRunner& run) {
    ASSERT_TRUE(run.started());
    ASSERT_TRUE(run.waitForText("Selection:", WaitMs)) << run.screen().dump();
    run.send("4");
    ASSERT_TRUE(run.waitForText("ENTER THE INPUT DATA FILE NAME", WaitMs)) << run.screen().dump();
    run.send("halfspc.dat\r");
    ASSERT_TRUE(run.waitForText("Do you wish the Results Saved on a File (Y/N) ==> ", WaitMs)) << run.screen().dump();
  }

  TempDir scratch_{"lamso5-e2e"};
  const std::filesystem::path folder_ = scratch_.path();
};

// The first value of a component line following the line zLine.
double firstValue(const std::vector<std::string>& lines, const std::string& zLine, const std::string& name) {
  auto it = std::find(lines.begin(), lines.end(), zLine);
  const std::string prefix = "    " + (name + "     ").substr(0, 5);
  while (it != lines.end() && it->rfind(prefix, 0) != 0) ++it;
  if (it == lines.end()) {
    ADD_FAILURE() << name << " after " << zLine;
    return NAN;
  }
  return std::stod(it->substr(9, 11));
}

// The results file of halfspc.dat against closed forms: E 7500, nu 0.45,
// q 80, a 5.984 on the load axis at z = 0: SZZ = -q, SXX = -q (1 + 2 nu) / 2
// = -76, UZ = 0.1018; at z = 6: SZZ = -q (1 - (z / sqrt(a^2 + z^2))^3) =
// -51.60.
void expectHalfSpaceClosedForms(const std::vector<std::string>& lines, double stressError, double uzError) {
  const std::string surface = "      Z=    .00 LAYER NO,  1";
  EXPECT_NEAR(firstValue(lines, surface, "SZZ"), -80.0, stressError);
  EXPECT_NEAR(firstValue(lines, surface, "SXX"), -76.0, stressError);
  EXPECT_NEAR(firstValue(lines, surface, "UZ"), 0.1018, uzError);
  EXPECT_NEAR(firstValue(lines, "      Z=   6.00 LAYER NO,  1", "SZZ"), -51.60, stressError);
}

TEST_F(AnalysisSession, EveryTableOfEveryDepthThenTheResultsFile) {
  PtyRunner run(lamso5Program(), {}, folder_.string());
  ASSERT_NO_FATAL_FAILURE(reachDestinationQuestion(run));
  run.send("x");  // erased
  run.send("y");
  ASSERT_TRUE(run.waitForText("Enter Filename  (DEV:FILE.EXT or PRN or CON)  ==> ", WaitMs)) << run.screen().dump();
  EXPECT_EQ(run.screen().rowTrimmed(7), std::string(14, ' ') + "Do you wish the Results Saved on a File (Y/N) ==> y");
  run.send("results.txt\r");

  const char* const depths[] = {"    .00", "   6.00", "  12.00", "  24.00"};
  for (const char* depth : depths) {
    const std::string menuLine = std::string("LAYER =  1      Z = ") + depth;
    ASSERT_TRUE(run.waitForText(menuLine, WaitMs)) << depth << "\n" << run.screen().dump();
    ASSERT_TRUE(run.waitForText("Selection ==> ", WaitMs)) << run.screen().dump();
    run.send("1");
    ASSERT_TRUE(run.waitForText("PSS1", WaitMs)) << depth << "\n" << run.screen().dump();
    run.send("2");
    ASSERT_TRUE(run.waitForText("PSE1", WaitMs)) << depth << "\n" << run.screen().dump();
    run.send("3");
    ASSERT_TRUE(run.waitForText("UX        UY", WaitMs)) << depth << "\n" << run.screen().dump();
    if (depth == depths[0]) {
      // On the load axis at the surface: UZ = 2 (1 - nu^2) q a / E = 0.1018.
      EXPECT_EQ(run.screen().text(6, 1, 46), "    .00    .00  .000E+00   .000E+00   .102E+00") << run.screen().dump();
    }
    run.send("4");
  }
  ASSERT_TRUE(run.waitForText("Selection:", WaitMs)) << run.screen().dump();
  EXPECT_TRUE(run.screen().contains("MAIN MENU")) << run.screen().dump();
  run.send("5");
  EXPECT_EQ(run.waitForExit(WaitMs), 0);

  const std::vector<std::string> lines = resultLines("results.txt");
  ASSERT_GT(lines.size(), 200u);
  EXPECT_EQ(lines[1], "    ELASTIC SYSTEM - SUBGRADE HALF-SPACE ");
  // radius = sqrt(9000 x 0.3183099 / 80) = 5.984
  EXPECT_EQ(lines[11], "    LOAD RADIUS....       5.98 IN");
  EXPECT_EQ(lines[20], "    Z=    .00   6.00  12.00  24.00");
  expectHalfSpaceClosedForms(lines, 0.2, 0.0002);
  EXPECT_NE(std::find(lines.begin(), lines.end(), "      Z=  24.00 LAYER NO,  1"), lines.end());
}

// lamso5 --engine converged: the same session and screens, the converged
// engine's values in them, closer to the closed forms.
TEST_F(AnalysisSession, TheConvergedEngineInTheSameScreens) {
  PtyRunner run(lamso5Program(), {"--engine", "converged"}, folder_.string());
  ASSERT_NO_FATAL_FAILURE(reachDestinationQuestion(run));
  run.send("y");
  ASSERT_TRUE(run.waitForText("==> ", WaitMs)) << run.screen().dump();
  run.send("converged.txt\r");
  for (const char* depth : {"    .00", "   6.00", "  12.00", "  24.00"}) {
    ASSERT_TRUE(run.waitForText(std::string("LAYER =  1      Z = ") + depth, WaitMs)) << run.screen().dump();
    ASSERT_TRUE(run.waitForText("Selection ==> ", WaitMs)) << run.screen().dump();
    if (std::string(depth) == "    .00") {
      run.send("3");
      ASSERT_TRUE(run.waitForText("UX        UY", WaitMs)) << run.screen().dump();
      EXPECT_EQ(run.screen().text(6, 1, 46), "    .00    .00  .000E+00   .000E+00   .102E+00") << run.screen().dump();
    }
    run.send("4");
  }
  ASSERT_TRUE(run.waitForText("Selection:", WaitMs)) << run.screen().dump();
  run.send("5");
  EXPECT_EQ(run.waitForExit(WaitMs), 0);

  const std::vector<std::string> lines = resultLines("converged.txt");
  EXPECT_EQ(lines[11], "    LOAD RADIUS....       5.98 IN");
  // To the four digits shown.
  expectHalfSpaceClosedForms(lines, 0.02, 0.00005);
}

// Each depth's report is in the results file before its menu waits: an
// interruption at the second depth's menu leaves the input echo and the
// first two depths, and nothing of the third.
TEST_F(AnalysisSession, AnInterruptionAtAResultsMenuKeepsWhatWasReported) {
  for (const WayOut& way : interruptions()) {
    SCOPED_TRACE(way.name);
    const std::string name = std::string("kept") + std::to_string(&way - &interruptions()[0]) + ".txt";
    PtyRunner run(lamso5Program(), {}, folder_.string());
    ASSERT_NO_FATAL_FAILURE(reachDestinationQuestion(run));
    run.send("y");
    ASSERT_TRUE(run.waitForText("==> ", WaitMs)) << run.screen().dump();
    run.send(name + "\r");
    ASSERT_TRUE(run.waitForText("Z =     .00", WaitMs)) << run.screen().dump();
    run.send("4");
    ASSERT_TRUE(run.waitForText("Z =    6.00", WaitMs)) << run.screen().dump();
    ASSERT_TRUE(run.waitForText("Selection ==> ", WaitMs)) << run.screen().dump();
    run.pump(100);  // blocked in its key read
    way.leave(run);
    EXPECT_EQ(run.waitForExit(WaitMs), way.status);

    const std::vector<std::string> lines = resultLines(name);
    ASSERT_GT(lines.size(), 20u);
    EXPECT_EQ(lines[1], "    ELASTIC SYSTEM - SUBGRADE HALF-SPACE ");
    EXPECT_NE(std::find(lines.begin(), lines.end(), "      Z=    .00 LAYER NO,  1"), lines.end());
    EXPECT_NE(std::find(lines.begin(), lines.end(), "      Z=   6.00 LAYER NO,  1"), lines.end());
    EXPECT_EQ(std::find(lines.begin(), lines.end(), "      Z=  12.00 LAYER NO,  1"), lines.end());
    EXPECT_NEAR(firstValue(lines, "      Z=   6.00 LAYER NO,  1", "SZZ"), -51.60, 0.2);
  }
}

}  // namespace
}  // namespace lamso5::testsupport
