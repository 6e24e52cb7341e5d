// J0 and J1 of m r at the nodes of a parameter grid, for one distance r:
// the inner loop of every transform integral.
#pragma once

#include "converged/hankel_grid.h"

namespace lamso5::converged {

// j0[k] = J0(m_k r) and j1[k] = J1(m_k r) for k < count; j0 or j1 may be
// null when that order is not needed.
void tabulateBessel(const HankelGrid& grid, double r, int count, double* j0, double* j1);

}  // namespace lamso5::converged
