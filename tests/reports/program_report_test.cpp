// The input echo and the per-depth report, byte for byte as a disk file
// receives them. Every expected line is written out by hand from the
// layouts of the reports (column counts in the comments).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "reports/depth_report.h"
#include "work_area_record.h"
#include "reports/input_echo.h"
#include "support/program_fixture.h"
#include "support/string_sink.h"
#include "text/record_writer.h"

namespace lamso5::reports {
namespace {

using testsupport::diskLines;
using testsupport::StringSink;

// A two-layer system on a semi-infinite subgrade, two loads, three depths
// and two positions, as an accepted input check leaves it.
void fillTwoLayerSystem(ProblemDataSet& dataSet, classic::AnalysisWorkArea& work) {
  dataSet.runTitle.assign("TWO LAYER TEST");
  dataSet.thickness = {6.0f, 0.0f};
  work.totalLoad = 9000.0f;
  work.layerCount = 2;
  work.modulus = {400000.0f, 30000.0f};
  work.poissonRatio = {0.35f, 0.45f};
  work.bottom = solver::StructureBottom::SemiInfinite;
  work.loadCount = 2;
  work.loadX = {0.0f, 12.5f};
  work.loadY = {0.0f, -3.25f};
  work.contactPressure = 80.0f;
  work.loadRadius = 5.98f;
  work.depthCount = 3;
  work.depthZ = {0.0f, 3.5f, 12.0f};
  work.pointCount = 2;
  work.pointX = {0.0f, 6.25f};
  work.pointY = {0.0f, 100.0f};
}

std::vector<std::string> echoLines(const ProblemDataSet& dataSet, const classic::AnalysisWorkArea& work) {
  StringSink sink;
  text::RecordWriter out(sink, text::Carriage::DiskFile);
  writeInputEcho(out, results::classicResults(dataSet, work));
  return diskLines(sink.bytes());
}

using ReportTest = testsupport::ProgramTest;

TEST_F(ReportTest, InputEchoOfATwoLayerSystem) {
  ProblemDataSet dataSet;
  fillTwoLayerSystem(dataSet, work);
  const std::vector<std::string> expected = {
      "",
      "    ELASTIC SYSTEM - TWO LAYER TEST      ",  // title in 20 columns
      "",
      "              ELASTIC   POISSONS",
      "    LAYER     MODULUS   RATIO      THICKNESS",
      // 4X I3 F14.0 4X F5.3 5X F8.3 " IN"
      "      1       400000.     .350        6.000 IN",
      "      2        30000.     .450     SEMI-INFINITE",
      "",
      "      TWO LOAD(S), EACH LOAD AS FOLLOWS",
      "",
      "    TOTAL LOAD.....    9000.00 LBS",  // 4X A16 F10.2 A4
      "    LOAD STRESS....      80.00 PSI",
      "    LOAD RADIUS....       5.98 IN",
      "",
      "           LOCATED AT",
      "    LOAD    X        Y",
      "      1     .000     .000",  // 4X I3 1X F8.3 1X F8.3
      "      2   12.500   -3.250",
      "",
      "    RESULTS REQUESTED FOR SYSTEM LOCATION(S)",
      "",
      "    DEPTH(S)",
      "    Z=    .00   3.50  12.00",  // 10F7.2
      "    X-Y POINT(S)",
      "      X         Y",
      "        .00        .00",  // 4X F7.2 4X F7.2
      "       6.25     100.00",
      "",
  };
  EXPECT_EQ(echoLines(dataSet, work), expected);
}

struct BottomCase {
  const char* name;
  float bottomThickness;
  solver::StructureBottom bottom;
  const char* bottomLine;
};

const BottomCase bottomCases[] = {
    {"semi-infinite", 0.0f, solver::StructureBottom::SemiInfinite, "      2        30000.     .450     SEMI-INFINITE"},
    {"full friction", 14.5f, solver::StructureBottom::RigidFullFriction, "      2        30000.     .450       14.500 IN  RIGID BASE , FULL FRICTION"},
    {"no friction", 14.5f, solver::StructureBottom::RigidNoFriction, "      2        30000.     .450       14.500 IN  RIGID BASE , NO FRICTION"},
};

TEST_F(ReportTest, BottomLayerLineNamesItsBase) {
  for (const BottomCase& c : bottomCases) {
    ProblemDataSet dataSet;
    fillTwoLayerSystem(dataSet, work);
    dataSet.thickness[1] = c.bottomThickness;
    work.bottom = c.bottom;
    const std::vector<std::string> lines = echoLines(dataSet, work);
    ASSERT_GT(lines.size(), 6u) << c.name;
    EXPECT_EQ(lines[6], c.bottomLine) << c.name;
  }
}

TEST_F(ReportTest, EchoOfOneLayerTenLoadsAndFiguresTooWideForTheirFields) {
  ProblemDataSet dataSet;
  fillTwoLayerSystem(dataSet, work);
  work.layerCount = 1;
  work.modulus[0] = 30000.0f;
  work.loadCount = 10;
  for (int l = 0; l < 10; ++l) work.loadX[l] = work.loadY[l] = static_cast<float>(l);
  work.loadX[9] = 100000.0f;  // 8 columns with 3 decimals hold at most 9999.999
  work.totalLoad = 12345678.0f;  // F10.2 holds at most 9999999.99
  const std::vector<std::string> lines = echoLines(dataSet, work);
  ASSERT_EQ(lines.size(), 35u);
  EXPECT_EQ(lines[5], "      1        30000.     .350     SEMI-INFINITE");
  EXPECT_EQ(lines[7], "      TEN LOAD(S), EACH LOAD AS FOLLOWS");
  EXPECT_EQ(lines[9], "    TOTAL LOAD..... ********** LBS");
  EXPECT_EQ(lines[15], "      1     .000     .000");
  EXPECT_EQ(lines[24], "     10 ********    9.000");
}

// Values whose exponent forms are exact: -(100 g + 10 k + p) for group g,
// component k and position p, counted from 1, 1 and 0.
float patternValue(int group, int component, int point) {
  return -static_cast<float>(100 * (group + 1) + 10 * (component + 1) + point);
}

void fillDepthResult(classic::AnalysisWorkArea& work, int depthIndex, float depth, int layer, int points) {
  work.pointCount = points;
  for (int p = 0; p < points; ++p) {
    work.pointX[p] = 1.5f * static_cast<float>(p);
    work.pointY[p] = -2.25f * static_cast<float>(p);
  }
  classic::DepthResult& result = work.depthResults[depthIndex];
  result.depth = depth;
  result.layerNumber = layer;
  for (int p = 0; p < points; ++p)
    for (int g = 0; g < classic::ResultGroupCount; ++g)
      for (int k = 0; k < classic::ResultComponentCount; ++k) result.values[p][g][k] = patternValue(g, k, p);
}

std::vector<std::string> depthLines(const classic::AnalysisWorkArea& work, int depthIndex) {
  StringSink sink;
  text::RecordWriter out(sink, text::Carriage::DiskFile);
  writeDepthReport(out, testsupport::workAreaRecord(work), depthIndex);
  return diskLines(sink.bytes());
}

TEST_F(ReportTest, DepthReportWithOnePosition) {
  fillDepthResult(work, 1, 3.5f, 2, 1);
  const std::vector<std::string> lines = depthLines(work, 1);
  ASSERT_EQ(lines.size(), 7u + 9u * 6u);
  const std::vector<std::string> head = {
      "", "",
      "      Z=   3.50 LAYER NO,  2",  // 6X "Z=" F7.2, the ten characters of 10H, I3
      "",
      "      X          Y",
      "        .00      .00",  // 4X F7.2 2X F7.2
      "",
  };
  EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 7), head);
  // Each group: two empty lines, the title in 30 columns, then the first 5
  // characters of each component name and one E11.4 value.
  EXPECT_EQ(lines[7], "");
  EXPECT_EQ(lines[8], "");
  EXPECT_EQ(lines[9], "    NORMAL STRESSES               ");
  EXPECT_EQ(lines[10], "    SXX   -.1100E+03");
  EXPECT_EQ(lines[11], "    SYY   -.1200E+03");
  EXPECT_EQ(lines[12], "    SZZ   -.1300E+03");
  EXPECT_EQ(lines[21], "    PRINCIPAL STRESSES            ");
  EXPECT_EQ(lines[27], "    PRINCIPAL SHEAR STRESSES      ");
  EXPECT_EQ(lines[30], "    PSS 3 -.4300E+03");
  EXPECT_EQ(lines[33], "    DISPLACEMENTS                 ");
  EXPECT_EQ(lines[35], "    UY    -.5200E+03");
  EXPECT_EQ(lines[57], "    PRINCIPAL SHEAR STRAINS       ");
  EXPECT_EQ(lines[60], "    PSE 3 -.9300E+03");
}

