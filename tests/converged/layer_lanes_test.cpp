// The kernel tables' vector lanes, on every instruction set the build
// dispatches to on this processor: each lane's layer solution meets the
// surface, interface and base conditions whatever the number of parameters
// (whole and partial vectors), the surface deflection the basins integrate
// and the kernel tables at any depth are that solution's, with and without
// the top layer's half-space (the deflection also with the layers' decays
// made beforehand), and Chebyshev sums at many points are cos(i arccos t)
// summed.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <vector>

#include <hwy/targets.h>

#include "converged/chebyshev_lanes.h"
#include "converged/layer_system.h"
#include "converged_test_support.h"

namespace lamso5::converged {
namespace {

using namespace testing;

// Each test runs once per target, dispatch restored to the best afterwards.
class EveryTarget : public ::testing::TestWithParam<int64_t> {
 protected:
  // Highway's dispatch is narrowed to the one target under test, so the calls made in the test
  // body run that instruction set's code and not the best available one.
  void SetUp() override { hwy::SetSupportedTargetsForTest(GetParam()); }
  // Zero lifts the restriction; without it, later tests in the same process would stay pinned to
  // this target.
  void TearDown() override { hwy::SetSupportedTargetsForTest(0); }
};

// count parameters, m h1 from 0.01 to 30 in equal ratios, in no order the
// lanes could rely on (largest first).
std::vector<double> parameters(int count, double h1) {
  // The exponent falls from 1 to 0, so a count of 3 gives m h1 = 30, 0.548 and 0.01. A count of 1
  // would divide 0 by 0, so it takes the exponent 0.5 and gets the middle value, 0.548.
  std::vector<double> m;
  for (int k = 0; k < count; ++k)
    m.push_back(0.01 / h1 * std::pow(3000.0, count == 1 ? 0.5 : 1.0 - static_cast<double>(k) / (count - 1)));
  return m;
}

struct StructureCase {
  const char* name;
  Structure structure;
};

// Together these reach each branch of the bond switch below, and both rigid bases as well as the
// half-space. Two of them end in a layer with a Poisson's ratio of 0.5, where 1 - 2 nu vanishes.
const StructureCase structures[] = {
    {"bonded on a half-space", layers({{150, 3000, 0.3}, {600, 200, 0.35}, {0, 40, 0.4}})},
    {"frictionless then spring on a rigid base",
     layers({{60, 700, 0.48}, {130, 9, 0.32}, {800, 0.1, 0.5}}, Bottom::RigidFullFriction,
            {{Bond::Frictionless, 0}, {Bond::Spring, 0.05}})},
    {"spring then bonded on a smooth rigid base",
     layers({{40, 5000, 0.25}, {200, 300, 0.4}, {300, 50, 0.45}}, Bottom::RigidNoFriction,
            {{Bond::Spring, 20}, {Bond::Bonded, 0}})},
    // More layers than the solver holds in place.
    {"ten layers on a rigid base",
     layers({{30, 9000, 0.3}, {50, 4000, 0.35}, {80, 1500, 0.35}, {100, 600, 0.4}, {120, 300, 0.4},
             {150, 200, 0.4}, {200, 120, 0.45}, {250, 80, 0.45}, {300, 50, 0.45}, {2000, 30, 0.5}},
            Bottom::RigidFullFriction)},
};

TEST_P(EveryTarget, EachLaneMeetsTheSurfaceInterfaceAndBaseConditions) {
  for (const StructureCase& c : structures) {
    const LayerSystem system(c.structure);
    const int n = system.layerCount();
    for (int count : {1, 3, 8, 17}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(count) + " parameters");
      const std::vector<double> m = parameters(count, system.bottom(0));
      // The coefficients lie parameter by parameter: layer i of parameter j is at j * n + i.
      // kernelAt is then given one layer's entry at a time.
      std::vector<LayerCoefficients> k(static_cast<std::size_t>(count) * n);
      system.solveBatch(m.data(), count, k.data());
      for (int j = 0; j < count; ++j) {
        const LayerCoefficients* solved = k.data() + j * n;
        // Displacements carry 1 / (2 G m): compared on the softest layer's scale.
        double softest = system.shearModulus(0);
        for (int i = 1; i < n; ++i) softest = std::min(softest, system.shearModulus(i));
        // Stresses are of the order of the unit load, so an absolute bound serves them.
        // Displacements grow as m falls: on the first structure the softest shear modulus is 40 /
        // 2.8 = 14.3, so at m = 30 / 150 = 0.2 the bound w is about 3.5e-12, and at the smallest m
        // it is 3000 times wider.
        const double w = 1e-11 / (softest * m[j]), s = 1e-11;
        const DepthKernel surface = system.kernelAt(m[j], 0, 0, solved[0]);
        EXPECT_NEAR(surface.vertical, -1, s) << "m " << m[j];
        EXPECT_NEAR(surface.shear, 0, s) << "m " << m[j];
        for (int i = 0; i + 1 < n; ++i) {
          // Both kernels are taken at the same depth, once with the upper layer's coefficients and
          // once with the lower's. Vertical stress and vertical displacement must agree whatever
          // the bond; the bond decides only what shear and radial displacement do.
          const DepthKernel above = system.kernelAt(m[j], i, system.bottom(i), solved[i]);
          const DepthKernel below = system.kernelAt(m[j], i + 1, system.top(i + 1), solved[i + 1]);
          EXPECT_NEAR(above.vertical, below.vertical, s) << "interface " << i << ", m " << m[j];
          EXPECT_NEAR(above.verticalDisplacement, below.verticalDisplacement, w) << "interface " << i;
          // An empty interface list cannot be indexed, so a default Interface stands in for the
          // joint. The conditional yields a temporary, which the const reference keeps alive to
          // the end of the loop body.
          const Interface& joint = c.structure.interfaces.empty() ? Interface{} : c.structure.interfaces[i];
          switch (joint.bond) {
            case Bond::Bonded:
              EXPECT_NEAR(above.shear, below.shear, s) << "interface " << i;
              EXPECT_NEAR(above.radialDisplacement, below.radialDisplacement, w) << "interface " << i;
              break;
            case Bond::Frictionless:
              EXPECT_NEAR(above.shear, 0, s) << "interface " << i;
              EXPECT_NEAR(below.shear, 0, s) << "interface " << i;
              break;
            case Bond::Spring:
              EXPECT_NEAR(above.shear, below.shear, s) << "interface " << i;
              // The shear equals the stiffness times the slip between the layers, so an error in
              // the displacements arrives here multiplied by the stiffness and the bound has to
              // widen with it. On the third structure, with stiffness 20, softest shear modulus
              // 17.24 and m = 0.01 / 40, the factor is about 4641 and the bound 4.6e-8.
              EXPECT_NEAR(above.shear, joint.stiffness * (below.radialDisplacement - above.radialDisplacement),
                          s * (1 + joint.stiffness / (softest * m[j])))
                  << "interface " << i;
              break;
          }
        }
        // A half-space has no lower face, so the base conditions apply only to structures on a
        // rigid base.
        if (system.semiInfinite()) continue;
        const DepthKernel base = system.kernelAt(m[j], n - 1, system.bottom(n - 1), solved[n - 1]);
        EXPECT_NEAR(base.verticalDisplacement, 0, w);
        // Both rigid bases stop vertical movement. With full friction the radial movement is zero
        // too; without friction the layer may slide, and the shear is zero instead.
        if (c.structure.bottom == Bottom::RigidFullFriction)
          EXPECT_NEAR(base.radialDisplacement, 0, w);
        else
          EXPECT_NEAR(base.shear, 0, s);
      }
    }
  }
}

// The batch deflections are held against solve and kernelAt, which take one parameter at a time,
// so the reference does not pass through surfaceDeflections itself.
TEST_P(EveryTarget, TheSurfaceDeflectionIsTheSolutionsLessTheHalfSpacesWhenAsked) {
  for (const StructureCase& c : structures) {
    const LayerSystem system(c.structure);
    const double nu = c.structure.layers[0].poisson, g = system.shearModulus(0);
    for (int count : {1, 5, 17}) {
      SCOPED_TRACE(std::string(c.name) + ", " + std::to_string(count) + " parameters");
      const std::vector<double> m = parameters(count, system.bottom(0));
      std::vector<double> whole(count), less(count), given(count);
      system.surfaceDeflections(m.data(), count, false, whole.data());
      system.surfaceDeflections(m.data(), count, true, less.data());
      // The layers' decays made once, layer by layer, serve as well as the solve's own.
      const int n = system.layerCount();
      // The decays lie layer by layer, layer i of parameter j at i * count + j, which is the other
      // way round from the coefficients of solveBatch. A half-space's row is expected to hold
      // zeros, as it has no thickness to decay across.
      std::vector<double> decays(static_cast<std::size_t>(n) * count);
      system.decays(m.data(), count, decays.data());
      for (int i = 0; i < n; ++i)
        for (int j = 0; j < count; ++j)
          EXPECT_NEAR(decays[i * count + j], system.finite(i) ? std::exp(-m[j] * c.structure.layers[i].thickness) : 0,
                      1e-15)
              << "layer " << i << ", m " << m[j];
      system.surfaceDeflections(m.data(), count, true, given.data(), decays.data());
      // This bound is relative to the reduced deflection itself, however small that is at large m:
      // passing the decays in must barely change the result.
      for (int j = 0; j < count; ++j) EXPECT_NEAR(given[j], less[j], 1e-13 * std::fabs(less[j])) << "m " << m[j];
      std::vector<LayerCoefficients> solved;
      for (int j = 0; j < count; ++j) {
        system.solve(m[j], solved);
        const double expected = system.kernelAt(m[j], 0, 0, solved[0]).verticalDisplacement;
        const double halfSpace = (1 - nu) / (g * m[j]);  // 2 (1 - nu) / (2 G m)
        // The reduced value is a difference of two nearly equal numbers once m h1 is large, so its
        // expected value carries the rounding of the larger one. The bound is therefore scaled by
        // the larger term and not by the difference.
        const double scale = 1e-13 * std::max(std::fabs(expected), halfSpace);
        EXPECT_NEAR(whole[j], expected, scale) << "m " << m[j];
        EXPECT_NEAR(less[j], expected - halfSpace, scale) << "m " << m[j];
      }
    }
  }
  // One half-space: nothing is left once its own kernel is taken out.
  const LayerSystem alone(layers({{0, 500, 0.3}}));
  // A lone half-space has no thickness to scale by, so 100 merely sets a length: m runs from 0.3
  // down to 0.0001.
  const std::vector<double> m = parameters(9, 100);
  std::vector<double> less(m.size());
  alone.surfaceDeflections(m.data(), static_cast<int>(m.size()), true, less.data());
  // The 0.7 is 1 - nu for this material, which makes the bound 1e-14 of the half-space's own
  // deflection (1 - nu) / (G m).
  for (std::size_t j = 0; j < m.size(); ++j)
    EXPECT_NEAR(less[j], 0, 1e-14 * 0.7 / (alone.shearModulus(0) * m[j])) << "m " << m[j];
}

// The seven rows depthKernels writes, one vector each.
struct Rows {
  std::vector<double> vertical, shear, radialDisplacement, verticalDisplacement, hoop, radialExtra, overM;
  explicit Rows(int count)
      : vertical(count), shear(count), radialDisplacement(count), verticalDisplacement(count), hoop(count),
        radialExtra(count), overM(count) {}
  // The pointers are listed in the order of KernelRows' members and refer to this object's
  // vectors, so the Rows must outlive the depthKernels call that writes through them.
  LayerSystem::KernelRows pointers() {
    return {vertical.data(), shear.data(), radialDisplacement.data(), verticalDisplacement.data(),
            hoop.data(),     radialExtra.data(), overM.data()};
  }
};

TEST_P(EveryTarget, KernelTablesAtAnyDepthAreTheSolutionsLessTheHalfSpacesWhenAsked) {
  for (const StructureCase& c : structures) {
    const LayerSystem system(c.structure);
    const int n = system.layerCount();
    const double nu = c.structure.layers[0].poisson;
    for (int count : {1, 5, 17}) {
      const std::vector<double> m = parameters(count, system.bottom(0));
      std::vector<LayerCoefficients> k(static_cast<std::size_t>(count) * n);
      system.solveBatch(m.data(), count, k.data());
      // Each layer's top, a depth inside it and its bottom (0.3 of the next layer's thickness below a half-space's top).
      for (int layer = 0; layer < n; ++layer) {
        const double top = system.top(layer);
        // A half-space gets a made-up lower depth so that the same three depths can be tried. In
        // the first structure its top is at 750 and top(1) is 150, which gives 750 + 0.3 * 150 =
        // 795, with the inner depth at 766.65.
        const double bottom = system.finite(layer) ? system.bottom(layer) : top + 0.3 * system.top(1);
        for (double z : {top, top + 0.37 * (bottom - top), bottom}) {
          for (bool less : {false, true}) {
            // The half-space taken out has the top layer's properties, so the reduced form is
            // tried in layer 0 only.
            if (less && layer > 0) continue;
            SCOPED_TRACE(std::string(c.name) + ", layer " + std::to_string(layer) + ", z " + std::to_string(z) +
                         (less ? ", less the half-space" : "") + ", " + std::to_string(count) + " parameters");
            Rows rows(count);
            system.depthKernels(layer, z, less, m.data(), k.data(), count, rows.pointers());
            for (int j = 0; j < count; ++j) {
              const DepthKernel e = system.kernelAt(m[j], layer, z, k[j * n + layer]);
              // The half-space kernel (A = -2 nu, B = -1) at s = m z, worked from fieldForms.
              const double s = m[j] * z, h = less ? std::exp(-s) : 0.0, twoGm = 2 * system.shearModulus(0) * m[j];
              // With less false, h is 0 and the corrections drop out, leaving kernelAt's values.
              // With less true, subtracting the half-space's -(1 + s) e^(-s) and -s e^(-s) turns
              // into additions; at the surface s is 0, and the vertical row becomes -1 + 1 = 0.
              const double vertical = e.vertical + (1 + s) * h, shear = e.shear + s * h;
              const double extra = e.radialExtra - (s - (1 - 2 * nu)) * h, hoop = e.hoop + 2 * nu * h;
              const double w = e.verticalDisplacement - (2 * (1 - nu) + s) * h / twoGm;
              // The half-space's radial displacement is its radialExtra over 2 G m, so the reduced
              // displacement follows from the reduced extra.
              const double u = less ? extra / twoGm : e.radialDisplacement;
              // The 1 stands for the unit load: it keeps the bound from collapsing where the
              // layer's own stresses have died away but the terms subtracted from them have not.
              const double stress = 1e-13 * (1 + std::fabs(e.vertical) + std::fabs(e.shear) + std::fabs(e.hoop));
              const double length = 1e-13 * (std::fabs(e.verticalDisplacement) + std::fabs(e.radialDisplacement) +
                                             1 / (system.shearModulus(layer) * m[j]));
              EXPECT_NEAR(rows.vertical[j], vertical, stress) << "m " << m[j];
              EXPECT_NEAR(rows.shear[j], shear, stress) << "m " << m[j];
              EXPECT_NEAR(rows.hoop[j], hoop, stress) << "m " << m[j];
              EXPECT_NEAR(rows.radialExtra[j], extra, stress) << "m " << m[j];
              EXPECT_NEAR(rows.overM[j], extra / m[j], stress / m[j]) << "m " << m[j];
              EXPECT_NEAR(rows.verticalDisplacement[j], w, length) << "m " << m[j];
              EXPECT_NEAR(rows.radialDisplacement[j], u, length) << "m " << m[j];
            }
          }
        }
      }
    }
  }
  // One half-space: its own kernel is the whole solution at every depth.
  const LayerSystem alone(layers({{0, 500, 0.3}}));
  const std::vector<double> m = parameters(9, 100);
  std::vector<LayerCoefficients> k(m.size());
  alone.solveBatch(m.data(), 9, k.data());
  for (double z : {0.0, 40.0, 250.0}) {
    Rows rows(9);
    alone.depthKernels(0, z, true, m.data(), k.data(), 9, rows.pointers());
    for (int j = 0; j < 9; ++j) {
      // This is the size of the half-space kernel at depth z, so the bound shrinks with depth. At
      // z = 250 and m = 0.3, s is 75 and the scale about 2e-31: a remainder that did not decay
      // with depth would fail.
      const double scale = std::exp(-m[j] * z) * (1 + m[j] * z);
      EXPECT_NEAR(rows.vertical[j], 0, 1e-14 * scale) << "z " << z << ", m " << m[j];
      EXPECT_NEAR(rows.shear[j], 0, 1e-14 * scale) << "z " << z << ", m " << m[j];
      EXPECT_NEAR(rows.verticalDisplacement[j], 0, 1e-14 * scale / (alone.shearModulus(0) * m[j]))
          << "z " << z << ", m " << m[j];
    }
  }
}

TEST_P(EveryTarget, ChebyshevSumsAtAnyNumberOfPointsAreTheSeriesValues) {
  // m from 3 to 7 mapped onto t in [-1, 1]; coefficients 1 / (i + 1), alternating.
  const double scale = 0.5, shift = -2.5;
  std::vector<double> a;
  for (int i = 0; i < 16; ++i) a.push_back((i % 2 ? -1.0 : 1.0) / (i + 1));
  // The counts fall below, on and just above multiples of common vector widths, so both full
  // vectors and leftover points occur.
  for (int count : {1, 2, 3, 7, 8, 9, 16, 17, 33}) {
    SCOPED_TRACE(std::to_string(count) + " points");
    // One slot more than needed holds -99, a value the series cannot reach, since the
    // coefficients' magnitudes add up to less than 4.
    std::vector<double> m, out(count + 1, -99.0);
    // The points span 3 to 7, so three of them give 3, 5 and 7, or t = -1, 0 and 1. A single point
    // would divide by zero without the max; it lands on 3.
    for (int k = 0; k < count; ++k) m.push_back(3 + 4.0 * k / std::max(1, count - 1));
    for (int terms : {2, 16}) {
      chebyshevSums(a.data(), terms, scale, shift, m.data(), count, out.data());
      for (int k = 0; k < count; ++k) {
        // Rounding could carry t just past 1 or -1, where acos returns NaN, so it is clamped
        // first.
        const double t = std::clamp(scale * m[k] + shift, -1.0, 1.0);
        double expected = 0;
        // At t = -1 with two terms this gives 1 - 0.5 * cos(pi) = 1.5.
        for (int i = 0; i < terms; ++i) expected += a[i] * std::cos(i * std::acos(t));
        EXPECT_NEAR(out[k], expected, 1e-14) << "point " << k << ", " << terms << " terms";
      }
      EXPECT_EQ(out[count], -99.0) << "written past the last point";
    }
  }
}

// The list holds the targets that are both compiled in and supported by this processor, so the
// number of test instances varies between machines.
INSTANTIATE_TEST_SUITE_P(Lanes, EveryTarget, ::testing::ValuesIn(hwy::SupportedAndGeneratedTargets()),
                         [](const ::testing::TestParamInfo<int64_t>& info) {
                           std::string name = hwy::TargetName(info.param);
                           // GoogleTest accepts only letters, digits and underscores in
                           // parameterised test names, so other characters in a target's name are
                           // replaced.
                           for (char& ch : name)
                             if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
                           return name;
                         });

}  // namespace
}  // namespace lamso5::converged
