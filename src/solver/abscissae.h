// The integration abscissae: four Gauss-Legendre points in each of the 46
// intervals whose ends are 1 and the zeros of J0 and J1.
#pragma once

#include <array>

#include "solver/solver_work_area.h"

namespace lamso5::solver {

// Interval ends: 1, then the first 45 zeros of J0 and J1 merged.
extern const std::array<float, IntervalCount> breakPoint;
// Gauss-Legendre nodes and weights of four points, halved.
extern const std::array<float, PointsPerInterval> gaussNode;
extern const std::array<float, PointsPerInterval> gaussWeight;
// The unhalved largest node, to recover an interval's width from its outer
// abscissae.
inline constexpr float largestGaussNode = 0.8611363f;

// Fills the first intervalCount x pointsPerInterval abscissae, ascending.
void buildAbscissae(AbscissaTable& abscissa, int intervalCount = IntervalCount,
                    int pointsPerInterval = PointsPerInterval);

}  // namespace lamso5::solver
