// Classical Jacobi: annihilate the largest off-diagonal element with a plane
// rotation until every off-diagonal element is negligible.
#include "solver/principal_values.h"

#include <cmath>

#include "solver/single_precision.h"

namespace lamso5::solver {
namespace {

// Off-diagonal elements converge geometrically, so this bound is never met
// by a finite matrix; it only guards against a loop on corrupt input.
constexpr int rotationLimit = 100;

struct Pivot {
  int p = 0;
  int q = 1;
  float magnitude = 0.0f;
};

Pivot largestOffDiagonal(const Matrix3& a, int n) {
  std::array<float, 3> rowMax{};
  std::array<int, 3> rowCol{1, 2, 2};
  for (int i = 0; i < n - 1; ++i) {
    for (int j = i + 1; j < n; ++j) {
      const float v = std::fabs(a[i + 3 * j]);
      if (v >= rowMax[i]) {  // the later column wins a tie
        rowMax[i] = v;
        rowCol[i] = j;
      }
    }
  }
  Pivot pivot{0, rowCol[0], rowMax[0]};
  for (int i = 1; i < n - 1; ++i)
    if (rowMax[i] > pivot.magnitude) pivot = {i, rowCol[i], rowMax[i]};  // the earlier row wins a tie
  return pivot;
}

void rotate(Matrix3& a, int n, int p, int q) {
  auto at = [&a](int i, int j) -> float& { return a[i + 3 * j]; };
  const float d = at(p, p) - at(q, q);
  const float t2 = 2.0f * at(p, q);
  float t = toFloat(double(t2) / (std::fabs(double(d)) + std::sqrt(double(d) * d + double(t2) * t2)));
  if (d < 0.0f) t = -t;
  const float c = toFloat(1.0 / std::sqrt(double(t) * t + 1.0));
  const float s = t * c;
  const float app = at(p, p);
  const float aqq = at(q, q);
  const float apq = at(p, q);
  for (int j = 0; j < n; ++j) {
    const float x = at(j, p);
    at(j, p) = toFloat(double(c) * at(j, p) + double(s) * at(j, q));
    at(j, q) = toFloat(double(c) * at(j, q) - double(s) * x);
    at(p, j) = at(j, p);
    at(q, j) = at(j, q);
  }
  at(q, p) = 0.0f;
  at(p, q) = 0.0f;
  at(p, p) = toFloat(app + double(apq) * t);
  at(q, q) = toFloat(aqq - double(apq) * t);
}

}  // namespace

void principalValues(Matrix3& matrix, int order) {
  if (order < 2 || order > 3) return;
  const float threshold = 1.0e-12f / static_cast<float>(order);
  for (int rotation = 0; rotation < rotationLimit; ++rotation) {
    const Pivot pivot = largestOffDiagonal(matrix, order);
    if (pivot.magnitude - threshold <= 0.0f) return;
    rotate(matrix, order, pivot.p, pivot.q);
  }
}

}  // namespace lamso5::solver
