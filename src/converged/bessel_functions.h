// Bessel functions of the first kind of order 0 and 1 in double precision,
// fast enough for the inner loop of the transform integrals.
#pragma once

namespace lamso5::converged {

double besselJ0(double x);
double besselJ1(double x);

// J0 and J1 of x[k] * scale for k < count into j0 and j1 (either may be
// null): the same values, with the calls of a table's inner loop inlined.
void besselTable(const double* x, double scale, int count, double* j0, double* j1);

}  // namespace lamso5::converged
