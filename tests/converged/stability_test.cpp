// Structures that defeat an unscaled formulation: a 200 in top layer, a
// 0.01 in one, 20 layers, modulus ratios of 1e5 either way, incompressible
// layers. The surface condition and the interface conditions must still
// hold, with every value finite.
#include <gtest/gtest.h>

#include <gmock/gmock.h>

#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>

#include "converged_test_support.h"

namespace lamso5::converged {
namespace {

using namespace testing;

// Loads the surface at (0, 0) with q on radius a; asks for the surface on
// and off the load and both sides of every interface on and off the axis.
Results analyzeConditions(const Structure& s, double q, double a, std::vector<double>& interfaceDepths) {
  Problem p;
  p.structure = s;
  p.loads = {{0, 0, q, a}};
  p.points = {{0, 0, 0}, {0.5 * a, 0, 0}, {3 * a, 0, 0}};
  interfaceDepths.clear();
  double depth = 0;
  for (std::size_t i = 0; i + 1 < s.layers.size(); ++i) {
    depth += s.layers[i].thickness;
    interfaceDepths.push_back(depth);
    for (double x : {0.0, 1.5 * a}) {
      p.points.push_back({x, 0, depth, InterfaceSide::Upper});
      p.points.push_back({x, 0, depth, InterfaceSide::Lower});
    }
  }
  return analyze(p);
}

void expectConditionsHold(const Structure& s, double q, double a) {
  std::vector<double> depths;
  const Results r = analyzeConditions(s, q, a, depths);
  for (const PointResult& p : r.points)
    for (double v : p.values) ASSERT_TRUE(std::isfinite(v));
  const double w = largestDisplacement(r);
  EXPECT_NEAR(r.points[0].values[SZZ], -q, 1e-6 * q);
  EXPECT_NEAR(r.points[1].values[SZZ], -q, 1e-6 * q);
  EXPECT_NEAR(r.points[2].values[SZZ], 0, 1e-6 * q);
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(r.points[i].values[SXZ], 0, 1e-6 * q);
  for (std::size_t k = 3; k < r.points.size(); k += 2) {
    SCOPED_TRACE(::testing::Message() << "interface point " << (k - 3) / 2);
    const auto& up = r.points[k].values;
    const auto& down = r.points[k + 1].values;
    for (int c : {SZZ, SXZ}) EXPECT_NEAR(up[c], down[c], 1e-6 * q) << c;
    for (int c : {UX, UZ}) EXPECT_NEAR(up[c], down[c], 1e-6 * w) << c;
  }
}

TEST(Stability, AThickTopLayerCarriesThePressureAtTheSurface) {
  const Structure s = layers({{200, 400000, 0.35}, {12, 30000, 0.40}, {0, 7500, 0.45}});
  const double q = 80, a = std::sqrt(4500 / (std::acos(-1.0) * q));
  expectConditionsHold(s, q, a);
}

TEST(Stability, VeryThinAndVeryThickLayers) {
  expectConditionsHold(layers({{0.01, 400000, 0.35}, {1000, 30000, 0.4}, {0, 7500, 0.45}}), 100, 6);
  expectConditionsHold(layers({{6, 400000, 0.35}, {0.01, 30000, 0.4}, {0, 7500, 0.45}}), 100, 6);
}

TEST(Stability, TwentyLayers) {
  std::vector<Layer> list;
  for (int i = 0; i < 20; ++i) list.push_back({0.5 + 0.25 * i, i % 2 ? 50000.0 : 300000.0 / (1 + i), 0.25 + 0.012 * i});
  list.back().thickness = 0;
  expectConditionsHold(layers(list), 100, 6);
  list.back().thickness = 5;
  expectConditionsHold(layers(list, Bottom::RigidFullFriction), 100, 6);
}

TEST(Stability, ModulusRatiosOfOneHundredThousandBothWays) {
  expectConditionsHold(layers({{5, 1e9, 0.3}, {0, 1e4, 0.4}}), 100, 6);
  expectConditionsHold(layers({{5, 1e4, 0.3}, {0, 1e9, 0.4}}), 100, 6);
  expectConditionsHold(layers({{5, 1e4, 0.3}, {10, 1e9, 0.3}, {0, 1e4, 0.4}}), 100, 6);
}

TEST(Stability, IncompressibleLayers) {
  expectConditionsHold(layers({{5, 400000, 0.5}, {10, 30000, 0.35}, {0, 7500, 0.5}}), 100, 6);
  expectConditionsHold(layers({{5, 400000, 0.35}, {10, 30000, 0.5}}, Bottom::RigidFullFriction), 100, 6);
  expectConditionsHold(layers({{5, 400000, 0.35}, {10, 30000, 0.5}}, Bottom::RigidNoFriction), 100, 6);
}

// The grid grows with the farthest distance: a point a trillion load
// radii away would need more table memory than any machine has, and is
// refused before anything is allocated; a basin sensor too.
TEST(Stability, PointsTooFarForTheTablesAreRefusedBeforeTheyExhaustMemory) {
  Problem p;
  p.structure = layers({{150, 3000, 0.30}, {0, 40, 0.40}});
  p.loads = {{0, 0, 0.7, 150}};
  p.points = {{0, 0, 0}, {1.5e14, 0, 0}};
  const auto refusal = ::testing::ThrowsMessage<std::invalid_argument>(::testing::HasSubstr("too far from the loads"));
  EXPECT_THAT([&] { analyze(p); }, refusal);
  EXPECT_THAT([&] { surfaceDeflections(p.structure, p.loads[0], {0, 1.5e14}); }, refusal);
  // A kilometre away is still analysed.
  p.points = {{0, 0, 0}, {1e6, 0, 0}};
  EXPECT_EQ(analyze(p).points.size(), 2u);
}

// Each analysis holds at most 256 MB whatever the distance: a 100 mm layer
// under a 1 mm load with a point 1e9 away, or a load of radius 1e9, would
// need gigabytes and is refused at once with the point (or the load) and
// the distance named; 1e7 away is still analysed.
TEST(Stability, AProblemBeyondTheMemoryBudgetIsRefusedNamingThePointOrTheLoad) {
  struct Case {
    const char* name;
    Load load;
    double x;             // the second point's distance from the load
    const char* because;  // nullptr: analysed
  };
  const Case cases[] = {
      {"a point 1e7 away", {0, 0, 0.7, 1}, 1e7, nullptr},
      {"a point 1e9 away", {0, 0, 0.7, 1}, 1e9, "point 2 is 1e+09 from load 1 (1e+09 load radii)"},
      {"a point 5e9 away", {0, 0, 0.7, 1}, 5e9, "point 2 is 5e+09 from load 1"},
      {"a load of radius 1e9", {0, 0, 0.7, 1e9}, 0, "load 1 has a radius of 1e+09, 1e+07 times the top layer's"},
  };
  const Structure structure = layers({{100, 3000, 0.35}, {0, 60, 0.40}});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Problem p;
    p.structure = structure;
    p.loads = {c.load};
    p.points = {{0, 0, 0}, {c.x, 0, 0}};
    if (!c.because) {
      EXPECT_EQ(analyze(p).points.size(), 2u);
      continue;
    }
    EXPECT_THAT([&] { analyze(p); }, ::testing::ThrowsMessage<std::invalid_argument>(::testing::AllOf(
                                         ::testing::HasSubstr(c.because),
                                         ::testing::HasSubstr("more than the 256 MB of memory an analysis may take"))));
  }
  // Of several points at the farthest distance the first is named: point
  // 2, before point 3 on the other side and point 4 at its place.
  Problem shared;
  shared.structure = structure;
  shared.loads = {{0, 0, 0.7, 1}};
  shared.points = {{0, 0, 0}, {1e9, 0, 50}, {-1e9, 0, 0}, {1e9, 0, 0}};
  EXPECT_THAT([&] { analyze(shared); }, ::testing::ThrowsMessage<std::invalid_argument>(
                                            ::testing::HasSubstr("point 2 is 1e+09 from load 1")));
  // A basin names its sensor.
  EXPECT_THAT([&] { surfaceDeflections(structure, {0, 0, 0.7, 1}, {0, 300, 1e9}); },
              ::testing::ThrowsMessage<std::invalid_argument>(::testing::HasSubstr("sensor 3 lies 1e+09 from the load")));
}

// Beyond what double precision can solve the engine refuses, and says why,
// instead of reporting numbers that have lost their digits or are not
// numbers at all; short of it, it still solves.
TEST(Stability, StructuresBeyondDoublePrecisionAreRefusedWithTheReason) {
  struct Case {
    const char* name;
    Structure structure;
    const char* because;  // nullptr: analysed, every value finite
  };
  const Case cases[] = {
      {"stiff over soft at 1e10", layers({{100, 6e11, 0.35}, {0, 60, 0.40}}), nullptr},
      {"soft over stiff at 1e17", layers({{100, 60, 0.35}, {0, 6e18, 0.40}}), nullptr},
      {"stiff over soft at 1e18", layers({{100, 6e19, 0.35}, {0, 60, 0.40}}),
       "layer 1 is 1e+18 times as stiff as layer 2 below it"},
      {"through a stiffer middle layer", layers({{100, 6e13, 0.35}, {200, 6e5, 0.35}, {0, 60, 0.40}}),
       "layer 1 is 1e+12 times as stiff as layer 3 below it"},
      {"modulus 1e307", layers({{100, 1e307, 0.35}, {0, 60, 0.40}}), "times as stiff as layer 2"},
      {"a thick stiff layer", layers({{1e300, 6e9, 0.35}, {0, 60, 0.40}}), "too thick and too stiff"},
      {"a top layer 1e-300 thick", layers({{1e-300, 3000, 0.35}, {0, 60, 0.40}}), "the top layer is too thin"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Problem p;
    p.structure = c.structure;
    p.loads = {{0, 0, 0.7, 150}};
    p.points = {{0, 0, 0}, {300, 0, 50}};
    const std::optional<std::string> refused = checkProblem(p);
    if (!c.because) {
      ASSERT_FALSE(refused) << *refused;
      for (const PointResult& r : analyze(p).points)
        for (double v : r.values) EXPECT_TRUE(std::isfinite(v));
      continue;
    }
    const std::string why = refused ? *refused : [&] {
      try {
        analyze(p);
      } catch (const std::invalid_argument& e) {
        return std::string(e.what());
      }
      return std::string("analysed");
    }();
    EXPECT_NE(why.find(c.because), std::string::npos) << why;
  }
}

}  // namespace
}  // namespace lamso5::converged
