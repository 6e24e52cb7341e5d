// The homogeneous half-space under a uniform circular pressure at any depth
// below its surface, in closed form by complete elliptic integrals: the
// part of a top-layer response that the engine takes out of the transform
// integrals and adds back.
#pragma once

#include "converged/half_space_surface.h"

namespace lamso5::converged {

// Response at distance r and depth z > 0 of a half-space (E, nu) under
// pressure 1 on radius a, to rounding of the pressure (and of a / E for
// the displacements).
AxisymmetricResponse halfSpaceAtDepth(double r, double z, double a, double modulus, double nu);

}  // namespace lamso5::converged
