// Bessel functions of the first kind of order 0 and 1 in double precision,
// fast enough for the inner loop of the transform integrals.
#pragma once

namespace lamso5::converged {

double besselJ0(double x);
double besselJ1(double x);

// Below piecewiseLimit J0 and J1 are polynomials on each unit interval
// [i, i + 1): sum of c[j] (x - i - 0.5)^j over j < piecewiseTerms, with c =
// besselPieces(order)[i]. Shared with the evaluation in vector lanes.
inline constexpr double piecewiseLimit = 25;
inline constexpr int piecewiseIntervals = 25, piecewiseTerms = 14;
const double (&besselPieces(int order))[piecewiseIntervals][piecewiseTerms];

}  // namespace lamso5::converged
