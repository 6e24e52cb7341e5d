// J0 and J1 of m r at the nodes of a parameter grid, for one distance r:
// the inner loop of every transform integral.
#pragma once

#include "converged/hankel_grid.h"

namespace lamso5::converged {

// j0[k - from] = J0(m_k r) and j1[k - from] = J1(m_k r) for the nodes
// from <= k < to, `from` the first node of a piece; j0 or j1 may be null
// when that order is not needed.
void tabulateBessel(const HankelGrid& grid, double r, int from, int to, double* j0, double* j1);

}  // namespace lamso5::converged
