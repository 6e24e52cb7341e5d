// The engine's error against the requested tolerance, from 1e-3 to 1e-10,
// measured against references made without its grid, its Bessel tables or
// its cut-offs: each surface response is integrated by adaptive
// Gauss-Kronrod between the Bessel product's half periods (the library's
// Bessel functions), with the top layer's half-space taken out of the
// kernel and added back from Love's closed forms (the library's elliptic
// integrals), so that what is left decays like e^(-2 m h1). The layer
// solution is shared with the engine; the boundary-condition tests check
// it on its own.
#include <gtest/gtest.h>

#include <boost/math/quadrature/gauss.hpp>
#include <boost/math/special_functions/bessel.hpp>
#include <boost/math/special_functions/ellint_1.hpp>
#include <boost/math/special_functions/ellint_2.hpp>
#include <cmath>
#include <numbers>

#include "converged/layer_system.h"
#include "converged_test_support.h"

namespace lamso5::converged {
namespace {

using namespace testing;

// The integral of f over [lo, hi] by 30-point Gauss-Legendre, halving the
// interval until the halves agree with the whole to `absolute`.
template <class F>
double adaptive(const F& f, double lo, double hi, double absolute, double whole, int depth = 0) {
  using rule = boost::math::quadrature::gauss<double, 30>;
  const double middle = (lo + hi) / 2;
  const double left = rule::integrate(f, lo, middle), right = rule::integrate(f, middle, hi);
  if (std::fabs(left + right - whole) <= absolute || depth == 14) return left + right;
  return adaptive(f, lo, middle, absolute / 2, left, depth + 1) + adaptive(f, middle, hi, absolute / 2, right, depth + 1);
}

// Radial stress, vertical stress and vertical displacement at distance r on
// the surface under a unit pressure on radius a.
struct SurfaceResponse {
  double radial = 0, vertical = 0, w = 0;
};

// Love's half-space on its surface, on the axis or outside the load.
SurfaceResponse loveSurface(double r, double a, double modulus, double nu) {
  if (r == 0) return {-(1 + 2 * nu) / 2, -1, 2 * (1 - nu * nu) * a / modulus};
  const double k = a / r;
  const double w = 4 * (1 - nu * nu) * r / (std::numbers::pi * modulus) *
                   (boost::math::ellint_2(k) - (1 - k * k) * boost::math::ellint_1(k));
  return {(1 - 2 * nu) * k * k / 2, 0, w};
}

// The stresses are left at the half-space's when only the deflection is wanted.
SurfaceResponse referenceSurface(const Structure& structure, double r, double a, bool deflectionOnly = false) {
  LayerSystem system(structure);
  const Layer& top = structure.layers[0];
  const double nu = top.poisson, shear = top.modulus / (2 * (1 + nu)), h1 = system.bottom(0);
  std::vector<LayerCoefficients> c;
  // The layered kernel less the half-space's (on the surface: vertical -1,
  // hoop -2 nu, radialExtra -(1 - 2 nu), 2 G m w = 2 (1 - nu)).
  auto integrand = [&](double m, int which) {
    system.solve(m, c);
    const DepthKernel k = system.kernelAt(m, 0, 0, c[0]);
    const double load = a * boost::math::cyl_bessel_j(1, m * a);
    const double j0 = boost::math::cyl_bessel_j(0, m * r);
    const double extra = k.radialExtra + (1 - 2 * nu);
    if (which == 0) {
      const double j1OverR = r > 0 ? boost::math::cyl_bessel_j(1, m * r) / r : m / 2;
      return load * ((k.hoop + 2 * nu + extra) * j0 - extra / m * j1OverR);
    }
    if (which == 1) return load * (k.vertical + 1) * j0;
    return load * (k.verticalDisplacement - 2 * (1 - nu) / (2 * shear * m)) * j0;
  };
  // Pieces: geometric towards zero, where stiff layers on soft ones have
  // their kernels' features, then half periods of the fastest product, up
  // to where e^(-2 m h1) (1 + 2 m h1)^3 is below 1e-18.
  const double half = std::numbers::pi / (r + a);
  double upper = 1 / (2 * h1);
  while (std::exp(-2 * upper * h1) * std::pow(1 + 2 * upper * h1, 3) > 1e-18) upper *= 1.1;
  std::vector<double> breaks = {0};
  for (int i = 30; i > 0; --i) breaks.push_back(half * std::ldexp(1.0, -i));
  for (double m = half; m < upper + half; m += half) breaks.push_back(m);
  SurfaceResponse out = loveSurface(r, a, top.modulus, nu);
  double* parts[] = {&out.radial, &out.vertical, &out.w};
  // Each piece to 1e-15 of the pressure, the deflection to 1e-15 of the
  // softest layer's a / E.
  double softest = top.modulus;
  for (const Layer& l : structure.layers) softest = std::min(softest, l.modulus);
  const double absolute[] = {1e-15, 1e-15, 1e-15 * a / softest};
  for (int which = deflectionOnly ? 2 : 0; which < 3; ++which)
    for (std::size_t i = 0; i + 1 < breaks.size(); ++i) {
      const auto f = [&](double m) { return integrand(m, which); };
      *parts[which] += adaptive(f, breaks[i], breaks[i + 1], absolute[which],
                                boost::math::quadrature::gauss<double, 30>::integrate(f, breaks[i], breaks[i + 1]));
    }
  return out;
}

struct Case {
  const char* name;
  Structure structure;
  double pressure, radius;
  std::vector<double> distances;  // surface points on the x axis
};

const Case cases[] = {
    // A stiff layer on layers 1e2 and 1e4 times softer on a rigid base, the
    // second interface frictionless, points to 50 radii.
    {"stiff over very soft on a rigid base",
     layers({{60, 700, 0.48}, {130, 9, 0.32}, {800, 0.1, 0.5}}, Bottom::RigidFullFriction,
            {{Bond::Bonded, 0}, {Bond::Frictionless, 0}}),
     0.7, 150, {0, 1500, 7500}},
    // A 200 mm layer a hundred thousand times stiffer than its subgrade.
    {"a contrast of 1e4", layers({{200, 100000, 0.30}, {0, 10, 0.45}}), 0.7, 150, {0, 300, 1500, 7500}},
    {"five ordinary layers", layers({{40, 5000, 0.35}, {80, 3000, 0.35}, {200, 300, 0.35}, {300, 150, 0.4},
                                     {0, 50, 0.45}}),
     0.8, 150, {0, 600, 2000, 7500}},
};

TEST(IndependentReference, TheStatedExactValueOfTheHardCaseIsReproduced) {
  // 4.373785e-5 MPa from an exact solution of its own (the value 50 radii
  // out in the first case): the reference agrees to its seven digits.
  const SurfaceResponse r = referenceSurface(cases[0].structure, 7500, 150);
  EXPECT_NEAR(0.7 * r.radial, 4.373785e-5, 6e-12);
}

TEST(IndependentReference, TheErrorFollowsTheToleranceFromOneThousandthToTenToTheMinusTen) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<SurfaceResponse> expected;
    Problem p;
    p.structure = c.structure;
    p.loads = {{0, 0, c.pressure, c.radius}};
    double largest = 0;
    for (double x : c.distances) {
      expected.push_back(referenceSurface(c.structure, x, c.radius));
      largest = std::max(largest, std::fabs(c.pressure * expected.back().w));
      p.points.push_back({x, 0, 0});
    }
    for (double tolerance : {1e-3, 3e-4, 1e-4, 1e-5, 1e-6, 1e-7, 1e-8, 1e-9, 1e-10}) {
      SCOPED_TRACE(tolerance);
      const Results results = analyze(p, {tolerance});
      for (std::size_t i = 0; i < c.distances.size(); ++i) {
        SCOPED_TRACE(c.distances[i]);
        const Quantities& v = results.points[i].values;
        EXPECT_NEAR(v[SXX], c.pressure * expected[i].radial, tolerance * c.pressure);
        EXPECT_NEAR(v[SZZ], c.pressure * expected[i].vertical, tolerance * c.pressure);
        EXPECT_NEAR(v[UZ], c.pressure * expected[i].w, tolerance * largest);
      }
      const std::vector<double> basin = surfaceDeflections(c.structure, p.loads[0], c.distances, {tolerance});
      for (std::size_t i = 0; i < c.distances.size(); ++i)
        EXPECT_NEAR(basin[i], c.pressure * expected[i].w, tolerance * largest) << "basin at " << c.distances[i];
    }
  }
}

