// Eigenvalues of a small symmetric matrix by the classical Jacobi method.
#pragma once

#include <array>

namespace lamso5::solver {

// A matrix of order up to 3 stored column by column with leading dimension
// 3: element (i, j), 0-based, at [i + 3j].
using Matrix3 = std::array<float, 9>;

// Rotates the matrix in place until its off-diagonal elements are negligible;
// the diagonal then holds the eigenvalues in no particular order.
void principalValues(Matrix3& matrix, int order);

}  // namespace lamso5::solver
