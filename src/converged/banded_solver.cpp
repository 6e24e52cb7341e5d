// Band LU with row exchanges in the LAPACK band layout: column j holds rows
// j - upper - lower .. j + lower, the extra `lower` rows above the band
// taking the fill-in that a row exchange brings.
#include "converged/banded_solver.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace lamso5::converged {

BandedMatrix::BandedMatrix(int n, int lower, int upper)
    : n_(n), lower_(lower), upper_(upper), stride_(2 * lower + upper + 1),
      data_(static_cast<std::size_t>(n) * stride_, 0.0) {}

void BandedMatrix::clear() { std::fill(data_.begin(), data_.end(), 0.0); }

bool BandedMatrix::solve(std::vector<double>& b) {
  const int n = n_;
  for (int k = 0; k < n; ++k) {
    const int last = std::min(n - 1, k + lower_);
    int pivot = k;
    double best = std::fabs(at(k, k));
    for (int i = k + 1; i <= last; ++i) {
      const double v = std::fabs(at(i, k));
      if (v > best) {
        best = v;
        pivot = i;
      }
    }
    if (best == 0.0) return false;
    // Row k may reach up to column k + lower + upper once rows are exchanged.
    const int lastColumn = std::min(n - 1, k + lower_ + upper_);
    if (pivot != k) {
      for (int j = k; j <= lastColumn; ++j) std::swap(at(k, j), at(pivot, j));
      std::swap(b[k], b[pivot]);
    }
    const double inverse = 1.0 / at(k, k);
    for (int i = k + 1; i <= last; ++i) {
      const double factor = at(i, k) * inverse;
      if (factor == 0.0) continue;
      for (int j = k + 1; j <= lastColumn; ++j) at(i, j) -= factor * at(k, j);
      b[i] -= factor * b[k];
    }
  }
  for (int k = n - 1; k >= 0; --k) {
    const int lastColumn = std::min(n - 1, k + lower_ + upper_);
    double sum = b[k];
    for (int j = k + 1; j <= lastColumn; ++j) sum -= at(k, j) * b[j];
    b[k] = sum / at(k, k);
  }
  return true;
}

}  // namespace lamso5::converged