// A fit lays one grid for the stiffest contrast its bounds allow and
// evaluates every structure within them on it: each basin still meets the
// tolerance against its own reference (on the seed's grid the second
// structure's basin is 5e-6 of its largest deflection off).
TEST(IndependentReference, ABasinOnTheGridOfAStifferLayoutMeetsTheTolerance) {
  const std::vector<double> offsets = {0, 200, 300, 450, 600, 900, 1200, 1500, 1800};
  const Load plate{0, 0, 0.7, 150};
  const Structure layout = layers({{150, 400000, 0.35}, {300, 25000, 0.35}, {0, 0.8, 0.4}});
  const BasinEvaluator basins(layout, plate, offsets);
  const Structure structures[] = {
      layers({{150, 4000, 0.35}, {300, 250, 0.35}, {0, 80, 0.4}}),
      layers({{150, 400000, 0.35}, {300, 2.5, 0.35}, {0, 8000, 0.4}}),
      layers({{150, 40, 0.35}, {300, 25000, 0.35}, {0, 0.8, 0.4}}),
  };
  for (const Structure& structure : structures) {
    SCOPED_TRACE(structure.layers[0].modulus);
    const std::vector<double> basin = basins.deflections(structure);
    std::vector<double> expected;
    for (double r : offsets) expected.push_back(plate.pressure * referenceSurface(structure, r, plate.radius, true).w);
    for (std::size_t i = 0; i < offsets.size(); ++i)
      EXPECT_NEAR(basin[i], expected[i], 1e-6 * expected[0]) << "at " << offsets[i];
  }
}

}  // namespace
}  // namespace lamso5::converged
