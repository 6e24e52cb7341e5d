// Bessel functions of the first kind of order 0 and 1 in double precision,
// fast enough for the inner loop of the transform integrals.
#pragma once

namespace lamso5::converged {

double besselJ0(double x);
double besselJ1(double x);

// Below this J0 and J1 are piecewise polynomials, above it expansions in
// 1 / x with a sine and a cosine.
inline constexpr double piecewiseLimit = 25;

// The piecewise polynomials on each unit interval [i, i + 1) below the
// limit: the sum of c[j] (x - i - 0.5)^j over j < 14, c =
// unitPieces(order)[i].
const double (&unitPieces(int order))[25][14];

}  // namespace lamso5::converged
