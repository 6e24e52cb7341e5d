// One layer under one circular load against the closed forms of the
// half-space: on the load axis at depths from 0.01 radius to 20 radii, and
// on the surface inside and outside the loaded circle.
#include <gtest/gtest.h>

#include <cmath>

#include "converged/converged_engine.h"
#include "support/half_space_closed_forms.h"

namespace lamso5::converged {
namespace {

using testsupport::HalfSpaceLoad;

enum Q { SXX, SYY, SZZ, SXY, SXZ, SYZ, PS1, PS2, PS3, PSS1, PSS2, PSS3, UX, UY, UZ };

Problem halfSpace(double nu, std::vector<Point> points) {
  Problem p;
  p.structure.layers = {{0, 30000, nu}};
  p.loads = {{0, 0, 100, 6}};
  p.points = std::move(points);
  return p;
}

constexpr double tight = 1e-11;

TEST(HalfSpace, FollowsTheClosedFormOnTheLoadAxisAtEveryDepth) {
  const double depths[] = {0, 0.06, 0.5, 3, 6, 12, 30, 120};
  for (double nu : {0.2, 0.35, 0.5}) {
    std::vector<Point> points;
    for (double z : depths) points.push_back({0, 0, z});
    const Results r = analyze(halfSpace(nu, points), {tight});
    const HalfSpaceLoad load{100, 6, 30000, nu};
    const double wScale = testsupport::halfSpaceOnAxis(load, 0).w;
    for (std::size_t i = 0; i < points.size(); ++i) {
      SCOPED_TRACE(testing::Message() << "nu " << nu << " z " << depths[i]);
      const auto expect = testsupport::halfSpaceOnAxis(load, depths[i]);
      const auto& v = r.points[i].values;
      EXPECT_NEAR(v[SZZ], expect.vertical, 1e-9 * 100);
      EXPECT_NEAR(v[SXX], expect.radial, 1e-9 * 100);
      EXPECT_NEAR(v[SYY], expect.radial, 1e-9 * 100);
      EXPECT_NEAR(v[UZ], expect.w, 1e-9 * wScale);
      EXPECT_EQ(v[SXZ], 0.0);
      EXPECT_EQ(v[UX], 0.0);
    }
  }
}

TEST(HalfSpace, FollowsTheClosedFormOnTheSurfaceOffTheAxis) {
  const double radii[] = {0.5, 3, 5.99, 6.01, 9, 18, 60, 300};
  const double nu = 0.35;
  std::vector<Point> points;
  for (double x : radii) points.push_back({x, 0, 0});
  const Results r = analyze(halfSpace(nu, points), {tight});
  const HalfSpaceLoad load{100, 6, 30000, nu};
  const double wScale = testsupport::halfSpaceOnAxis(load, 0).w;
  for (std::size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(testing::Message() << "r " << radii[i]);
    const auto expect = testsupport::halfSpaceOnSurface(load, radii[i]);
    const auto& v = r.points[i].values;
    EXPECT_NEAR(v[SZZ], expect.vertical, 1e-9 * 100);
    EXPECT_NEAR(v[SXX], expect.radial, 1e-9 * 100);
    EXPECT_NEAR(v[SYY], expect.hoop, 1e-9 * 100);
    EXPECT_NEAR(v[SXZ], 0, 1e-9 * 100);
    EXPECT_NEAR(v[UX], expect.u, 1e-9 * wScale);
    EXPECT_NEAR(v[UZ], expect.w, 1e-9 * wScale);
  }
}

}  // namespace
}  // namespace lamso5::converged
