// The deflection basin's own path (its kernel interpolated between fewer
// parameters) against the full analysis, which solves for the kernel on
// every node of the same grid: the interpolation must stay well inside the
// tolerance on structures whose kernels change fastest, a stiff layer on a
// far softer one, a thin top layer, a rigid base near the surface.
#include <gtest/gtest.h>

#include <cmath>

#include "converged_test_support.h"

namespace lamso5::converged {
namespace {

using namespace testing;

TEST(SurfaceDeflections, StayWithinATenthOfTheToleranceOfTheFullAnalysis) {
  const Load plate{0, 0, 0.707, 150};
  const std::vector<double> offsets = {0, 150, 200, 300, 450, 600, 900, 1200, 1500, 1800, 2400};
  struct Case {
    const char* name;
    Structure structure;
  };
  const Case cases[] = {
      {"pavement", layers({{150, 3000, 0.30}, {600, 200, 0.35}, {0, 40, 0.40}})},
      {"modulus ratio 1e4", layers({{200, 100000, 0.30}, {0, 10, 0.45}})},
      {"thin top layer", layers({{10, 5000, 0.35}, {300, 300, 0.35}, {0, 50, 0.40}})},
      {"rigid base at 1 m", layers({{100, 4000, 0.30}, {900, 150, 0.35}}, Bottom::RigidFullFriction)},
      {"soft over stiff", layers({{250, 100, 0.40}, {0, 20000, 0.25}})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Problem p;
    p.structure = c.structure;
    p.loads = {plate};
    for (double r : offsets) p.points.push_back({r, 0, 0});
    for (double tolerance : {1e-6, 1e-9}) {
      SCOPED_TRACE(tolerance);
      // The same grid as the basin's, every kernel value solved for.
      const Results direct = analyze(p, {tolerance});
      const double largest = largestDisplacement(direct);
      const std::vector<double> basin = surfaceDeflections(c.structure, plate, offsets, {tolerance});
      ASSERT_EQ(basin.size(), offsets.size());
      for (std::size_t i = 0; i < offsets.size(); ++i)
        EXPECT_NEAR(basin[i], direct.points[i].values[UZ], 0.1 * tolerance * largest) << "offset " << offsets[i];
    }
  }
}

}  // namespace
}  // namespace lamso5::converged
