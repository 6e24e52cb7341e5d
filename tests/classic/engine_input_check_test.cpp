// The input check: its eight errors and the order in which they are found,
// the completion of the load, and the depth and distance tables it derives.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

#include "classic/engine_test_data.h"

namespace lamso5::classic {
namespace {

using namespace testdata;

// Two layers on a semi-infinite subgrade, one load, one position, one
// depth: accepted as it stands.
ProblemDataSet validSet() {
  // A bottom thickness of 0 makes the last layer semi-infinite, so the blank interface code is
  // accepted. The standard load gives pressure and radius but leaves the total at 0, because the
  // check wants exactly two of the three. Tests that add a total or zero one of the others rely on
  // that.
  return makeDataSet({{200000, 0.3f, 6}, {30000, 0.4f, 0}}, "  ", standardLoad, {{0, 0}}, {{5, 0}}, {3});
}

// The same on a rigid base 20 inches down.
ProblemDataSet rigidSet(const char* interface) {
  // The base lies at 8 + 12 = 20 inches. The positive bottom thickness is what makes the base
  // rigid, and from then on the code must be "FF" or "NF".
  return makeDataSet({{200000, 0.3f, 8}, {30000, 0.4f, 12}}, interface, standardLoad, {{0, 0}}, {{5, 0}}, {3});
}

// Each call gets its own work area, so nothing derived for one case can reach the next. Tests that
// look at derived values call validateInput themselves and keep the work area.
InputError check(const ProblemDataSet& d) {
  auto work = std::make_unique<AnalysisWorkArea>();
  return validateInput(d, *work);
}

struct ErrorCase {
  const char* what;
  // Applied to a fresh copy of the valid set, so a case differs from accepted input only by what
  // it changes here.
  std::function<void(ProblemDataSet&)> change;
  InputError error;
};

// LayerData can come from two places in the order: the general layer check, which runs before the
// interface code, and the check of the bottom ratio at a rigid base, which runs after the depths.
// The order cases at the end of the table pin both places.
TEST(InputCheck, FindsTheFirstErrorInItsFixedOrder) {
  // Limits are tested from both sides, such as ratio 0.99 accepted and 0.991 refused. At a rigid
  // base only a narrow band around 0.75 is refused, as 0.748 and 0.752 pass: with full friction,
  // solving the zero displacements at the base divides by 3 - 4 nu, which vanishes at 0.75. The
  // repeated depths 5, 2, 5 are not neighbours as entered, so comparing adjacent input values
  // would miss them. Cases that set only the bottom thickness keep the blank code, which is itself
  // an error at a rigid base.
  const ErrorCase cases[] = {
      {"valid", [](ProblemDataSet&) {}, InputError::None},
      {"no layers", [](ProblemDataSet& d) { d.layerCount = 0; }, InputError::LayerCount},
      {"six layers", [](ProblemDataSet& d) { d.layerCount = 6; }, InputError::LayerCount},
      {"no loads", [](ProblemDataSet& d) { d.loadCount = 0; }, InputError::LoadCount},
      {"eleven loads", [](ProblemDataSet& d) { d.loadCount = 11; }, InputError::LoadCount},
      {"no positions", [](ProblemDataSet& d) { d.pointCount = 0; }, InputError::PointCount},
      {"eleven positions", [](ProblemDataSet& d) { d.pointCount = 11; }, InputError::PointCount},
      {"no depths", [](ProblemDataSet& d) { d.depthCount = 0; }, InputError::DepthCount},
      {"eleven depths", [](ProblemDataSet& d) { d.depthCount = 11; }, InputError::DepthCount},
      {"zero modulus", [](ProblemDataSet& d) { d.modulus[1] = 0; }, InputError::LayerData},
      {"zero Poisson's ratio", [](ProblemDataSet& d) { d.poissonRatio[0] = 0; }, InputError::LayerData},
      {"Poisson's ratio 0.991", [](ProblemDataSet& d) { d.poissonRatio[1] = 0.991f; }, InputError::LayerData},
      {"Poisson's ratio 0.99", [](ProblemDataSet& d) { d.poissonRatio[1] = 0.99f; }, InputError::None},
      {"upper layer without thickness", [](ProblemDataSet& d) { d.thickness[0] = 0; }, InputError::LayerData},
      {"negative bottom thickness", [](ProblemDataSet& d) { d.thickness[1] = -1; }, InputError::LayerData},
      {"rigid base, code F F", [](ProblemDataSet& d) { d.thickness[1] = 5; d.baseInterface.assign("F F"); }, InputError::BaseInterface},
      {"rigid base, blank code", [](ProblemDataSet& d) { d.thickness[1] = 5; d.baseInterface.assign("  "); }, InputError::BaseInterface},
      {"rigid base, code ff", [](ProblemDataSet& d) { d.thickness[1] = 5; d.baseInterface.assign("ff"); }, InputError::BaseInterface},
      {"rigid base, code NF", [](ProblemDataSet& d) { d.thickness[1] = 5; d.baseInterface.assign("NF"); }, InputError::None},
      {"semi-infinite, any code", [](ProblemDataSet& d) { d.baseInterface.assign("XX"); }, InputError::None},
      {"all three load values", [](ProblemDataSet& d) { d.totalLoad = 9000; }, InputError::Load},
      {"one load value", [](ProblemDataSet& d) { d.loadRadius = 0; }, InputError::Load},
      {"negative load", [](ProblemDataSet& d) { d.loadRadius = 0; d.totalLoad = -9000; }, InputError::Load},
      {"negative depth", [](ProblemDataSet& d) { d.depthZ[0] = -1; }, InputError::Depth},
      {"repeated depth", [](ProblemDataSet& d) { d.depthCount = 3; d.depthZ = {5, 2, 5}; }, InputError::Depth},
      {"rigid base, bottom ratio 0.75", [](ProblemDataSet& d) { d.thickness[1] = 5; d.baseInterface.assign("FF"); d.poissonRatio[1] = 0.75f; }, InputError::LayerData},
      {"rigid base, bottom ratio 0.748", [](ProblemDataSet& d) { d.thickness[1] = 5; d.baseInterface.assign("FF"); d.poissonRatio[1] = 0.748f; }, InputError::None},
      {"rigid base, bottom ratio 0.752", [](ProblemDataSet& d) { d.thickness[1] = 5; d.baseInterface.assign("FF"); d.poissonRatio[1] = 0.752f; }, InputError::None},
      {"semi-infinite, bottom ratio 0.75", [](ProblemDataSet& d) { d.poissonRatio[1] = 0.75f; }, InputError::None},
      // Order: each pair holds two errors, the first in checking order wins.
      {"layers before loads", [](ProblemDataSet& d) { d.layerCount = 0; d.loadCount = 0; }, InputError::LayerCount},
      {"loads before positions", [](ProblemDataSet& d) { d.loadCount = 11; d.pointCount = 0; }, InputError::LoadCount},
      {"positions before depths", [](ProblemDataSet& d) { d.pointCount = 0; d.depthCount = 0; }, InputError::PointCount},
      {"depth count before layer data", [](ProblemDataSet& d) { d.depthCount = 0; d.modulus[0] = 0; }, InputError::DepthCount},
      {"layer data before interface code", [](ProblemDataSet& d) { d.thickness[1] = 5; d.poissonRatio[1] = 0; }, InputError::LayerData},
      {"interface code before load", [](ProblemDataSet& d) { d.thickness[1] = 5; d.totalLoad = 1; }, InputError::BaseInterface},
      {"load before depths", [](ProblemDataSet& d) { d.totalLoad = 1; d.depthZ[0] = -1; }, InputError::Load},
      {"depths before the ratio at a rigid base", [](ProblemDataSet& d) { d.thickness[1] = 5; d.baseInterface.assign("NF"); d.poissonRatio[1] = 0.75f; d.depthZ[0] = -2; }, InputError::Depth},
  };
  for (const ErrorCase& c : cases) {
    ProblemDataSet d = validSet();
    c.change(d);
    // An expectation rather than an assertion, so one failing row does not hide the rows after it.
    EXPECT_EQ(check(d), c.error) << c.what;
  }
}

TEST(InputCheck, NamesEachErrorByItsMessage) {
  const std::pair<InputError, const char*> messages[] = {
      {InputError::LayerCount, "NUMBER OF ELASTIC LAYERS OUTSIDE LIMIT OF 1 - 5"},
      {InputError::PointCount, "NUMBER OF XY VALUES OUTSIDE LIMIT OF 1 - 10"},
      {InputError::DepthCount, "NUMBER OF Z VALUES OUTSIDE LIMIT OF 1 - 10"},
      {InputError::Load, "LOAD IMPROPERLY DESCRIBED"},
      {InputError::LayerData, "ELASTIC LAYER DATA IMPROPER"},
      {InputError::Depth, "Z VALUE IMPROPER"},
      {InputError::LoadCount, "NUMBER OF LOADS OUTSIDE LIMIT OF 1 - 10"},
      {InputError::BaseInterface, "RIGID BASE INTERFACE IMPROPERLY DEFINED"}};
  for (const auto& [error, message] : messages) EXPECT_EQ(inputErrorMessage(error), message);
  // No error has an empty message, so a caller can tell the two apart by the text alone.
  EXPECT_TRUE(inputErrorMessage(InputError::None).empty());
}

TEST(InputCheck, CompletesTheLoadDescription) {
  // One work area serves all four sets, so each call must overwrite what the last one derived. A
  // radius of 5.984 left from the first set would give the second a pressure of 80 instead of
  // 79.58.
  auto work = std::make_unique<AnalysisWorkArea>();
  ProblemDataSet radiusMissing = validSet();
  radiusMissing.totalLoad = 9000;
  radiusMissing.contactPressure = 80;
  radiusMissing.loadRadius = 0;
  ASSERT_EQ(validateInput(radiusMissing, *work), InputError::None);
  // The radius follows from load = pressure * pi * radius squared: 9000 / (80 pi) = 35.81, whose
  // root is 5.98413.
  EXPECT_NEAR(work->loadRadius, 5.98413, 1e-4);
  EXPECT_EQ(radiusMissing.loadRadius, 0.0f) << "a derived radius stays in the work area";
  // The scale must use the completed values; the radius as entered is 0 and would make it 0.
  EXPECT_FLOAT_EQ(work->loadScale, work->loadRadius * 80);

  ProblemDataSet pressureMissing = validSet();
  pressureMissing.totalLoad = 9000;
  pressureMissing.contactPressure = 0;
  ASSERT_EQ(validateInput(pressureMissing, *work), InputError::None);
  // The standard radius of 6 stays in force: 9000 / (36 pi) = 79.5775.
  EXPECT_NEAR(work->contactPressure, 79.5775, 1e-3);
  EXPECT_EQ(pressureMissing.contactPressure, 0.0f);

  ProblemDataSet loadMissing = validSet();
  loadMissing.contactPressure = 80;
  ASSERT_EQ(validateInput(loadMissing, *work), InputError::None);
  // 80 * 36 pi = 9047.79.
  EXPECT_NEAR(work->totalLoad, 9047.79, 0.01);
  EXPECT_EQ(loadMissing.totalLoad, 0.0f) << "a derived total load stays in the work area";

  ProblemDataSet laterError = validSet();
  laterError.depthZ[0] = -1;
  EXPECT_EQ(validateInput(laterError, *work), InputError::Depth);
  // 100 * 36 pi = 11309.7 from the standard load. A refused set therefore still leaves its
  // completed load in the work area.
  EXPECT_NEAR(work->totalLoad, 11309.7, 0.1) << "the load is derived before the depths are checked";
}

// Depths below a rigid base are dropped without an error, and the depth count shrinks with them.
// On a semi-infinite bottom nothing is dropped.
TEST(InputCheck, SortsTheDepthsAndTrimsThemAtARigidBase) {
  struct Case {
    const char* interface;  // blank: semi-infinite
    std::vector<float> depths;
    std::vector<float> expected;
  };
  // The base is at 20. A depth of 20.00005 is kept, and with its own value rather than moved to
  // 20, while 20.001 is dropped, so the tolerance lies between those two excesses.
  const Case cases[] = {
      {"  ", {10, 0, 5}, {0, 5, 10}},
      {"FF", {5, 25, 30}, {5}},
      {"NF", {30, 20.00005f, 5}, {5, 20.00005f}},
      {"FF", {20.001f, 3}, {3}},
  };
  for (const Case& c : cases) {
    ProblemDataSet d = c.interface[0] == ' ' ? validSet() : rigidSet(c.interface);
    d.depthCount = static_cast<int>(c.depths.size());
    for (std::size_t i = 0; i < c.depths.size(); ++i) d.depthZ[i] = c.depths[i];
    auto work = std::make_unique<AnalysisWorkArea>();
    ASSERT_EQ(validateInput(d, *work), InputError::None);
    // Must stop the test on a mismatch, since the loop below reads as many depths as expected and
    // would compare entries beyond the valid count.
    ASSERT_EQ(work->depthCount, static_cast<int>(c.expected.size()));
    for (std::size_t i = 0; i < c.expected.size(); ++i) EXPECT_EQ(work->depthZ[i], c.expected[i]);
  }
}

// Three layers, the last semi-infinite, so only the upper two have a thickness and a bottom depth:
// 2, then 2 + 3 = 5. The image count of 4 is two to the power of the finite layers, here and for
// the rigid set below.
TEST(InputCheck, DerivesLayerDepthsAndImageSums) {
  auto work = std::make_unique<AnalysisWorkArea>();
  ProblemDataSet d = makeDataSet({{1e5f, 0.3f, 2}, {5e4f, 0.3f, 3}, {1e4f, 0.3f, 0}}, "  ", standardLoad, {{0, 0}},
                                 {{0, 0}}, {1});
  ASSERT_EQ(validateInput(d, *work), InputError::None);
  EXPECT_EQ(work->layerCase, solver::LayerCase::ThreeToFiveLayers);
  EXPECT_EQ(work->bottom, solver::StructureBottom::SemiInfinite);
  EXPECT_EQ(work->finiteLayerCount, 2);
  EXPECT_EQ(work->interfaceCount, 2);
  EXPECT_EQ(work->bottomDepth[0], 2.0f);
  EXPECT_EQ(work->bottomDepth[1], 5.0f);
  EXPECT_EQ(work->imageCount, 4);
  // Sums of the doubled thicknesses, the bottom layer as the lowest digit.
  const float sums[] = {0, 0, 6, 6, 4, 4, 10, 10};
  // Index 6 is binary 110: top layer 2 * 2 = 4 plus middle layer 2 * 3 = 6 gives 10. The bottom
  // layer has thickness 0, so each odd index repeats the sum before it.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(work->imageSum[i], sums[i]) << i;

  ProblemDataSet rigid = rigidSet("FF");
  ASSERT_EQ(validateInput(rigid, *work), InputError::None);
  // The layer case counts all layers, whether or not the bottom one is finite. This set has as
  // many finite layers as the three-layer one above, yet a different case.
  EXPECT_EQ(work->layerCase, solver::LayerCase::TwoLayers);
  EXPECT_EQ(work->bottom, solver::StructureBottom::RigidFullFriction);
  EXPECT_EQ(work->bottomDepth[1], 20.0f);
  EXPECT_EQ(work->imageCount, 4);
}

TEST(InputCheck, NamesTheBottomOfTheStructure) {
  const std::pair<ProblemDataSet, solver::StructureBottom> cases[] = {
      {validSet(), solver::StructureBottom::SemiInfinite},
      {rigidSet("FF"), solver::StructureBottom::RigidFullFriction},
      {rigidSet("NF"), solver::StructureBottom::RigidNoFriction},
  };
  for (const auto& [dataSet, bottom] : cases) {
    auto work = std::make_unique<AnalysisWorkArea>();
    ASSERT_EQ(validateInput(dataSet, *work), InputError::None);
    EXPECT_EQ(work->bottom, bottom) << dataSet.baseInterface.view();
    // A bottom layer on a rigid base has a thickness and counts as finite; a semi-infinite one
    // does not.
    EXPECT_EQ(work->finiteLayerCount, solver::hasRigidBase(bottom) ? 2 : 1);
  }
}

// Distances closer than the tolerance share one table entry, and every pair of position and load
// keeps the index of its entry. A merged distance takes the value already in the table, not a
// mean: 10 and 10.01 leave 10.
TEST(InputCheck, MergesDistancesWithinTwoHundredths) {
  struct Case {
    std::vector<Position> loads, points;
    std::vector<float> distances;
    // One entry per pair, at position * number of loads + load. In the last case index 2 is the
    // second position with the first load, at distance 4.015, and it points to entry 0.
    std::vector<int> pairIndex;
  };
  // The third case shows that a tiny distance is kept as it is and not rounded to the axis.
  const Case cases[] = {
      {{{0, 0}}, {{10, 0}, {10.01f, 0}}, {10}, {0, 0}},
      {{{0, 0}}, {{10, 0}, {10.03f, 0}}, {10, 10.03f}, {0, 1}},
      {{{0, 0}}, {{0.0005f, 0}, {3, 4}}, {0.0005f, 5}, {0, 1}},
      // Pairs in position-major order (4, 8, 4.015, 12.654); 4.015 merges into 4.
      {{{0, 0}, {12, 0}}, {{4, 0}, {0, 4.015f}}, {4, 8, 12.65386f}, {0, 1, 0, 2}},
  };
  for (const Case& c : cases) {
    ProblemDataSet d = validSet();
    // The counts must follow the lists, as the valid set starts with one load and one position and
    // further entries would be ignored.
    d.loadCount = static_cast<int>(c.loads.size());
    d.pointCount = static_cast<int>(c.points.size());
    for (std::size_t i = 0; i < c.loads.size(); ++i) d.loadX[i] = c.loads[i].x, d.loadY[i] = c.loads[i].y;
    for (std::size_t i = 0; i < c.points.size(); ++i) d.pointX[i] = c.points[i].x, d.pointY[i] = c.points[i].y;
    auto work = std::make_unique<AnalysisWorkArea>();
    ASSERT_EQ(validateInput(d, *work), InputError::None);
    ASSERT_EQ(work->radiusCount, static_cast<int>(c.distances.size()));
    for (std::size_t i = 0; i < c.distances.size(); ++i) EXPECT_FLOAT_EQ(work->radius[i], c.distances[i]);
    for (std::size_t i = 0; i < c.pairIndex.size(); ++i) EXPECT_EQ(work->pairRadius[i], c.pairIndex[i]);
  }
}

// The load is at the origin and the position has y = 0, so its x is the distance. The scale length
// is the larger of the load radius, 6, and the first distance.
TEST(InputCheck, StartsAtTheSmallestDistance) {
  auto work = std::make_unique<AnalysisWorkArea>();
  ProblemDataSet onAxis = validSet();
  onAxis.pointX[0] = 0;
  ASSERT_EQ(validateInput(onAxis, *work), InputError::None);
  EXPECT_EQ(work->radius[0], 0.0f);
  EXPECT_EQ(work->currentRadius, 0.0f);
  EXPECT_EQ(work->distanceKind, solver::DistanceKind::OnAxis);
  // At distance 0 the load radius sets the scale, which keeps it from being 0; the abscissae are
  // divided by it.
  EXPECT_EQ(work->scaleLength, 6.0f);

  ProblemDataSet far = validSet();
  far.pointX[0] = 15;
  ASSERT_EQ(validateInput(far, *work), InputError::None);
  EXPECT_EQ(work->currentRadius, 15.0f);
  EXPECT_EQ(work->distanceKind, solver::DistanceKind::OffAxis);
  EXPECT_EQ(work->scaleLength, 15.0f) << "a first distance beyond the load radius sets the scale";
}

}  // namespace
}  // namespace lamso5::classic
