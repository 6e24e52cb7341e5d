// The six axisymmetric responses under one circular load at one distance and
// one depth, as Hankel-transform integrals stopped early once the vertical
// stress has settled.
#pragma once

#include "solver/solver_work_area.h"

namespace lamso5::solver {

// Fills work.responseSums for currentRadius, currentDepth and currentLayer.
void integrateResponses(SolverWorkArea& work);
// Scales the sums to stresses and displacements and stores them at
// (radiusIndex, depthIndex) of work.radiusResults.
void storeRadiusResults(SolverWorkArea& work);

}  // namespace lamso5::solver
