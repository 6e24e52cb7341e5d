// The homogeneous half-space under a uniform circular pressure at any depth
// below its surface, by finite integrals of elementary functions: the part
// of a top-layer response that the engine takes out of the transform
// integrals and adds back.
#pragma once

#include "converged/half_space_surface.h"

namespace lamso5::converged {

// Response at distance r and depth z > 0 of a half-space (E, nu) under
// pressure 1 on radius a, accurate to about 1e-11 of the pressure (and of
// a / E for the displacements) for a tolerance of 1e-9 or more, to about
// 3e-12 below it.
AxisymmetricResponse halfSpaceAtDepth(double r, double z, double a, double modulus, double nu,
                                      double tolerance = 0);

}  // namespace lamso5::converged
