// One layer under one circular load against the closed-form solutions of the
// elastic half-space: on the load axis at any depth, on the surface off the
// axis, and anywhere through the point-load solution integrated over the
// loaded circle.
#include <gtest/gtest.h>

#include <cmath>

#include "classic/engine_test_data.h"
#include "support/half_space_closed_forms.h"

namespace lamso5::classic {
namespace {

using namespace testdata;

constexpr double q = 100, a = 6, E = 30000;

// Uniform circular load on the axis, from the shared closed forms.
testsupport::AxisResponse onAxis(double z, double nu) { return testsupport::halfSpaceOnAxis({q, a, E, nu}, z); }

TEST(HalfSpace, FollowsTheClosedFormOnTheLoadAxis) {
  for (float nu : {0.35f, 0.5f, 0.2f}) {
    const float depths[] = {0, 3, 6, 12, 30};
    auto work = analyse(makeDataSet({{30000, nu, 0}}, "  ", standardLoad, {{0, 0}}, {{0, 0}},
                                    {0, 3, 6, 12, 30}));
    for (int d = 0; d < 5; ++d) {
      const testsupport::AxisResponse expect = onAxis(depths[d], nu);
      SCOPED_TRACE(testing::Message() << "nu " << nu << ", z " << depths[d]);
      EXPECT_NEAR(value(*work, d, 0, NormalStresses, 2), expect.vertical, 0.01);
      EXPECT_NEAR(value(*work, d, 0, NormalStresses, 0), expect.radial, 0.01);
      EXPECT_EQ(value(*work, d, 0, NormalStresses, 1), value(*work, d, 0, NormalStresses, 0));
      EXPECT_NEAR(value(*work, d, 0, Displacements, 2), expect.w, 2e-6);
      for (ResultGroup g : {ShearStresses, Displacements})
        for (int c = 0; c < 2; ++c) EXPECT_EQ(value(*work, d, 0, g, c), 0.0f);
    }
  }
}

TEST(HalfSpace, GivesTheQuotedSurfaceValuesOnTheAxis) {
  struct Case {
    float nu;
    float vertical, radial, displacement;  // to the printed digits
  };
  const Case cases[] = {{0.35f, -100.0f, -85.0f, 0.0351f}, {0.5f, -100.0f, -100.0f, 0.0300f}};
  for (const Case& c : cases) {
    auto work = analyse(makeDataSet({{30000, c.nu, 0}}, "  ", standardLoad, {{0, 0}}, {{0, 0}}, {0}));
    EXPECT_NEAR(value(*work, 0, 0, NormalStresses, 2), c.vertical, 0.005);
    EXPECT_NEAR(value(*work, 0, 0, NormalStresses, 0), c.radial, 0.005);
    EXPECT_NEAR(value(*work, 0, 0, NormalStresses, 1), c.radial, 0.005);
    EXPECT_NEAR(value(*work, 0, 0, Displacements, 2), c.displacement, 5e-6);
    EXPECT_EQ(value(*work, 0, 0, ShearStresses, 1), 0.0f);
    EXPECT_EQ(value(*work, 0, 0, Displacements, 0), 0.0f);
  }
}

// Surface of the half-space off the axis (Timoshenko and Goodier): vertical
// displacement through the complete elliptic integrals of modulus r/a or
// a/r, radial displacement and, outside the circle, the radial and
// tangential stresses of opposite sign. On the surface the transform
// integrand does not decay with depth, so cutting the integral at the last
// abscissa leaves errors of a few tenths of a psi and about 0.1 % of the
// displacement; the tolerances allow that and no more.
TEST(HalfSpace, FollowsTheClosedFormOnTheSurfaceOffTheAxis) {
  const double nu = 0.35;
  const float radii[] = {3, 12, 18};
  auto work = analyse(makeDataSet({{30000, 0.35f, 0}}, "  ", standardLoad, {{0, 0}},
                                  {{3, 0}, {12, 0}, {18, 0}}, {0}));
  for (int p = 0; p < 3; ++p) {
    const double r = radii[p];
    SCOPED_TRACE(testing::Message() << "r " << r);
    const testsupport::SurfaceResponse expect = testsupport::halfSpaceOnSurface({q, a, E, nu}, r);
    const double w = expect.w, u = expect.u, vertical = expect.vertical;
    const double radial = expect.radial, tangential = expect.hoop;
    EXPECT_NEAR(value(*work, 0, p, Displacements, 2), w, 2e-3 * w);
    EXPECT_NEAR(value(*work, 0, p, Displacements, 0), u, 2e-6);
    EXPECT_NEAR(value(*work, 0, p, NormalStresses, 2), vertical, 0.6);
    EXPECT_NEAR(value(*work, 0, p, ShearStresses, 1), 0.0, 1e-5) << "no shear on the surface";
    if (r > a) {
      EXPECT_NEAR(value(*work, 0, p, NormalStresses, 0), radial, 0.6);
      EXPECT_NEAR(value(*work, 0, p, NormalStresses, 1), tangential, 0.6);
    }
  }
}

TEST(HalfSpace, AgreesWithTheIntegratedPointLoadOffTheAxis) {
  const double nu = 0.35;
  const Position points[] = {{9, 0}, {3, 4}, {0, -12}};
  const float depths[] = {3, 8, 15};
  auto work = analyse(makeDataSet({{30000, 0.35f, 0}}, "  ", standardLoad, {{0, 0}},
                                  {{9, 0}, {3, 4}, {0, -12}}, {3, 8, 15}));
  for (int d = 0; d < 3; ++d) {
    for (int p = 0; p < 3; ++p) {
      SCOPED_TRACE(testing::Message() << "(" << points[p].x << ", " << points[p].y << ", " << depths[d] << ")");
      const testsupport::FieldResponse e =
          testsupport::integratedCircularLoad({q, a, E, nu}, points[p].x, points[p].y, depths[d]);
      const double stress[2][3] = {{e.sxx, e.syy, e.szz}, {e.sxy, e.sxz, e.syz}};
      for (int g = 0; g < 2; ++g)
        for (int c = 0; c < 3; ++c)
          EXPECT_NEAR(value(*work, d, p, ResultGroup(g), c), stress[g][c], 0.005) << "group " << g << " " << c;
      const double moved[3] = {e.ux, e.uy, e.uz};
      for (int c = 0; c < 3; ++c)
        EXPECT_NEAR(value(*work, d, p, Displacements, c), moved[c], 1e-7) << "displacement " << c;
    }
  }
}

}  // namespace
}  // namespace lamso5::classic
