// The engine's check of its own results: silent on every structure it
// solves soundly, raised by the structures it cannot solve in single
// precision and by values that are not numbers, and never a change to a
// result.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "classic/engine_test_data.h"
#include "classic/result_check.h"
#include "interactive/program_data_sets.h"
#include "support/data_set_files.h"

namespace lamso5::classic {
namespace {

using namespace testdata;

// Three layers under 4500 lb at 80 psi, the top one `top` inches thick;
// results at the surface and 5 in down, on the load axis and 10 in off it.
ProblemDataSet thickTop(float top) {
  return makeDataSet({{400000, 0.35f, top}, {30000, 0.40f, 12}, {7500, 0.45f, 0}}, "  ", {4500, 80, 0}, {{0, 0}},
                     {{0, 0}, {10, 0}}, {0, 5});
}

ProblemDataSet dualTires() {
  return makeDataSet({{400000, 0.35f, 6}, {30000, 0.40f, 12}, {7500, 0.45f, 0}}, "  ", {4500, 80, 0},
                     {{0, 0}, {13.5f, 0}}, {{0, 0}, {6.75f, 0}, {13.5f, 0}}, {0, 6, 18, 24});
}

struct Named {
  std::string name;
  ProblemDataSet dataSet;
};

std::vector<Named> soundStructures() {
  std::vector<Named> all = {{"half-space", interactive::programdata::halfSpace()},
                            {"rigid base", interactive::programdata::rigidBase()},
                            {"dual tires", interactive::programdata::dualTiresTenPositions()},
                            {"top layer 6 in", thickTop(6)},
                            {"top layer 30 in", thickTop(30)}};
  for (const char* file : {"basemods.dat", "dualtire.dat", "fivelayr.dat", "halfspc.dat", "rigidff.dat", "rigidnf.dat"}) {
    int number = 0;
    for (const ProblemDataSet& d : testsupport::dataSetsOf(std::string(LAMSO5_EXAMPLES_FOLDER) + "/" + file))
      all.push_back({std::string(file) + " " + std::to_string(++number), d});
  }
  return all;
}

TEST(ResultCheck, IsSilentOnSoundStructuresWhoseSurfaceMeetsTheLoad) {
  auto work = std::make_unique<AnalysisWorkArea>();
  for (const Named& s : soundStructures()) {
    SCOPED_TRACE(s.name);
    ASSERT_EQ(runEngine(s.dataSet, *work), InputError::None);
    const double q = work->contactPressure;
    EXPECT_NEAR(work->surfaceCheck.verticalStress, -q, 1e-4 * q);
    EXPECT_NEAR(work->surfaceCheck.shearStress, 0, 1e-4 * q);
    EXPECT_FALSE(resultsInDoubt(*work));
  }
}

TEST(ResultCheck, RaisesDoubtsOnStructuresTheSolutionCannotCarry) {
  ProblemDataSet softSubgrade = dualTires();
  softSubgrade.modulus[2] = 1e-30f;
  ProblemDataSet tinyLoad = dualTires();
  tinyLoad.totalLoad = 0;
  tinyLoad.loadRadius = 1e-5f;
  const struct {
    const char* name;
    ProblemDataSet dataSet;
    bool surfaceWrong;  // SZZ under the load is not -q
    bool allNaN;        // every depth holds values that are not numbers
  } cases[] = {
      {"top layer 200 in", thickTop(200), true, false},
      {"top layer 100 in", thickTop(100), true, false},
      {"subgrade modulus 1e-30 psi", softSubgrade, true, true},
      {"load radius 1e-5 in", tinyLoad, true, false},
  };
  auto work = std::make_unique<AnalysisWorkArea>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(runEngine(c.dataSet, *work), InputError::None);
    EXPECT_TRUE(resultsInDoubt(*work));
    for (int d = 0; d < work->depthCount; ++d) {
      const ResultDoubts doubts = resultDoubts(*work, d);
      EXPECT_EQ(doubts.surfaceStress, c.surfaceWrong) << "depth " << d;
      if (c.allNaN) {
        EXPECT_TRUE(doubts.notFinite) << "depth " << d;
      }
    }
  }
  // The reported value under the load centre is the one the check found.
  ASSERT_EQ(runEngine(thickTop(200), *work), InputError::None);
  EXPECT_EQ(work->depthResults[0].values[0][NormalStresses][2], work->surfaceCheck.verticalStress);
  EXPECT_LT(work->surfaceCheck.verticalStress, -2 * 80.0f);
}

TEST(ResultCheck, FindsTheFaultWithNoPositionUnderALoadAndChangesNoResult) {
  // Far from the load only: the check then solves for the load radius on
  // its own, and the far position must come out as in a run that also
  // holds the load axis.
  for (float top : {6.0f, 200.0f}) {
    SCOPED_TRACE(top);
    ProblemDataSet farOnly = thickTop(top), both = thickTop(top);
    farOnly.pointCount = 1;
    farOnly.pointX[0] = 50;
    both.pointX[1] = 50;
    auto far = analyse(farOnly);
    auto withAxis = analyse(both);
    EXPECT_EQ(resultsInDoubt(*far), top > 100);
    EXPECT_EQ(far->surfaceCheck.verticalStress, withAxis->surfaceCheck.verticalStress);
    for (int d = 0; d < far->depthCount; ++d)
      EXPECT_EQ(far->depthResults[d].values[0], withAxis->depthResults[d].values[1]) << "depth " << d;
  }
}

}  // namespace
}  // namespace lamso5::classic
