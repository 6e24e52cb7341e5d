// Small builders for the converged engine tests: structures as tables of
// layers, the quantity names, and comparisons of whole results.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "converged/converged_engine.h"

namespace lamso5::converged::testing {

enum Quantity { SXX, SYY, SZZ, SXY, SXZ, SYZ, PS1, PS2, PS3, PSS1, PSS2, PSS3, UX, UY, UZ, EXX };

inline Structure layers(std::vector<Layer> list, Bottom bottom = Bottom::SemiInfinite,
                        std::vector<Interface> interfaces = {}) {
  return {std::move(list), std::move(interfaces), bottom};
}

// A grid of points: every (x, 0.4 x) position at every depth.
inline std::vector<Point> pointGrid(const std::vector<double>& xs, const std::vector<double>& zs) {
  std::vector<Point> points;
  for (double z : zs)
    for (double x : xs) points.push_back({x, 0.4 * x, z});
  return points;
}

inline double largestDisplacement(const Results& r) {
  double m = 0;
  for (const PointResult& p : r.points) m = std::max({m, std::fabs(p.values[UX]), std::fabs(p.values[UY]), std::fabs(p.values[UZ])});
  return m;
}

// Stresses within stressTolerance and displacements within
// displacementTolerance x the largest displacement of `expected`.
inline void expectSameFields(const Results& actual, const Results& expected, double stressTolerance,
                             double relativeDisplacement) {
  ASSERT_EQ(actual.points.size(), expected.points.size());
  const double w = largestDisplacement(expected);
  for (std::size_t i = 0; i < actual.points.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "point " << i);
    for (int q = SXX; q <= PSS3; ++q)
      EXPECT_NEAR(actual.points[i].values[q], expected.points[i].values[q], stressTolerance) << "quantity " << q;
    for (int q = UX; q <= UZ; ++q)
      EXPECT_NEAR(actual.points[i].values[q], expected.points[i].values[q], relativeDisplacement * w)
          << "quantity " << q;
  }
}

}  // namespace lamso5::converged::testing
