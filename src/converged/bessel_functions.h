// Bessel functions of the first kind of order 0 and 1 in double precision,
// fast enough for the inner loop of the transform integrals.
#pragma once

namespace lamso5::converged {

double besselJ0(double x);
double besselJ1(double x);

}  // namespace lamso5::converged
