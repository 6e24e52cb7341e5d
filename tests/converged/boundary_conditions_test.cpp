// The conditions the solution must meet, checked at points on both sides of
// every interface, on the surface and on a rigid base, for each kind of
// interface and base.
#include <gtest/gtest.h>

#include "converged_test_support.h"

namespace lamso5::converged {
namespace {

using namespace testing;

// One load of pressure q and radius a sits at the origin in these tests; stress tolerances scale
// with q, and a separates loaded from unloaded surface points.
constexpr double q = 100, a = 6;

// Each x yields two consecutive points, Upper then Lower, so the results for xs[i] sit at 2 * i
// and 2 * i + 1. The tests index by this order.
Problem problemAt(Structure s, const std::vector<double>& xs, double z) {
  Problem p;
  p.structure = std::move(s);
  p.loads = {{0, 0, q, a}};
  for (double x : xs) {
    p.points.push_back({x, 0, z, InterfaceSide::Upper});
    p.points.push_back({x, 0, z, InterfaceSide::Lower});
  }
  return p;
}

// With a = 6 these cover the load axis, a point under the load, one just past its edge at 6.5, and
// two farther out.
const std::vector<double> offsets = {0, 3, 6.5, 12, 30};

struct InterfaceCase {
  const char* name;
  Interface joint;
};

TEST(BoundaryConditions, EachInterfaceKindHoldsOnBothSides) {
  const InterfaceCase cases[] = {{"bonded", {Bond::Bonded, 0}},
                                 {"frictionless", {Bond::Frictionless, 0}},
                                 {"spring", {Bond::Spring, 5000}}};
  for (const InterfaceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Structure s = layers({{5, 400000, 0.35}, {9, 40000, 0.4}, {0, 10000, 0.45}}, Bottom::SemiInfinite,
                               {c.joint, c.joint});
    // The interfaces lie at 5 and at 5 + 9 = 14, so each depth must match one exactly for the two
    // sides to land in different layers.
    for (double z : {5.0, 14.0}) {
      const Results r = analyze(problemAt(s, offsets, z));
      const double w = largestDisplacement(r);
      for (std::size_t i = 0; i < offsets.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << "z " << z << " x " << offsets[i]);
        const auto& up = r.points[2 * i].values;
        const auto& down = r.points[2 * i + 1].values;
        EXPECT_EQ(r.points[2 * i + 1].layer, r.points[2 * i].layer + 1);
        EXPECT_NEAR(up[SZZ], down[SZZ], 1e-6 * q);
        EXPECT_NEAR(up[UZ], down[UZ], 1e-6 * w);
        EXPECT_NEAR(up[SXZ], down[SXZ], 1e-6 * q);
        // Vertical stress, deflection and shear are continuous for each kind; only the condition
        // on horizontal movement differs.
        switch (c.joint.bond) {
          case Bond::Bonded:
            EXPECT_NEAR(up[UX], down[UX], 1e-6 * w);
            break;
          case Bond::Frictionless:
            EXPECT_NEAR(up[SXZ], 0, 1e-6 * q);
            break;
          case Bond::Spring:
            // The shear is proportional to the slip, taken as lower minus upper displacement;
            // swapping the two would flip the sign.
            EXPECT_NEAR(up[SXZ], c.joint.stiffness * (down[UX] - up[UX]), 1e-6 * q);
            break;
        }
      }
    }
  }
}

TEST(BoundaryConditions, ADepthOnAnInterfaceBelongsToTheSideAskedFor) {
  // 0.1 + 0.2 is not 0.3 in binary: the interface is still recognised.
  Problem p;
  p.structure = layers({{0.1, 400000, 0.35}, {0.2, 40000, 0.4}, {0, 10000, 0.45}});
  p.loads = {{0, 0, q, a}};
  // The third point lies 1e-7 below the interface and names no side, yet must fall in the lower
  // layer, which bounds how loosely a depth may match an interface.
  p.points = {{0, 0, 0.3, InterfaceSide::Upper}, {0, 0, 0.3, InterfaceSide::Lower}, {0, 0, 0.3000001}};
  const Results r = analyze(p);
  EXPECT_EQ(r.points[0].layer, 1);
  EXPECT_EQ(r.points[1].layer, 2);
  EXPECT_EQ(r.points[2].layer, 2);
  // Strains follow the layer's modulus, so they differ across the interface.
  EXPECT_NE(r.points[0].values[EXX], r.points[1].values[EXX]);
}

TEST(BoundaryConditions, TheSurfaceCarriesThePressureAndNoShear) {
  const Structure s = layers({{5, 400000, 0.35}, {9, 40000, 0.4}, {0, 10000, 0.45}});
  // 5.9 and 6.1 straddle the load edge at 6, where the pressure jumps; no point lies on the edge
  // itself.
  const std::vector<double> xs = {0, 2, 5.9, 6.1, 9, 40};
  const Results r = analyze(problemAt(s, xs, 0));
  for (std::size_t i = 0; i < xs.size(); ++i) {
    const auto& v = r.points[2 * i].values;
    EXPECT_NEAR(v[SZZ], xs[i] < a ? -q : 0, 1e-6 * q) << xs[i];
    EXPECT_NEAR(v[SXZ], 0, 1e-6 * q) << xs[i];
    EXPECT_NEAR(v[SYZ], 0, 1e-6 * q) << xs[i];
  }
}

TEST(BoundaryConditions, ARigidBaseHoldsTheBottom) {
  for (Bottom base : {Bottom::RigidFullFriction, Bottom::RigidNoFriction}) {
    SCOPED_TRACE(static_cast<int>(base));
    const Structure s = layers({{5, 400000, 0.35}, {15, 40000, 0.4}}, base);
    // The deflection under the load centre at the surface sets the scale, because the deflection
    // at the base is itself expected to vanish.
    const Results top = analyze(problemAt(s, {0}, 0));
    const double w = top.points[0].values[UZ];
    // The base lies at 5 + 15 = 20, the bottom of the last layer.
    const Results r = analyze(problemAt(s, offsets, 20));
    for (std::size_t i = 0; i < offsets.size(); ++i) {
      const auto& v = r.points[2 * i].values;
      EXPECT_NEAR(v[UZ], 0, 1e-6 * w) << offsets[i];
      if (base == Bottom::RigidFullFriction) {
        EXPECT_NEAR(v[UX], 0, 1e-6 * w) << offsets[i];
      } else {
        EXPECT_NEAR(v[SXZ], 0, 1e-6 * q) << offsets[i];
        // On the axis symmetry makes the horizontal displacement zero, so sliding shows only away
        // from it.
        if (offsets[i] > 0) {
          EXPECT_GT(std::fabs(v[UX]), 1e-4 * w) << "the base lets the layer slide";
        }
      }
    }
  }
}

}  // namespace
}  // namespace lamso5::converged
