// The layer solves over many parameters at once, in the widest vector
// lanes the processor offers, chosen when first called.
#pragma once

#include "converged/layer_system.h"

namespace lamso5::converged {

// What LayerSystem::solveBatch and LayerSystem::surfaceDeflections give, for
// count > 0 parameters.
void solveInLanes(const LayerSystem& system, const double* m, int count, LayerCoefficients* out);
void surfaceDeflectionsInLanes(const LayerSystem& system, const double* m, int count, bool lessHalfSpace,
                               double* out, const double* decays);
// What LayerSystem::decays gives, for count > 0 parameters.
void decaysInLanes(const LayerSystem& system, const double* m, int count, double* out);
// What LayerSystem::depthKernels gives, for count > 0 parameters.
void depthKernelsInLanes(const LayerSystem& system, int layer, double z, bool lessHalfSpace, const double* m,
                         const LayerCoefficients* k, int count, const LayerSystem::KernelRows& out);

}  // namespace lamso5::converged
