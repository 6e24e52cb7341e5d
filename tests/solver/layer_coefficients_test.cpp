// The single-layer coefficient solution against the half-space in closed
// form.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "solver/abscissae.h"
#include "solver/layer_coefficients.h"

namespace lamso5::solver {
namespace {

// The abscissae have to be built before solving, because the solver's coefficients are taken at
// each of them divided by the scale length.
std::unique_ptr<SolverWorkArea> halfSpace(float nu, float scaleLength) {
  auto w = std::make_unique<SolverWorkArea>();
  w->layerCount = 1;
  w->layerCase = LayerCase::SingleLayer;
  w->bottom = StructureBottom::SemiInfinite;
  w->poissonRatio[0] = nu;
  w->modulus[0] = 30000;
  w->scaleLength = scaleLength;
  buildAbscissae(w->abscissa);
  return w;
}

TEST(SolveSingleLayer, GivesTheHalfSpaceAtEveryAbscissa) {
  for (float nu : {0.2f, 0.35f, 0.5f}) {
    auto w = halfSpace(nu, 6.0f);
    solveSingleLayer(*w);
    for (int k = 0; k < AbscissaCount; ++k) {
      // Each abscissa has four coefficients in a row, the last two exactly zero. The tolerances
      // are relative because the values vary widely: 1 / m² is about 7468 at the first abscissa
      // and about 0.007 at the last.
      const double m = double(w->abscissa[k]) / 6.0;
      const auto& c = w->layerCoefficients[0];
      EXPECT_NEAR(c[4 * k], -2 * nu / (m * m * m), 2e-6 * 2 * nu / (m * m * m)) << k;
      EXPECT_NEAR(c[4 * k + 1], -1 / (m * m), 2e-6 / (m * m)) << k;
      EXPECT_EQ(c[4 * k + 2], 0.0f);
      EXPECT_EQ(c[4 * k + 3], 0.0f);
    }
  }
}

}  // namespace
}  // namespace lamso5::solver