TEST_F(ReportTest, DepthReportWithTenPositionsHas119CharacterLines) {
  fillDepthResult(work, 0, 0.0f, 1, 10);
  const std::vector<std::string> lines = depthLines(work, 0);
  ASSERT_EQ(lines.size(), 15u + 1u + 9u * 6u);
  EXPECT_EQ(lines[2], "      Z=    .00 LAYER NO,  1");
  EXPECT_EQ(lines[5], "        .00      .00");
  EXPECT_EQ(lines[14], "      13.50   -20.25");  // position 10: 9 x 1.5, 9 x -2.25
  EXPECT_EQ(lines[15], "");
  EXPECT_EQ(lines[19],
            "    SXX   -.1100E+03 -.1110E+03 -.1120E+03 -.1130E+03 -.1140E+03"
            " -.1150E+03 -.1160E+03 -.1170E+03 -.1180E+03 -.1190E+03");
  for (int group = 0; group < classic::ResultGroupCount; ++group)
    for (int k = 0; k < classic::ResultComponentCount; ++k)
      EXPECT_EQ(lines[19 + 6 * group + k].size(), 119u) << "group " << group << " component " << k;
  EXPECT_EQ(lines[19 + 6 * 8 + 2].substr(108), " -.9390E+03");
}

}  // namespace
}  // namespace lamso5::reports
