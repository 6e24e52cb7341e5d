// Gaussian elimination with partial pivoting for the banded systems of the
// layer solution: each equation involves only the unknowns of the two
// layers it joins, so the work grows linearly with the number of layers.
#pragma once

#include <vector>

namespace lamso5::converged {

// An n x n matrix with at most `lower` entries below and `upper` above the
// diagonal in every column, plus room for the fill-in of row exchanges.
class BandedMatrix {
 public:
  BandedMatrix() = default;
  BandedMatrix(int n, int lower, int upper);

  int size() const { return n_; }
  void clear();
  // Element (row, column); must lie inside the band.
  double& at(int row, int column) { return data_[index(row, column)]; }

  // Solves A x = b in place (b becomes x); A is destroyed. Returns false
  // on an exactly singular pivot.
  bool solve(std::vector<double>& b);

 private:
  int index(int row, int column) const { return column * stride_ + (lower_ + upper_ + row - column); }

  int n_ = 0, lower_ = 0, upper_ = 0, stride_ = 0;
  std::vector<double> data_;
};

}  // namespace lamso5::converged
