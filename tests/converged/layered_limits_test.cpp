// Layered structures against the limits they must reach: identical layers
// behave as one, a very stiff subgrade as a rigid base, a spring interface
// as bonded or frictionless at the ends of its stiffness.
#include <gtest/gtest.h>

#include "converged_test_support.h"

namespace lamso5::converged {
namespace {

using namespace testing;

// Two unequal, separate loads leave the fields without symmetry about the axis of either. The
// larger pressure, 100, is the factor that appears in the tolerances of the tests below.
Problem withPoints(Structure s, std::vector<Point> points) {
  Problem p;
  p.structure = std::move(s);
  p.loads = {{0, 0, 100, 6}, {13.5, 0, 80, 5}};
  p.points = std::move(points);
  return p;
}

TEST(LayeredLimits, IdenticalLayersBehaveAsOne) {
  const std::vector<Point> points = pointGrid({0, 4, 6, 11, 30}, {0, 2, 5, 9, 25});
  for (Bottom bottom : {Bottom::SemiInfinite, Bottom::RigidFullFriction}) {
    SCOPED_TRACE(static_cast<int>(bottom));
    // On a rigid base the total thickness matters: 2 + 3 + 4 + 51 must equal the single layer's
    // 60. On a half-space the last thickness is immaterial.
    const double last = bottom == Bottom::SemiInfinite ? 0 : 30;
    const Results one = analyze(withPoints(layers({{30 + last, 50000, 0.3}}, bottom), points));
    if (bottom == Bottom::SemiInfinite) {
      const Results one2 = analyze(withPoints(layers({{0, 50000, 0.3}}), points));
      // The bottom layer's stated thickness, 30 or 0, must not enter a half-space solution at all,
      // hence zero tolerances.
      expectSameFields(one, one2, 0, 0);
    }
    const Results four = analyze(withPoints(
        layers({{2, 50000, 0.3}, {3, 50000, 0.3}, {4, 50000, 0.3}, {21 + last, 50000, 0.3}}, bottom), points));
    expectSameFields(four, one, 2e-6 * 100, 2e-6);
  }
}

TEST(LayeredLimits, AVeryStiffSubgradeActsAsARigidBase) {
  const std::vector<Point> points = pointGrid({0, 5, 12, 40}, {0, 3, 8, 15});
  const std::vector<Layer> upper = {{4, 400000, 0.35}, {16, 20000, 0.4}};
  struct Case {
    Bottom base;
    Bond joint;
  };
  for (const Case c : {Case{Bottom::RigidFullFriction, Bond::Bonded}, Case{Bottom::RigidNoFriction, Bond::Frictionless}}) {
    SCOPED_TRACE(static_cast<int>(c.base));
    const Results rigid = analyze(withPoints(layers(upper, c.base), points));
    std::vector<Layer> stiff = upper;
    // The subgrade is ten million times stiffer than the layer above it. Its joint is the second
    // interface, bonded to imitate full friction and frictionless to imitate a smooth base.
    stiff.push_back({0, 20000 * 1e7, 0.4});
    const Results subgrade = analyze(withPoints(layers(stiff, Bottom::SemiInfinite, {{}, {c.joint, 0}}), points));
    expectSameFields(subgrade, rigid, 1e-5 * 100, 1e-5);
  }
}

TEST(LayeredLimits, ASpringInterfaceTendsToBondedAndToFrictionless) {
  const std::vector<Point> points = pointGrid({0, 5, 12, 40}, {0, 3, 6, 6.5, 12});
  const std::vector<Layer> list = {{6, 300000, 0.35}, {8, 30000, 0.4}, {0, 7500, 0.45}};
  auto with = [&](Interface joint) {
    return analyze(withPoints(layers(list, Bottom::SemiInfinite, {joint, {}}), points));
  };
  expectSameFields(with({Bond::Spring, 1e12}), with({Bond::Bonded, 0}), 1e-5 * 100, 1e-5);
  // A spring of zero stiffness carries no shear, which is exactly the frictionless condition and
  // not just a limit, so the bound is far tighter than for the stiff end.
  expectSameFields(with({Bond::Spring, 0}), with({Bond::Frictionless, 0}), 1e-9 * 100, 1e-9);
  // In between, the response lies between the two ends.
  const Results bonded = with({Bond::Bonded, 0}), soft = with({Bond::Spring, 2000}),
                loose = with({Bond::Frictionless, 0});
  // More slip at the interface means more deflection, so the spring's value must lie strictly
  // between the two ends.
  const double w = soft.points[0].values[UZ];
  EXPECT_GT(w, bonded.points[0].values[UZ]);
  EXPECT_LT(w, loose.points[0].values[UZ]);
}

}  // namespace
}  // namespace lamso5::converged
