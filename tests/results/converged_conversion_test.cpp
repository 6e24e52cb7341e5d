// The converged problem: the structure's bonds and base, every point at
// every depth, and depths at the top and bottom of a layer.
#include "results/converged_conversion.h"

#include <gtest/gtest.h>

#include "../problem/problem_text.h"
#include "converged/converged_engine.h"

namespace lamso5::results {
namespace {

using namespace lamso5::problem;

// 100 mm on 200 mm on a semi-infinite subgrade.
const std::string threeLayers = edited(twoLayers, R"({"modulus": 50, "poisson": 0.45})",
                                       R"({"thickness": 200, "modulus": 300, "poisson": 0.4},
    {"modulus": 50, "poisson": 0.45})");

// The first layer of threeLayers is still 150 thick; the inner edit here makes it 100, which puts
// the interfaces at 100 and at 100 + 200 = 300. The depths argument replaces the whole JSON array,
// so it must bring its own brackets.
std::string withDepths(std::string_view depths) {
  return edited(edited(threeLayers, R"("thickness": 150)", R"("thickness": 100)"), "[0, 150]", depths);
}

TEST(ConvergedConversionTest, DepthsAtTheTopAndBottomOfALayerTakeThatLayersSide) {
  struct Case {
    const char* depth;
    double z;
    converged::InterfaceSide side;
    int layer;
  };
  using converged::InterfaceSide;
  // Lower is expected only for the top of a layer that has another above it; the surface has none
  // and is Upper. The tolerance of 0.001 in is 0.0254 mm, so 100.025 is moved up to 100 and stays
  // in layer 1, while 100.026 keeps its own z and falls in layer 2.
  const Case cases[] = {
      {R"({"layer": 1, "at": "top"})", 0, InterfaceSide::Upper, 1},
      {R"({"layer": 1, "at": "bottom"})", 100, InterfaceSide::Upper, 1},
      {R"({"layer": 2, "at": "top"})", 100, InterfaceSide::Lower, 2},
      {R"({"layer": 2, "at": "bottom"})", 300, InterfaceSide::Upper, 2},
      {R"({"layer": 3, "at": "top"})", 300, InterfaceSide::Lower, 3},
      // A number at an interface, or up to 0.001 in below it, is in the
      // layer above, as in the classic engine.
      {"100", 100, InterfaceSide::Upper, 1},
      {"100.025", 100, InterfaceSide::Upper, 1},
      {"100.026", 100.026, InterfaceSide::Upper, 2},
      {"99.9", 99.9, InterfaceSide::Upper, 1},
      {"1000", 1000, InterfaceSide::Upper, 3},
  };
  for (const Case& c : cases) {
    // Each depth gets a problem of its own with a single point, so index 0 is the one to look at
    // in both points and origins.
    const ConvergedConversion converted = toConvergedProblem(readValid(withDepths("[" + std::string(c.depth) + "]")));
    ASSERT_EQ(converted.problem.points.size(), 1u) << c.depth;
    EXPECT_DOUBLE_EQ(converted.problem.points[0].z, c.z) << c.depth;
    EXPECT_EQ(converted.problem.points[0].side, c.side) << c.depth;
    EXPECT_EQ(converted.origins[0].layer, c.layer) << c.depth;
  }
}

// Both entries lie at z = 100 and differ only in their side, so neither may be dropped as a repeat
// of the other.
TEST(ConvergedConversionTest, TheSameInterfaceFromBothSidesIsTwoDepths) {
  const ProblemDescription description = readValid(withDepths(R"([{"layer": 1, "at": "bottom"}, {"layer": 2, "at": "top"}])"));
  EXPECT_EQ(toConvergedProblem(description).problem.points.size(), 2u);
  // A plain 100 already means the bottom of layer 1, so naming that bottom as well is a repeat,
  // and it is refused on reading, before any conversion. The path counts from one: depths[2] is
  // the second entry.
  const ReadResult same = readProblemFile(withDepths(R"([100, {"layer": 1, "at": "bottom"}])"), "same.json");
  ASSERT_TRUE(same.error);
  EXPECT_EQ(same.error->path, "depths[2]");
}

TEST(ConvergedConversionTest, RunsDepthByDepthOverEveryPoint) {
  const ProblemDescription description = readValid(edited(withDepths("[50, 0]"), R"("points": [{"x": 0, "y": 0}])",
                                            R"("grid": {"x": [0, 10, 20], "y": [0, 5]})"));
  const ConvergedConversion converted = toConvergedProblem(description);
  ASSERT_EQ(converted.problem.points.size(), 12u);
  ASSERT_EQ(converted.origins.size(), 12u);
  // The grid has 3 x 2 = 6 points and there are two depths, kept in the order given, 50 before 0.
  // Within a depth y runs fastest: i = 9 is depth 1, point 3, so x = 10 * (3 / 2) = 10 and y = 5 *
  // (3 % 2) = 5.
  for (std::size_t i = 0; i < 12; ++i) {
    const converged::Point& point = converted.problem.points[i];
    const EvaluationOrigin& origin = converted.origins[i];
    EXPECT_EQ(origin.depth, static_cast<int>(i / 6));
    EXPECT_EQ(origin.point, static_cast<int>(i % 6));
    EXPECT_EQ(point.z, i < 6 ? 50.0 : 0.0);
    EXPECT_EQ(point.x, 10.0 * (origin.point / 2));
    EXPECT_EQ(point.y, 5.0 * (origin.point % 2));
  }
}

TEST(ConvergedConversionTest, CarriesBondsBaseAndEachLoadsOwnPressureAndRadius) {
  // The last layer gets a thickness because it now rests on a rigid base instead of reaching down
  // without end.
  std::string text = edited(threeLayers, R"({"modulus": 50, "poisson": 0.45})", R"({"thickness": 500, "modulus": 50, "poisson": 0.45})");
  // Three layers have two interfaces, listed from the top down. The second load differs from the
  // first in x, pressure and radius, so a conversion that repeated the first load's values would
  // fail below.
  text = edited(text, R"("loads": [{"x": 0, "y": 0, "force": 40, "pressure": 0.7}])",
                R"("base": {"rigid": true, "friction": "none"},
  "interfaces": [{"bond": "slip", "stiffness": 2.5}, {"bond": "frictionless"}],
  "loads": [{"x": 0, "y": 0, "pressure": 0.7, "radius": 150}, {"x": 300, "y": 0, "pressure": 0.6, "radius": 100}])");
  const converged::Problem problem = toConvergedProblem(readValid(text)).problem;
  const converged::Structure& s = problem.structure;
  EXPECT_EQ(s.bottom, converged::Bottom::RigidNoFriction);
  EXPECT_EQ(s.layers[2].thickness, 500.0);
  ASSERT_EQ(s.interfaces.size(), 2u);
  EXPECT_EQ(s.interfaces[0].bond, converged::Bond::Spring);
  EXPECT_EQ(s.interfaces[0].stiffness, 2.5);
  EXPECT_EQ(s.interfaces[1].bond, converged::Bond::Frictionless);
  ASSERT_EQ(problem.loads.size(), 2u);
  EXPECT_EQ(problem.loads[1].x, 300.0);
  EXPECT_EQ(problem.loads[1].pressure, 0.6);
  EXPECT_EQ(problem.loads[1].radius, 100.0);
}

TEST(ConvergedConversionTest, ADepthAHairBelowTheRigidBaseIsTakenAtTheBase) {
  std::string text = edited(twoLayers, R"({"modulus": 50)", R"({"thickness": 300, "modulus": 50)");
  text = edited(text, R"("loads")", R"("base": {"rigid": true, "friction": "full"}, "loads")");
  // The base lies at 150 + 300 = 450, and 450.002 is within the 0.0254 mm tolerance. The point has
  // to be moved up to 450 exactly, as there is no layer below the base to hold it; checkProblem
  // then has nothing to object to.
  const ConvergedConversion converted = toConvergedProblem(readValid(edited(text, "[0, 150]", "[0, 450.002]")));
  EXPECT_EQ(converted.problem.points[1].z, 450.0);
  EXPECT_EQ(converged::checkProblem(converted.problem), std::nullopt);
}

}  // namespace
}  // namespace lamso5::results
