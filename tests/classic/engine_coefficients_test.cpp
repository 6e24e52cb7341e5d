// The layer coefficients of unlike layers against the conditions that define
// them: in the transform domain the surface carries a unit pressure and no
// shear, every bonded interface passes on its stresses and displacements,
// and the bottom is either semi-infinite or a rigid base with or without
// friction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "classic/engine_test_data.h"
#include "solver/layer_coefficients.h"

namespace lamso5::classic {
namespace {

using namespace testdata;

// Transformed vertical stress, shear stress, radial and vertical
// displacement at depth z of a layer, per unit load, each with the largest
// magnitude among its terms (to scale the tolerance).
struct Transformed {
  double value[4];
  double scale[4];
};

Transformed transformed(const AnalysisWorkArea& work, int layer, int k, double z) {
  const auto& c = work.layerCoefficients[layer];
  const double a = c[4 * k], b = c[4 * k + 1], cc = c[4 * k + 2], d = c[4 * k + 3];
  const double m = double(work.abscissa[k]) / work.scaleLength;
  const double nu = work.poissonRatio[layer];
  const double f = (1 + nu) / work.modulus[layer];
  const double bz = b * std::exp(-m * z), az = m * (a + b * z) * std::exp(-m * z);
  const double dz = d * std::exp(m * z), cz = m * (cc + d * z) * std::exp(m * z);
  const double terms[4][4] = {
      {m * (1 - 2 * nu) * bz, m * (1 - 2 * nu) * dz, m * az, -m * cz},
      {m * az, -m * 2 * nu * bz, m * cz, m * 2 * nu * dz},
      {f * bz, -f * az, f * dz, f * cz},
      {-f * 2 * (1 - 2 * nu) * bz, -f * az, f * 2 * (1 - 2 * nu) * dz, -f * cz},
  };
  Transformed t{};
  for (int r = 0; r < 4; ++r)
    for (double term : terms[r]) {
      t.value[r] += term;
      t.scale[r] = std::max(t.scale[r], std::fabs(term));
    }
  return t;
}

enum Response { VerticalStress, ShearStress, RadialDisplacement, VerticalDisplacement };
constexpr double tolerance = 2e-5;  // relative to the largest term, float coefficients

struct Structure {
  const char* name;
  ProblemDataSet data;
};

Structure structures[] = {
    {"two layers, semi-infinite", makeDataSet({{200000, 0.3f, 6}, {15000, 0.45f, 0}}, "  ", standardLoad,
                                              {{0, 0}}, {{0, 0}}, {1})},
    {"four layers, semi-infinite",
     makeDataSet({{400000, 0.25f, 4}, {60000, 0.35f, 5}, {20000, 0.4f, 7}, {7500, 0.45f, 0}}, "  ",
                 standardLoad, {{0, 0}}, {{0, 0}}, {1})},
    {"three layers, full friction base",
     makeDataSet({{300000, 0.3f, 5}, {40000, 0.35f, 6}, {10000, 0.4f, 9}}, "FF", standardLoad, {{0, 0}},
                 {{0, 0}}, {1})},
    {"three layers, frictionless base",
     makeDataSet({{300000, 0.3f, 5}, {40000, 0.35f, 6}, {10000, 0.4f, 9}}, "NF", standardLoad, {{0, 0}},
                 {{0, 0}}, {1})},
    {"five layers, full friction base",
     makeDataSet({{500000, 0.2f, 3}, {100000, 0.3f, 4}, {30000, 0.35f, 4}, {12000, 0.4f, 5}, {6000, 0.45f, 6}},
                 "FF", standardLoad, {{0, 0}}, {{0, 0}}, {1})},
};

// Abscissae at which no exponential of the system reaches the cut-off, so
// that every condition holds in full.
bool uncut(const AnalysisWorkArea& work, int k) {
  const double m = double(work.abscissa[k]) / work.scaleLength;
  return 2 * m * work.imageSum[(1 << work.layerCount) - 1] / 2 <= work.exponentLimit;
}

TEST(LayerCoefficients, MeetTheSurfaceInterfaceAndBottomConditions) {
  for (Structure& s : structures) {
    SCOPED_TRACE(s.name);
    auto work = std::make_unique<AnalysisWorkArea>();
    ASSERT_EQ(validateInput(s.data, *work), InputError::None);
    solver::solveAllLayerCoefficients(*work);
    int checked = 0;
    for (int k = 0; k < solver::AbscissaCount; ++k) {
      if (!uncut(*work, k)) continue;
      ++checked;
      SCOPED_TRACE(testing::Message() << "abscissa " << k);
      const double m = double(work->abscissa[k]) / work->scaleLength;
      const Transformed top = transformed(*work, 0, k, 0);
      EXPECT_NEAR(top.value[VerticalStress], -1 / m, tolerance * top.scale[VerticalStress]);
      EXPECT_NEAR(top.value[ShearStress], 0, tolerance * top.scale[ShearStress]);
      for (int i = 0; i < work->interfaceCount; ++i) {
        const double z = work->bottomDepth[i];
        const Transformed above = transformed(*work, i, k, z), below = transformed(*work, i + 1, k, z);
        for (int r = 0; r < 4; ++r)
          EXPECT_NEAR(above.value[r], below.value[r], tolerance * std::max(above.scale[r], below.scale[r]))
              << "interface " << i + 1 << ", response " << r;
      }
      const int bottom = work->layerCount - 1;
      if (work->bottom == solver::StructureBottom::SemiInfinite) {
        EXPECT_EQ(work->layerCoefficients[bottom][4 * k + 2], 0.0f);
        EXPECT_EQ(work->layerCoefficients[bottom][4 * k + 3], 0.0f);
        continue;
      }
      const Transformed base = transformed(*work, bottom, k, work->bottomDepth[bottom]);
      const bool bonded = work->bottom == solver::StructureBottom::RigidFullFriction;
      const Response zero[2][2] = {{RadialDisplacement, VerticalDisplacement}, {VerticalDisplacement, ShearStress}};
      for (Response r : zero[bonded ? 0 : 1])
        EXPECT_NEAR(base.value[r], 0, tolerance * base.scale[r]) << "base response " << r;
    }
    EXPECT_GT(checked, 20);
  }
}

}  // namespace
}  // namespace lamso5::classic
