// Jacobi rotations against known eigenvalues and the invariants of the
// matrix.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "solver/principal_values.h"

namespace lamso5::solver {
namespace {

// Takes the diagonal first, then the elements 12, 13 and 23, each stored twice: at 1 and 3, 2 and
// 6, 5 and 7. The diagonal is at 0, 4 and 8.
Matrix3 symmetric(float a11, float a22, float a33, float a12, float a13, float a23) {
  return {a11, a12, a13, a12, a22, a23, a13, a23, a33};
}

// Sorting lets a test compare eigenvalues without relying on which diagonal place each one ends up
// in.
std::array<float, 3> sortedDiagonal(const Matrix3& m) {
  std::array<float, 3> d = {m[0], m[4], m[8]};
  std::sort(d.begin(), d.end());
  return d;
}

TEST(PrincipalValues, OneRotationDiagonalisesAPlaneCoupling) {
  Matrix3 m = symmetric(1, 1, 5, 2, 0, 0);
  principalValues(m, 3);
  // d = 0, so t = 1 and the pair (1, 2) becomes 3 and -1 in place.
  EXPECT_FLOAT_EQ(m[0], 3.0f);
  EXPECT_FLOAT_EQ(m[4], -1.0f);
  EXPECT_FLOAT_EQ(m[8], 5.0f);
  EXPECT_EQ(m[3], 0.0f);
  EXPECT_EQ(m[1], 0.0f);
}

TEST(PrincipalValues, LeavesADiagonalMatrixUnchanged) {
  const Matrix3 original = symmetric(-7.5f, 2.25f, 100, 0, 0, 0);
  Matrix3 m = original;
  principalValues(m, 3);
  EXPECT_EQ(m, original);
}

TEST(PrincipalValues, StopsAtTheNegligibleOffDiagonalBound) {
  // The bound is about 3.3e-13. An element equal to it must come back unchanged, while one twice
  // as large must become exactly zero, which pins the comparison as strict.
  const float bound = 1.0e-12f / 3.0f;
  Matrix3 atBound = symmetric(1, 2, 3, bound, 0, 0);
  principalValues(atBound, 3);
  EXPECT_EQ(atBound[3], bound) << "an element equal to the bound is negligible";
  Matrix3 above = symmetric(1, 2, 3, 2 * bound, 0, 0);
  principalValues(above, 3);
  EXPECT_EQ(above[3], 0.0f) << "a larger element is rotated away";
}

TEST(PrincipalValues, PreservesTheInvariantsOfStressStates) {
  const Matrix3 states[] = {
      symmetric(-85, -85, -100, 0, 0, 0),
      symmetric(-20, -35, -60, 4, -12, 7),
      symmetric(10, -3, 0.5f, 25, 25, 25),
      symmetric(1, 1, 1, 1e-3f, -2e-3f, 5e-4f),
      symmetric(-0.02f, 3.5f, -1.25f, -8, 0.75f, -0.3f),
  };
  for (const Matrix3& s : states) {
    Matrix3 m = s;
    principalValues(m, 3);
    // The invariants do not depend on the order of the eigenvalues, so no sorting is needed. They
    // are formed in double so that the test's own rounding stays far below the tolerances.
    const double a = s[0], b = s[4], c = s[8], d = s[3], e = s[6], f = s[7];
    const double trace = a + b + c;
    const double second = a * b + b * c + a * c - d * d - e * e - f * f;
    const double det = a * b * c + 2 * d * e * f - a * f * f - b * e * e - c * d * d;
    const double l1 = m[0], l2 = m[4], l3 = m[8];
    // Trace, second invariant and determinant are of degree one, two and three in the elements, so
    // their tolerances grow with the same power of the largest element. For the second state that
    // is 60, giving 6e-4 for the trace of -115.
    const double scale = std::max({std::fabs(a), std::fabs(b), std::fabs(c), std::fabs(d),
                                   std::fabs(e), std::fabs(f)});
    EXPECT_NEAR(l1 + l2 + l3, trace, 1e-5 * scale);
    EXPECT_NEAR(l1 * l2 + l2 * l3 + l1 * l3, second, 1e-5 * scale * scale);
    EXPECT_NEAR(l1 * l2 * l3, det, 1e-5 * scale * scale * scale);
    for (int offDiagonal : {1, 2, 3, 5, 6, 7}) EXPECT_LE(std::fabs(m[offDiagonal]), 1e-6 * scale);
  }
}

TEST(PrincipalValues, SolvesAMatrixOfOrderTwo) {
  // The block of order two still sits in rows of three, at 0, 1, 3 and 4. Its eigenvalues are 3 ±
  // sqrt(2), about 1.586 and 4.414; the unused zero at 8 sorts first, so they are found at d[1]
  // and d[2].
  Matrix3 m = {4, 1, 0, 1, 2, 0, 0, 0, 0};
  principalValues(m, 2);
  const std::array<float, 3> d = sortedDiagonal(m);
  EXPECT_NEAR(d[1], 3 - std::sqrt(2.0), 1e-6);
  EXPECT_NEAR(d[2], 3 + std::sqrt(2.0), 1e-6);
}

}  // namespace
}  // namespace lamso5::solver
