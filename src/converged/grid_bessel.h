// J0 and J1 of m r at the nodes of a parameter grid, for one distance r:
// the inner loop of every transform integral, in vector lanes.
#pragma once

#include "converged/hankel_grid.h"

namespace lamso5::converged {

// Room a sweep's output arrays need past the values asked for: the last
// vector is stored whole.
inline constexpr int besselPadding = 16;

// The cosines and sines of m r that the asymptotic range carries from node
// to node: node k's turn from node k - step's through the angle of step /
// nodesPerPiece pieces, and computed afresh at the start of every segment.
struct CarriedPhases {
  static constexpr int mostStep = 32;
  int step = 0;      // whole pieces, at least one vector of nodes; 0: not started
  int segment = 0;   // nodes between fresh phases
  int position = 0;  // of the next node within its segment
  double turnCos = 1, turnSin = 0;
  double cos[mostStep], sin[mostStep];  // the last `step` nodes'
};

// J0(m_k r) and J1(m_k r) over consecutive nodes of a grid, block after
// block, the phases of the asymptotic range carried from each block to the
// next.
class BesselSweep {
 public:
  // From node `from`, the first node of a piece.
  BesselSweep(const HankelGrid& grid, double r, int from);
  // The next `count` nodes into j0[0, count) and j1[0, count), either of
  // which may be null; each needs room for count + besselPadding values.
  void next(int count, double* j0, double* j1);

 private:
  void startCarrying();

  const HankelGrid* grid_;
  double r_;        // |r|: J1 changes sign with r
  bool negative_;
  int node_;        // the next node
  int carriedFrom_; // the first node of the carried phases (the grid's end if none)
  CarriedPhases phases_;
};

// j0[k - from] = J0(m_k r) and j1[k - from] = J1(m_k r) for the nodes
// from <= k < to, `from` the first node of a piece; j0 or j1 may be null
// when that order is not needed.
void tabulateBessel(const HankelGrid& grid, double r, int from, int to, double* j0, double* j1);

}  // namespace lamso5::converged
