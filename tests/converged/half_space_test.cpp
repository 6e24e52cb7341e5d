// The half-space under one circular load against its closed forms: on the
// load axis at depths from 0.01 radius to 20 radii, on the surface inside
// and outside the loaded circle, and off the axis at depth against the
// point load integrated over the circle. The half-space is given as one
// layer (the engine then adds its own closed forms) and as identical layers
// (below the first, the transform integrals do the work).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "converged/converged_engine.h"
#include "converged/half_space_depth.h"
#include "converged/half_space_surface.h"
#include "converged_test_support.h"
#include "support/half_space_closed_forms.h"

namespace lamso5::converged {
namespace {

using namespace testing;
using testsupport::HalfSpaceLoad;

constexpr double q = 100, a = 6, E = 30000;
constexpr double tight = 1e-11;

struct Model {
  const char* name;
  std::vector<Layer> layers;
};

std::vector<Model> models(double nu) {
  return {{"one layer", {{0, E, nu}}}, {"identical layers", {{0.5, E, nu}, {2.5, E, nu}, {0, E, nu}}}};
}

Results analyzeHalfSpace(const Model& model, std::vector<Point> points, double tolerance = tight) {
  Problem p;
  p.structure.layers = model.layers;
  p.loads = {{0, 0, q, a}};
  p.points = std::move(points);
  return analyze(p, {tolerance});
}

TEST(HalfSpace, FollowsTheClosedFormOnTheLoadAxisAtEveryDepth) {
  const double depths[] = {0, 0.06, 0.5, 1, 3, 6, 12, 30, 120};
  for (double nu : {0.2, 0.35, 0.5}) {
    const HalfSpaceLoad load{q, a, E, nu};
    const double wScale = testsupport::halfSpaceOnAxis(load, 0).w;
    for (const Model& model : models(nu)) {
      // Exactly on the axis and 1e-5 radius off it, where the normal
      // stresses and the vertical displacement differ from the axis values
      // by some 1e-10.
      std::vector<Point> points;
      for (double z : depths) points.insert(points.end(), {{0, 0, z}, {0, 6e-5, z}});
      const Results r = analyzeHalfSpace(model, points);
      for (std::size_t i = 0; i < points.size(); ++i) {
        SCOPED_TRACE(::testing::Message() << model.name << ", nu " << nu << ", y " << points[i].y << ", z " << points[i].z);
        const auto expect = testsupport::halfSpaceOnAxis(load, points[i].z);
        const auto& v = r.points[i].values;
        EXPECT_NEAR(v[SZZ], expect.vertical, 1e-9 * q);
        EXPECT_NEAR(v[SXX], expect.radial, 1e-9 * q);
        EXPECT_NEAR(v[SYY], expect.radial, 1e-9 * q);
        EXPECT_NEAR(v[UZ], expect.w, 1e-9 * wScale);
        if (points[i].y == 0) {
          EXPECT_EQ(v[SYZ], 0);
          EXPECT_EQ(v[UY], 0);
        }
      }
    }
  }
}

TEST(HalfSpace, FollowsTheClosedFormOnTheSurfaceOffTheAxis) {
  const double radii[] = {0.5, 3, 5.99, 6.01, 9, 18, 60, 300};
  const double nu = 0.35;
  const HalfSpaceLoad load{q, a, E, nu};
  const double wScale = testsupport::halfSpaceOnAxis(load, 0).w;
  std::vector<Point> points;
  for (double x : radii) points.push_back({x, 0, 0});
  for (const Model& model : models(nu)) {
    const Results r = analyzeHalfSpace(model, points);
    for (std::size_t i = 0; i < points.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << model.name << ", r " << radii[i]);
      const auto expect = testsupport::halfSpaceOnSurface(load, radii[i]);
      const auto& v = r.points[i].values;
      EXPECT_NEAR(v[SZZ], expect.vertical, 1e-9 * q);
      EXPECT_NEAR(v[SXX], expect.radial, 1e-9 * q);
      EXPECT_NEAR(v[SYY], expect.hoop, 1e-9 * q);
      EXPECT_NEAR(v[SXZ], 0, 1e-9 * q);
      EXPECT_NEAR(v[UX], expect.u, 1e-9 * wScale);
      EXPECT_NEAR(v[UZ], expect.w, 1e-9 * wScale);
    }
  }
}

TEST(HalfSpace, AgreesWithTheIntegratedPointLoadOffTheAxisAtDepth) {
  const double nu = 0.35;
  const HalfSpaceLoad load{q, a, E, nu};
  const double wScale = testsupport::halfSpaceOnAxis(load, 0).w;
  const std::vector<Point> points = {{9, 0, 3}, {3, 4, 8}, {0, -12, 15}, {5, 5, 2.9}, {20, -7, 4}};
  // At the default tolerance the one layer's closed forms take coarser
  // panels and still hold 1e-9; the identical layers hold the tolerance.
  for (double tolerance : {tight, 1e-6})
    for (const Model& model : models(nu)) {
      const Results r = analyzeHalfSpace(model, points, tolerance);
      const double within = model.layers.size() == 1 ? 1e-9 : std::max(1e-9, tolerance);
      for (std::size_t i = 0; i < points.size(); ++i) {
        const Point& p = points[i];
        SCOPED_TRACE(::testing::Message() << model.name << " at " << tolerance << " (" << p.x << ", " << p.y << ", "
                                          << p.z << ")");
        const testsupport::FieldResponse e = testsupport::integratedCircularLoad(load, p.x, p.y, p.z);
        const auto& v = r.points[i].values;
        const double stress[] = {e.sxx, e.syy, e.szz, e.sxy, e.sxz, e.syz};
        for (int c = 0; c < 6; ++c) EXPECT_NEAR(v[SXX + c], stress[c], within * q) << "stress " << c;
        const double moved[] = {e.ux, e.uy, e.uz};
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(v[UX + c], moved[c], within * wScale) << "displacement " << c;
      }
    }
}

// A response per unit pressure against the integrated load's on the x axis:
// stresses within `within`, displacements within `within` x wScale.
void expectAgrees(const AxisymmetricResponse& h, const testsupport::FieldResponse& e, double within, double wScale) {
  EXPECT_NEAR(h.radial, e.sxx, within);
  EXPECT_NEAR(h.hoop, e.syy, within);
  EXPECT_NEAR(h.vertical, e.szz, within);
  EXPECT_NEAR(h.shear, e.sxz, within);
  EXPECT_NEAR(h.u, e.ux, within * wScale);
  EXPECT_NEAR(h.w, e.uz, within * wScale);
}

// The closed forms at depth on their own, per unit pressure, against the
// point load integrated over the circle: inside, under the edge, outside
// and far from the load, shallow and deep (the integrated load converges
// to rounding away from the loaded circle itself).
TEST(HalfSpace, ClosedFormsAtDepthAgreeWithTheIntegratedPointLoad) {
  const double nu = 0.35;
  const HalfSpaceLoad unit{1, a, E, nu};
  const double wScale = testsupport::halfSpaceOnAxis(unit, 0).w;
  const struct {
    double r, z;  // in load radii
  } points[] = {{0.3, 0.3}, {0.3, 10}, {1, 0.5}, {1, 2}, {2, 0.3}, {2, 10}, {5, 1}, {50, 0.3}, {50, 10}};
  for (const auto& p : points) {
    SCOPED_TRACE(::testing::Message() << "r " << p.r << " a, z " << p.z << " a");
    const AxisymmetricResponse h = halfSpaceAtDepth(p.r * a, p.z * a, a, E, nu);
    const testsupport::FieldResponse e = testsupport::integratedCircularLoad(unit, p.r * a, 0, p.z * a);
    expectAgrees(h, e, 1e-12, wScale);
  }
}

// Just off the axis the radial and hoop stresses hold to the integrated
// load as well: there the closed forms' tangential terms, of order r, are
// divided by r, which would cost the digits of r / a.
TEST(HalfSpace, ClosedFormsAtDepthHoldJustOffTheAxis) {
  const double nu = 0.35;
  const HalfSpaceLoad unit{1, a, E, nu};
  const double wScale = testsupport::halfSpaceOnAxis(unit, 0).w;
  for (double r : {2e-9, 1e-7, 1e-6, 1e-5, 3e-5, 1e-4})
    for (double z : {0.3, 1.0, 3.0, 10.0}) {
      SCOPED_TRACE(::testing::Message() << "r " << r << " a, z " << z << " a");
      const AxisymmetricResponse h = halfSpaceAtDepth(r * a, z * a, a, E, nu);
      const testsupport::FieldResponse e = testsupport::integratedCircularLoad(unit, r * a, 0, z * a);
      expectAgrees(h, e, 2e-11, wScale);
    }
}

// Below the surface the response is smooth across the load edge, where
// the closed forms switch branches (and an elliptic integral of the third
// kind becomes infinite), and tends to the surface's closed forms as the
// depth goes to zero off the edge.
TEST(HalfSpace, ClosedFormsAtDepthAreContinuousAtTheEdgeAndTendToTheSurface) {
  const double nu = 0.35;
  auto components = [](const AxisymmetricResponse& h) {
    return std::array<double, 6>{h.radial, h.hoop, h.vertical, h.shear, h.u * E / a, h.w * E / a};
  };
  for (double z : {1e-3 * a, 0.1 * a, 3 * a}) {
    const auto edge = components(halfSpaceAtDepth(a, z, a, E, nu));
    for (double side : {1 - 1e-9, 1 + 1e-9}) {
      const auto near = components(halfSpaceAtDepth(side * a, z, a, E, nu));
      for (int c = 0; c < 6; ++c)
        EXPECT_NEAR(near[c], edge[c], 1e-9 * a / z) << "z " << z << ", r " << side << " a, component " << c;
    }
  }
  for (double r : {0.5 * a, 2 * a, 20 * a}) {
    const auto shallow = components(halfSpaceAtDepth(r, 1e-10 * a, a, E, nu));
    const auto surface = components(halfSpaceSurface(r, a, E, nu));
    for (int c = 0; c < 6; ++c) EXPECT_NEAR(shallow[c], surface[c], 1e-9) << "r " << r << ", component " << c;
  }
}

// Just below the load edge the vertical stress tends to half the pressure,
// the shear stress to the pressure over pi (the step load's edge on a
// half-plane) and the deflection to 4 (1 - nu^2) q a / (pi E); the depths
// reach down to where the square of the distance to the edge cancels to
// rounding noise if it is formed as r^2 + a^2 - 2 a r cos t.
TEST(HalfSpace, TendsToTheEdgeLimitsJustBelowTheLoadEdge) {
  const double nu = 0.35;
  const double edgeDeflection = 4 * (1 - nu * nu) * q * a / (std::numbers::pi * E);
  for (const Model& model : models(nu)) {
    std::vector<Point> points;
    for (double z : {1e-12, 1e-9, 1e-7}) points.push_back({a, 0, z * a});
    const Results r = analyzeHalfSpace(model, points);
    for (std::size_t i = 0; i < points.size(); ++i) {
      SCOPED_TRACE(::testing::Message() << model.name << ", z " << points[i].z);
      const auto& v = r.points[i].values;
      EXPECT_NEAR(v[SZZ], -q / 2, 1e-5 * q);
      EXPECT_NEAR(v[SXZ], -q / std::numbers::pi, 1e-5 * q);
      EXPECT_NEAR(v[UZ], edgeDeflection, 1e-6 * edgeDeflection);
    }
  }
}

}  // namespace
}  // namespace lamso5::converged
