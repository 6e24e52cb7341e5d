// Bessel functions of the first kind, orders 0 and 1, from Chebyshev series.
#pragma once

namespace lamso5::solver {

// The Clenshaw sum of count coefficients listed highest order first, the last
// being a constant term that counts half; t is twice the reduced argument.
float chebyshevSum(const float* coefficients, int count, float t);

// J0(x) for order 0, J1(x) for order 1; x is not negative.
float besselJ(int order, float x);

}  // namespace lamso5::solver
