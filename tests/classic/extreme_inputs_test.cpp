// Data sets at the edges of what the input check accepts: moduli from 1 to
// 1e9 psi, Poisson's ratios near 0 and at 0.99, very thin and very thick
// layers, depths at the surface and far below the last interface, positions
// far from the loads. Every result must be a finite number, and every
// report line must show it or fill its field with asterisks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "../reports/work_area_record.h"
#include "classic/engine_test_data.h"
#include "interactive/results_menu.h"
#include "reports/depth_report.h"
#include "reports/input_echo.h"
#include "support/scripted_console.h"
#include "support/string_sink.h"
#include "terminal/terminal.h"

namespace lamso5::classic {
namespace {

using interactive::showResultsMenu;
using reports::writeDepthReport;
using reports::writeInputEcho;
using testsupport::StringSink;
using testdata::Layer;
using testdata::Position;

struct ExtremeCase {
  const char* name;
  ProblemDataSet dataSet;
};

ProblemDataSet semiInfinite(std::initializer_list<Layer> layers, std::initializer_list<Position> points,
                            std::initializer_list<float> depths) {
  return testdata::makeDataSet(layers, "  ", testdata::standardLoad, {{0, 0}}, points, depths);
}

std::vector<ExtremeCase> extremeCases() {
  const std::initializer_list<Position> points = {{0, 0}, {3, 0}, {6, 0}, {12, 4}};
  const std::initializer_list<float> depths = {0, 3, 6, 12, 30};
  return {
      {"modulus 1 psi over 1e9 psi",
       semiInfinite({{1, 0.35f, 6}, {1e9f, 0.35f, 0}}, points, depths)},
      {"modulus 1e9 psi over 1 psi",
       semiInfinite({{1e9f, 0.35f, 6}, {1, 0.35f, 0}}, points, depths)},
      {"five layers alternating 1 and 1e9 psi",
       semiInfinite({{1, 0.2f, 2}, {1e9f, 0.3f, 2}, {1, 0.4f, 2}, {1e9f, 0.45f, 2}, {1, 0.35f, 0}},
                    points, {0, 1, 3, 5, 7, 9, 100})},
      {"one layer of 1 psi", semiInfinite({{1, 0.35f, 0}}, points, depths)},
      {"one layer of 1e9 psi", semiInfinite({{1e9f, 0.35f, 0}}, points, depths)},
      {"Poisson's ratios 0.001", semiInfinite({{400000, 0.001f, 6}, {10000, 0.001f, 0}}, points, depths)},
      {"Poisson's ratios 0.99", semiInfinite({{400000, 0.99f, 6}, {10000, 0.99f, 0}}, points, depths)},
      {"Poisson's ratios 0.5", semiInfinite({{400000, 0.5f, 6}, {10000, 0.5f, 0}}, points, depths)},
      {"three layers at 0.99",
       semiInfinite({{400000, 0.99f, 4}, {50000, 0.99f, 8}, {10000, 0.99f, 0}}, points, depths)},
      {"top layer 0.01 in thick",
       semiInfinite({{400000, 0.35f, 0.01f}, {10000, 0.45f, 0}}, points, {0, 0.005f, 0.01f, 0.02f, 6})},
      {"all finite layers 0.01 in thick",
       semiInfinite({{400000, 0.35f, 0.01f}, {50000, 0.4f, 0.01f}, {30000, 0.3f, 0.01f}, {10000, 0.45f, 0}},
                    points, {0, 0.01f, 0.02f, 0.03f, 1})},
      {"top layer 1e6 in thick",
       semiInfinite({{400000, 0.35f, 1e6f}, {10000, 0.45f, 0}}, points, {0, 6, 1e5f, 999999, 1e6f + 1})},
      {"depths far below the last interface",
       semiInfinite({{400000, 0.35f, 6}, {10000, 0.45f, 0}}, points, {0, 6.0005f, 6.002f, 1e4f, 9.9e7f})},
      {"one layer, depth 9.9e7 in", semiInfinite({{10000, 0.45f, 0}}, points, {0, 1e3f, 9.9e7f})},
      {"positions far from the load",
       semiInfinite({{400000, 0.35f, 6}, {10000, 0.45f, 0}},
                    {{0, 0}, {1000, 0}, {0, -1e5f}, {9.9e7f, 9.9e7f}, {-9.9e7f, 1}}, {0, 6, 30})},
      {"one layer, positions far from the load",
       semiInfinite({{10000, 0.45f, 0}}, {{0.001f, 0}, {1e4f, 0}, {9.9e7f, -9.9e7f}}, {0, 0.001f, 30})},
      {"rigid base 0.02 in down, full friction",
       testdata::makeDataSet({{400000, 0.35f, 0.01f}, {10000, 0.45f, 0.01f}}, "FF", testdata::standardLoad,
                             {{0, 0}}, points, {0, 0.01f, 0.02f})},
      {"rigid base 1e7 in down, no friction",
       testdata::makeDataSet({{400000, 0.35f, 6}, {10000, 0.45f, 1e7f}}, "NF", testdata::standardLoad,
                             {{0, 0}}, points, {0, 6, 1e4f, 1e7f})},
      {"rigid base under 1 psi at 0.99",
       testdata::makeDataSet({{1e9f, 0.001f, 6}, {1, 0.99f, 6}}, "FF", testdata::standardLoad, {{0, 0}},
                             points, {0, 6, 12})},
      {"tiny load radius, huge pressure",
       testdata::makeDataSet({{400000, 0.35f, 6}, {10000, 0.45f, 0}}, "  ", {0, 9.9e7f, 0.001f},
                             {{0, 0}}, points, depths)},
      {"huge load radius",
       testdata::makeDataSet({{400000, 0.35f, 6}, {10000, 0.45f, 0}}, "  ", {0, 0.001f, 9.9e7f},
                             {{0, 0}}, points, depths)},
      {"ten loads far apart, ten positions",
       testdata::makeDataSet({{400000, 0.35f, 6}, {10000, 0.45f, 0}}, "  ", testdata::standardLoad,
                             {{0, 0}, {1e7f, 0}, {-1e7f, 0}, {0, 1e7f}, {0, -1e7f}, {5e6f, 5e6f},
                              {12, 0}, {24, 0}, {36, 0}, {9.9e7f, 9.9e7f}},
                             {{0, 0}, {6, 0}, {1e7f, 1}, {50, 50}, {-1e7f, 0}, {1e3f, 1e3f}, {7, 7},
                              {0.01f, 0}, {0.03f, 0}, {9.9e7f, -9.9e7f}},
                             {0, 1, 6, 6.001f, 6.01f, 10, 100, 1e3f, 1e5f, 9.9e7f})},
  };
}

// The first result that is not a finite number, in words; empty if none.
std::string firstNonFinite(const AnalysisWorkArea& work) {
  for (int d = 0; d < work.depthCount; ++d)
    for (int p = 0; p < work.pointCount; ++p)
      for (int g = 0; g < ResultGroupCount; ++g)
        for (int c = 0; c < ResultComponentCount; ++c) {
          const float v = work.depthResults[d].values[p][g][c];
          if (!std::isfinite(v))
            return "depth " + std::to_string(work.depthZ[d]) + " position " + std::to_string(p + 1) +
                   " group " + std::to_string(g) + " component " + std::to_string(c + 1) + " is " +
                   std::to_string(v);
        }
  return {};
}

int nonFiniteCount(const AnalysisWorkArea& work) {
  int count = 0;
  for (int d = 0; d < work.depthCount; ++d)
    for (int p = 0; p < work.pointCount; ++p)
      for (const auto& group : work.depthResults[d].values[p])
        for (float v : group) count += !std::isfinite(v);
  return count;
}

// The results output: the input echo (when wanted) and every depth.
std::string reportOf(const ProblemDataSet* echoed, const AnalysisWorkArea& work) {
  StringSink sink;
  text::RecordWriter out(sink, text::Carriage::DiskFile);
  if (echoed) writeInputEcho(out, results::classicResults(*echoed, work));
  const results::AnalysisResults record = testsupport::workAreaRecord(work);
  for (int d = 0; d < work.depthCount; ++d) writeDepthReport(out, record, d);
  return sink.bytes();
}

// The three tables of every depth on the screen, as the results menu
// shows them.
std::string screenTablesOf(const AnalysisWorkArea& work) {
  testsupport::ScriptedConsole console;
  terminal::Terminal terminal(console);
  for (int d = 0; d < work.depthCount; ++d) {
    console.text("1234");
    showResultsMenu(terminal, testsupport::workAreaRecord(work), d);
  }
  return console.output();
}

std::size_t asterisks(const std::string& text) { return std::count(text.begin(), text.end(), '*'); }

TEST(ExtremeInputs, GiveFiniteResultsAndPrintableReports) {
  auto work = std::make_unique<AnalysisWorkArea>();
  for (const ExtremeCase& c : extremeCases()) {
    SCOPED_TRACE(c.name);
    ProblemDataSet dataSet = c.dataSet;
    ASSERT_EQ(runEngine(dataSet, *work), InputError::None);
    ASSERT_GT(work->depthCount, 0);
    EXPECT_EQ(firstNonFinite(*work), "");
    const std::string report = reportOf(&dataSet, *work);
    EXPECT_EQ(report.find("nan"), std::string::npos);
    EXPECT_EQ(report.find("inf"), std::string::npos);
  }
}

// A top layer some hundred miles thick over a softer one: in single
// precision the surface system loses its small terms beside the thickness
// terms and some results are not numbers. That is the limit of the method
// as the program computes it; the reports then show asterisks in exactly
// those fields (E11.4 in the results output, E10.3 on the screen), and
// everything else as usual.
TEST(ExtremeInputs, ResultsBeyondSinglePrecisionShowAsAsterisks) {
  auto work = std::make_unique<AnalysisWorkArea>();
  for (float thickness : {1e7f, 9.9e7f}) {
    SCOPED_TRACE(thickness);
    ProblemDataSet dataSet = semiInfinite({{400000, 0.35f, thickness}, {10000, 0.45f, 0}},
                                          {{0, 0}, {6, 0}, {30, 40}}, {0, 3, 100});
    ASSERT_EQ(runEngine(dataSet, *work), InputError::None);
    const int bad = nonFiniteCount(*work);
    ASSERT_GT(bad, 0) << "the case no longer reaches the limit; pick a thicker layer";
    const std::string report = reportOf(nullptr, *work);
    EXPECT_EQ(asterisks(report), 11u * bad) << report;
    const std::string screen = screenTablesOf(*work);
    EXPECT_EQ(asterisks(screen), 10u * bad);
    EXPECT_EQ(screen.find("nan"), std::string::npos);
  }
}

}  // namespace
}  // namespace lamso5::classic
