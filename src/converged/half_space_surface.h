// The homogeneous half-space under a uniform circular pressure, on its
// surface, in closed form: the part of the surface response that the engine
// takes out of the transform integrals and adds back exactly.
#pragma once

namespace lamso5::converged {

// Axisymmetric responses at a distance from a load centre, per unit
// pressure: stresses positive in tension, u outwards, w downwards.
struct AxisymmetricResponse {
  double radial = 0, hoop = 0, vertical = 0, shear = 0, u = 0, w = 0;
};

// Complete elliptic integrals over phi in [0, pi/2], Delta = sqrt(1 - k^2
// sin^2 phi): B = int cos^2 / Delta, D = int sin^2 / Delta (K = B + D, E =
// B + k'^2 D) and J = int sin^2 / ((1 - n sin^2) Delta), from the
// complementary modulus k'^2 = 1 - k^2 > 0 and 1 - n > 0, each given as
// formed without cancellation.
struct CompleteIntegrals {
  double b = 0, d = 0, j = 0;
};
CompleteIntegrals completeIntegrals(double complement, double oneMinusN);

// Response at distance r on the surface of a half-space (E, nu) under
// pressure 1 on radius a (Timoshenko and Goodier; the vertical displacement
// through complete elliptic integrals). At r = a the stresses take the mean
// of their values on both sides, which is what the transform integrals give.
AxisymmetricResponse halfSpaceSurface(double r, double a, double modulus, double nu);

}  // namespace lamso5::converged
