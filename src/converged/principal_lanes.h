// Principal values of many symmetric 3 x 3 states at once: the
// trigonometric closed form in vector lanes.
#pragma once

#include <cstddef>

namespace lamso5::converged {

// Beyond this |cos 3 phi| (the closed form's angle) two principal values
// lie within about 1e-3 of the spread of the three, and rounding in the
// arccosine would show.
inline constexpr double nearlyCoincident = 1 - 1e-6;

// The six components of n states, one array each.
struct SymmetricStates {
  const double *xx, *yy, *zz, *xy, *xz, *yz;
};

// The values of each state, largest first, into first, second and third;
// `coincident[i]` is set where two of state i's values nearly coincide (or
// all three do), which the closed form cannot resolve to full precision:
// those states' values are left for another method.
void principalValuesInLanes(const SymmetricStates& states, std::size_t n, double* first, double* second,
                            double* third, unsigned char* coincident);

}  // namespace lamso5::converged
