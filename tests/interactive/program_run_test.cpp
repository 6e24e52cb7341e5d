// Whole interactive analyses: the error report of every rejected data set,
// complete results files compared with reference files (whose key numbers
// are checked here against closed forms and hand layouts), the screen
// sequence and a results output that fails.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "interactive/run_analysis.h"
#include "interactive/program_data_sets.h"
#include "support/program_fixture.h"

namespace lamso5::interactive {
namespace {

using testsupport::diskLines;
using testsupport::ProgramTest;
using testsupport::readFile;
using testsupport::writeFile;

namespace data = programdata;

const std::filesystem::path referenceFolder = LAMSO5_TEST_SOURCE_FOLDER;

class RunTest : public ProgramTest {
 protected:
  void analyse(const ProblemDataSet& dataSet) {
    runAnalysis(terminal, dataSet, work, files::DeviceContext{&console, "lamso5-no-such-spooler"});
  }
  // Y, the name, then 4 at the menu of each depth.
  void saveTo(const std::string& name, int depths) {
    console.text("Y").text(name).enter();
    for (int i = 0; i < depths; ++i) console.text("4");
  }
};

// ---------------------------------------------------------------------------
// The error report

struct ErrorCase {
  const char* name;
  std::function<void(ProblemDataSet&)> spoil;
  const char* message;
};

const char* const layersMessage = "NUMBER OF ELASTIC LAYERS OUTSIDE LIMIT OF 1 - 5";
const char* const loadsMessage = "NUMBER OF LOADS OUTSIDE LIMIT OF 1 - 10";
const char* const pointsMessage = "NUMBER OF XY VALUES OUTSIDE LIMIT OF 1 - 10";
const char* const depthsMessage = "NUMBER OF Z VALUES OUTSIDE LIMIT OF 1 - 10";
const char* const loadMessage = "LOAD IMPROPERLY DESCRIBED";
const char* const layerMessage = "ELASTIC LAYER DATA IMPROPER";
const char* const depthMessage = "Z VALUE IMPROPER";
const char* const baseMessage = "RIGID BASE INTERFACE IMPROPERLY DEFINED";

const ErrorCase errorCases[] = {
    {"no layer", [](ProblemDataSet& d) { d.layerCount = 0; }, layersMessage},
    {"six layers", [](ProblemDataSet& d) { d.layerCount = 6; }, layersMessage},
    {"no load, before the other counts",
     [](ProblemDataSet& d) { d.loadCount = 0, d.pointCount = 0, d.depthCount = 0; }, loadsMessage},
    {"eleven loads", [](ProblemDataSet& d) { d.loadCount = 11; }, loadsMessage},
    {"no position", [](ProblemDataSet& d) { d.pointCount = 0; }, pointsMessage},
    {"eleven depths", [](ProblemDataSet& d) { d.depthCount = 11; }, depthsMessage},
    {"modulus 0", [](ProblemDataSet& d) { d.modulus[0] = 0; }, layerMessage},
    {"Poisson's ratio 0.991", [](ProblemDataSet& d) { d.poissonRatio[0] = 0.991f; }, layerMessage},
    {"all three load values", [](ProblemDataSet& d) { d.totalLoad = 9000; }, loadMessage},
    {"only the pressure", [](ProblemDataSet& d) { d.loadRadius = 0; }, loadMessage},
    {"negative depth", [](ProblemDataSet& d) { d.depthZ[1] = -1; }, depthMessage},
    {"two equal depths", [](ProblemDataSet& d) { d.depthZ[1] = d.depthZ[3]; }, depthMessage},
    {"rigid base, interface in small letters",
     [](ProblemDataSet& d) { d.thickness[0] = 5, d.baseInterface.assign("ff"); }, baseMessage},
    {"rigid base, Poisson's ratio 0.75",
     [](ProblemDataSet& d) { d.thickness[0] = 5, d.baseInterface.assign("FF"), d.poissonRatio[0] = 0.75f; },
     layerMessage},
};

TEST_F(RunTest, EveryRejectionIsReportedAndNothingIsWritten) {
  for (const ErrorCase& c : errorCases) {
    testsupport::ScriptedConsole keys;
    terminal::Terminal term(keys);
    keys.text("Y").text("rejected.txt").enter().text("x").enter();
    ProblemDataSet dataSet = data::halfSpace();
    c.spoil(dataSet);
    runAnalysis(term, dataSet, work, files::DeviceContext{&keys, ""});
    EXPECT_EQ(keys.remainingInput(), 0u) << c.name;
    testsupport::ScreenModel s;
    s.feed(keys.output());
    EXPECT_EQ(s.rowTrimmed(5), std::string(9, ' ') + "INPUT DATA ERROR") << c.name << "\n" << s.dump();
    EXPECT_EQ(s.rowTrimmed(6), "") << c.name;
    EXPECT_EQ(s.rowTrimmed(7), std::string(9, ' ') + "THE FIRST ERROR FOUND IS --") << c.name;
    EXPECT_EQ(s.rowTrimmed(10), std::string(9, ' ') + c.message) << c.name;
    EXPECT_EQ(s.rowTrimmed(13), "Pause.") << c.name;
    EXPECT_EQ(s.rowTrimmed(14), "Please press <return> to continue.") << c.name;
    EXPECT_EQ(keys.output().find("PERFORMING"), std::string::npos) << c.name;
    EXPECT_TRUE(std::filesystem::exists("rejected.txt")) << c.name;
    EXPECT_EQ(readFile("rejected.txt"), "") << c.name;
  }
}

std::vector<std::string> fileLines(const std::filesystem::path& path) { return diskLines(readFile(path)); }

TEST_F(RunTest, TheDataSetKeepsTheTwoLoadValuesGivenAndCanBeAnalysedAgain) {
  const ProblemDataSet given = data::halfSpace();
  ProblemDataSet dataSet = given;
  for (const char* name : {"first.txt", "second.txt"}) {
    saveTo(name, 4);
    analyse(dataSet);
    EXPECT_EQ(console.remainingInput(), 0u) << name;
    EXPECT_EQ(dataSet, given) << name << ": the derived total load is not stored";
    // 36 x 100 / 0.3183099, in the echo of both runs.
    const std::vector<std::string> lines = fileLines(name);
    EXPECT_NE(std::find(lines.begin(), lines.end(), "    TOTAL LOAD.....   11309.73 LBS"), lines.end()) << name;
  }
}

// ---------------------------------------------------------------------------
// Complete results files

// Compares the results file with its reference, or writes the reference
// when LAMSO5_REGENERATE_RESULTS is set (then check it by hand before use).
void expectReference(const std::string& produced, const std::string& referenceName) {
  const std::filesystem::path reference = referenceFolder / referenceName;
  if (std::getenv("LAMSO5_REGENERATE_RESULTS") != nullptr) {
    writeFile(reference, produced);
    GTEST_SKIP() << "wrote " << reference;
  }
  ASSERT_TRUE(std::filesystem::exists(reference)) << reference;
  EXPECT_EQ(produced, readFile(reference)) << "differs from " << reference;
}

// The value of a component at position p (0-based) in the report of the
// depth whose line is zLine.
double reportValue(const std::vector<std::string>& lines, const std::string& zLine, const std::string& name,
                   int p) {
  std::size_t i = 0;
  while (i < lines.size() && lines[i] != zLine) ++i;
  const std::string prefix = "    " + (name + "     ").substr(0, 5);
  while (i < lines.size() && lines[i].rfind(prefix, 0) != 0) ++i;
  if (i == lines.size()) {
    ADD_FAILURE() << name << " not found after " << zLine;
    return NAN;
  }
  return std::stod(lines[i].substr(9 + 11 * p, 11));
}

// Closed forms for a uniform circular load q of radius a on an elastic
// half-space, on the load axis at depth z (compression negative, w down).
struct AxisValues {
  double verticalStress, radialStress, verticalDisplacement;
};
AxisValues halfSpaceAxis(double q, double a, double E, double nu, double z) {
  const double R = std::sqrt(a * a + z * z);
  const double c = z / R;
  return {-q * (1 - c * c * c), -q / 2 * ((1 + 2 * nu) - 2 * (1 + nu) * c + c * c * c),
          (1 + nu) * q * a / E * (a / R + (1 - 2 * nu) * (R - z) / a)};
}

TEST_F(RunTest, HalfSpaceResultsFile) {
  ProblemDataSet dataSet = data::halfSpace();
  saveTo("half.txt", 4);
  analyse(dataSet);
  EXPECT_EQ(console.remainingInput(), 0u);
  const std::vector<std::string> lines = fileLines("half.txt");
  ASSERT_GT(lines.size(), 30u);
  // The echo: derived total load 36 x 100 / 0.3183099, depths sorted.
  EXPECT_EQ(lines[1], "    ELASTIC SYSTEM - HALF-SPACE CHECK    ");
  EXPECT_EQ(lines[5], "      1        30000.     .350     SEMI-INFINITE");
  EXPECT_EQ(lines[7], "      ONE LOAD(S), EACH LOAD AS FOLLOWS");
  EXPECT_EQ(lines[9], "    TOTAL LOAD.....   11309.73 LBS");
  EXPECT_EQ(lines[10], "    LOAD STRESS....     100.00 PSI");
  EXPECT_EQ(lines[11], "    LOAD RADIUS....       6.00 IN");
  EXPECT_EQ(lines[20], "    Z=    .00   3.00   6.00  12.00");

  // On the load axis (position 1) against the closed forms; at z = 0:
  // SZZ = -q, SXX = SYY = -q (1 + 2 nu) / 2 = -85, UZ = 2 (1 - nu^2) q a / E
  // = 0.0351; SZZ at z = 3, 6, 12: -91.06, -64.64, -28.45.
  const struct {
    const char* zLine;
    double z;
  } depths[] = {{"      Z=    .00 LAYER NO,  1", 0},
                {"      Z=   3.00 LAYER NO,  1", 3},
                {"      Z=   6.00 LAYER NO,  1", 6},
                {"      Z=  12.00 LAYER NO,  1", 12}};
  for (const auto& d : depths) {
    const AxisValues expected = halfSpaceAxis(100, 6, 30000, 0.35, d.z);
    EXPECT_NEAR(reportValue(lines, d.zLine, "SZZ", 0), expected.verticalStress, 0.002 * 100) << d.z;
    EXPECT_NEAR(reportValue(lines, d.zLine, "SXX", 0), expected.radialStress, 0.002 * 100) << d.z;
    EXPECT_NEAR(reportValue(lines, d.zLine, "SYY", 0), expected.radialStress, 0.002 * 100) << d.z;
    EXPECT_NEAR(reportValue(lines, d.zLine, "UZ", 0), expected.verticalDisplacement, 0.002 * 0.0351) << d.z;
    EXPECT_EQ(reportValue(lines, d.zLine, "SXY", 0), 0.0) << d.z;
  }
  EXPECT_NEAR(reportValue(lines, depths[0].zLine, "SZZ", 0), -100.0, 0.2);
  EXPECT_NEAR(reportValue(lines, depths[0].zLine, "SXX", 0), -85.0, 0.2);
  EXPECT_NEAR(reportValue(lines, depths[0].zLine, "UZ", 0), 0.0351, 0.0001);
  EXPECT_NEAR(reportValue(lines, depths[1].zLine, "SZZ", 0), -91.06, 0.2);
  EXPECT_NEAR(reportValue(lines, depths[2].zLine, "SZZ", 0), -64.64, 0.2);
  EXPECT_NEAR(reportValue(lines, depths[3].zLine, "SZZ", 0), -28.45, 0.2);
  // Outside the load (position 2, 9 inches away) the surface is free of
  // vertical stress, to the accuracy of the truncated integration.
  EXPECT_NEAR(reportValue(lines, depths[0].zLine, "SZZ", 1), 0.0, 0.5);
  // There UZ = 4 (1 - nu^2) q r / (pi E) [E(m) - (1 - m) K(m)], m = (a/r)^2,
  // = 0.012493 (complete elliptic integrals evaluated by hand), and
  // UX = -(1 + nu)(1 - 2 nu) q a^2 / (2 E r) = -0.0027.
  EXPECT_NEAR(reportValue(lines, depths[0].zLine, "UZ", 1), 0.012493, 0.00002);
  EXPECT_NEAR(reportValue(lines, depths[0].zLine, "UX", 1), -0.0027, 0.00001);
  expectReference(readFile("half.txt"), "half_space.results");
}

TEST_F(RunTest, RigidBaseResultsFile) {
  ProblemDataSet dataSet = data::rigidBase();
  saveTo("rigid.txt", 4);  // 70 lies below the base at 62 and is dropped
  analyse(dataSet);
  EXPECT_EQ(console.remainingInput(), 0u);
  const std::vector<std::string> lines = fileLines("rigid.txt");
  ASSERT_GT(lines.size(), 30u);
  EXPECT_EQ(lines[7], "      3         7500.     .450       48.000 IN  RIGID BASE , NO FRICTION");
  EXPECT_EQ(lines[11], "    TOTAL LOAD.....    9000.00 LBS");
  // radius = sqrt(9000 x 0.3183099 / 80) = 5.984
  EXPECT_EQ(lines[13], "    LOAD RADIUS....       5.98 IN");
  EXPECT_EQ(lines[22], "    Z=    .00   4.00  14.00  62.00");
  // Depth 4 is 0.001 or less below the first interface: layer 1; 14 the
  // bottom of layer 2; 62 the rigid base itself, in layer 3.
  const std::string layered[] = {"      Z=    .00 LAYER NO,  1", "      Z=   4.00 LAYER NO,  1",
                                 "      Z=  14.00 LAYER NO,  2", "      Z=  62.00 LAYER NO,  3"};
  for (const std::string& zLine : layered)
    EXPECT_NE(std::find(lines.begin(), lines.end(), zLine), lines.end()) << zLine;
  // No vertical displacement on the rigid base.
  EXPECT_NEAR(reportValue(lines, layered[3], "UZ", 0), 0.0, 1e-5);
  EXPECT_NEAR(reportValue(lines, layered[0], "SZZ", 0), -80.0, 0.2);
  expectReference(readFile("rigid.txt"), "rigid_base.results");
}

TEST_F(RunTest, TenPositionsResultsFile) {
  ProblemDataSet dataSet = data::dualTiresTenPositions();
  saveTo("dual.txt", 3);
  analyse(dataSet);
  EXPECT_EQ(console.remainingInput(), 0u);
  const std::vector<std::string> lines = fileLines("dual.txt");
  int componentLines = 0;
  for (const std::string& line : lines) {
    if (line.rfind("    S", 0) != 0 && line.rfind("    U", 0) != 0 && line.rfind("    E", 0) != 0 &&
        line.rfind("    P", 0) != 0)
      continue;
    if (line.rfind("    ELASTIC", 0) == 0 || line.rfind("    PRINCIPAL", 0) == 0 ||
        line.rfind("    SHEAR", 0) == 0 || line.rfind("    DISPLACEMENTS", 0) == 0)
      continue;
    ++componentLines;
    EXPECT_EQ(line.size(), 119u) << line;  // 4 + 5 + 10 x 11
  }
  EXPECT_EQ(componentLines, 3 * 27);
  // Between the tires (position 5, X 6.75) the two loads are mirror images:
  // SXZ and UX cancel.
  const std::string surface = "      Z=   6.00 LAYER NO,  1";
  EXPECT_NEAR(reportValue(lines, surface, "SXZ", 4), 0.0, 0.01);
  EXPECT_NEAR(reportValue(lines, surface, "UX", 4), 0.0, 1e-6);
  expectReference(readFile("dual.txt"), "dual_tires_ten_positions.results");
}

// ---------------------------------------------------------------------------
// What the screen shows, and a results output that fails

TEST_F(RunTest, CalculationsAnnouncedThenOneMenuPerDepth) {
  ProblemDataSet dataSet = data::halfSpace();
  console.text("n").text("1").text("4").text("3").text("4").text("4").text("2").text("4");
  analyse(dataSet);
  EXPECT_EQ(console.remainingInput(), 0u);
  const std::string& out = console.output();
  const std::size_t firstMenu = out.find("RESULTS MENU");
  ASSERT_NE(firstMenu, std::string::npos);
  testsupport::ScreenModel before;
  before.feed(out.substr(0, out.rfind("\x1b[2J", firstMenu)));
  EXPECT_EQ(before.rowTrimmed(7), std::string(14, ' ') + "Do you wish the Results Saved on a File (Y/N) ==> n");
  EXPECT_EQ(before.rowTrimmed(8), "");
  EXPECT_EQ(before.rowTrimmed(9), "");
  EXPECT_EQ(before.rowTrimmed(10), std::string(19, ' ') + "*** PERFORMING CALCULATIONS ***");
  // The depths in ascending order, one menu each.
  const char* const menuLines[] = {"LAYER =  1      Z =     .00", "LAYER =  1      Z =    3.00",
                                   "LAYER =  1      Z =    6.00", "LAYER =  1      Z =   12.00"};
  std::size_t at = 0;
  for (const char* line : menuLines) {
    at = out.find(line, at);
    EXPECT_NE(at, std::string::npos) << line;
  }
  const auto s = screen();
  EXPECT_EQ(s.rowTrimmed(24), "      Selection ==> 4");
}

TEST_F(RunTest, OnTheConsoleEachReportComesBeforeItsMenu) {
  ProblemDataSet dataSet = data::halfSpace();
  saveTo("CON", 4);
  analyse(dataSet);
  const std::string& out = console.output();
  const std::size_t echo = out.find("ELASTIC SYSTEM - HALF-SPACE CHECK");
  const std::size_t calculations = out.find("*** PERFORMING CALCULATIONS ***");
  EXPECT_LT(echo, calculations);
  std::size_t previousMenu = calculations;
  for (const char* depth : {"Z=    .00 LAYER NO,  1", "Z=   3.00 LAYER NO,  1", "Z=   6.00 LAYER NO,  1",
                            "Z=  12.00 LAYER NO,  1"}) {
    const std::size_t report = out.find(depth, previousMenu);
    const std::size_t lastGroup = out.find("PRINCIPAL SHEAR STRAINS", report);
    const std::size_t menu = out.find("RESULTS MENU", report);
    ASSERT_NE(menu, std::string::npos) << depth;
    EXPECT_LT(previousMenu, report) << depth;
    EXPECT_LT(lastGroup, menu) << depth;
    previousMenu = menu;
  }
}

// A 200 in top layer, which the classic solution cannot carry: its two
// depths each end with the warning, on the results menu and in the file
// after that depth's tables.
TEST_F(RunTest, DoubtfulResultsAreFollowedByTheWarningOnScreenAndInTheFile) {
  const ProblemDataSet thickTop = data::titled(
      classic::testdata::makeDataSet({{400000, 0.35f, 200}, {30000, 0.4f, 12}, {7500, 0.45f, 0}}, "  ",
                                      {4500, 80, 0}, {{0, 0}}, {{0, 0}, {10, 0}}, {0, 5}),
      "TOP LAYER 200 IN");
  const std::string warning[] = {
      "RESULTS MAY BE INACCURATE: SZZ UNDER A LOAD AT Z=0 IS -885.23, NOT -80 PSI",
      "RESULTS MAY BE INACCURATE: SHEAR UNDER THE LOAD AT Z=0 IS -227.91, NOT 0 PSI",
      "USE THE CONVERGED ENGINE FOR THIS STRUCTURE (--engine converged)."};
  saveTo("doubt.txt", 1);
  console.text("1");  // the stresses of the second depth, then its menu again
  console.text("4");
  analyse(thickTop);
  EXPECT_EQ(console.remainingInput(), 0u);
  const testsupport::ScreenModel s = screen();
  // Under the menu's choices, before the selection; then the converged
  // engine's referee, which the self-check's advice serves.
  EXPECT_EQ(s.rowTrimmed(15), "    4. -  Return or Continue with Next Layer") << s.dump();
  for (int i = 0; i < 3; ++i) EXPECT_EQ(s.rowTrimmed(17 + i), warning[i]) << s.dump();
  EXPECT_EQ(s.rowTrimmed(21).rfind("RESULTS MAY BE INACCURATE: THE CONVERGED ENGINE GIVES ", 0), 0u) << s.dump();
  EXPECT_EQ(s.rowTrimmed(25), "      Selection ==> 4");

  const std::vector<std::string> lines = fileLines("doubt.txt");
  std::vector<std::size_t> found;
  for (std::size_t i = 0; i < lines.size(); ++i)
    if (lines[i] == " " + warning[0]) found.push_back(i);
  ASSERT_EQ(found.size(), 2u) << "once after each depth";
  for (std::size_t at : found) {
    EXPECT_EQ(lines[at - 1], "");
    EXPECT_EQ(lines[at - 2].rfind("    PSE 3", 0), 0u) << "after the depth's last table line";
    EXPECT_EQ(lines[at + 1], " " + warning[1]);
    EXPECT_EQ(lines[at + 2], " " + warning[2]);
    EXPECT_EQ(lines[at + 4].rfind(" RESULTS MAY BE INACCURATE: THE CONVERGED ENGINE GIVES ", 0), 0u);
  }
  EXPECT_LT(found[0], std::size_t(std::find(lines.begin(), lines.end(), "      Z=   5.00 LAYER NO,  1") - lines.begin()));
}

TEST_F(RunTest, FailingResultsOutputIsReportedOnceAfterTheLastMenu) {
  ProblemDataSet dataSet = data::dualTiresTenPositions();
  saveTo("/dev/full", 3);
  console.enter();
  analyse(dataSet);
  EXPECT_EQ(console.remainingInput(), 0u);
  const std::string& out = console.output();
  const std::string message = "THE RESULTS COULD NOT ALL BE WRITTEN TO /dev/full: No space left on device";
  const std::size_t reported = out.find(message);
  ASSERT_NE(reported, std::string::npos);
  EXPECT_EQ(out.find(message, reported + 1), std::string::npos);
  EXPECT_GT(reported, out.rfind("LAYER =  2      Z =   18.00"));
  const auto s = screen();
  EXPECT_TRUE(s.contains("Please press <return> to continue."));
}

}  // namespace
}  // namespace lamso5::interactive
