// The layer coefficients A, B, C, D of every layer in the transform domain,
// from a 2 x 2 surface system summed over layer selections and a back
// substitution through the bonded interfaces.
#pragma once

#include "solver/solver_work_area.h"

namespace lamso5::solver {

// m-independent constants of the interfaces and the rigid base; once per
// scale length, for two to five layers.
void prepareLayerSystem(SolverWorkArea& work);
// The blocks for transform parameter m.
void setLayerBlocks(SolverWorkArea& work, float m);
// The surface system for m, into work.layerTables.systemMatrix.
void assembleSurfaceSystem(SolverWorkArea& work, float m);
// Coefficients of every layer for m, stored from column slot (4k for
// abscissa k) of work.layerCoefficients.
void solveLayerCoefficients(SolverWorkArea& work, float m, int slot);
// One layer: the coefficients for all abscissae at work.scaleLength.
void solveSingleLayer(SolverWorkArea& work);
// The whole coefficient table for the current scale length: the steps
// above for every abscissa, or the single-layer solution.
void solveAllLayerCoefficients(SolverWorkArea& work);

}  // namespace lamso5::solver
