// Principal values of symmetric 3 x 3 stress states: diagonal states of
// known values turned by rotations, well apart, nearly coincident and equal,
// large means with small deviations; both ways of finding them (the closed
// form and the rotations it falls back on, one state at a time and many in
// vector lanes) give the known values.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <vector>

#include "converged/point_quantities.h"

namespace lamso5::converged {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// R(alpha about z) R(beta about y) R(gamma about z).
Matrix rotation(double alpha, double beta, double gamma) {
  const double ca = std::cos(alpha), sa = std::sin(alpha), cb = std::cos(beta), sb = std::sin(beta);
  const double cg = std::cos(gamma), sg = std::sin(gamma);
  return {{{ca * cb * cg - sa * sg, -ca * cb * sg - sa * cg, ca * sb},
           {sa * cb * cg + ca * sg, -sa * cb * sg + ca * cg, sa * sb},
           {-sb * cg, sb * sg, cb}}};
}

TEST(PrincipalValues, RotatedDiagonalStatesGiveTheirValuesLargestFirst) {
  const std::array<double, 3> cases[] = {
      {3, -1, -7},           // well apart
      {2, 2, -5},            // two equal
      {2, 2 + 1e-9, -5},     // two nearly coincident
      {-0.7, -0.7, -0.7},    // hydrostatic
      {0, 0, 0},
      {-100, -100.001, -99.9995},  // a large mean, small deviations
      {1e-20, -3e-20, 2e-20},      // tiny
      {5, 1e-7, -1e-7},
      {0.4, -2.5, 1.3},
  };
  const Matrix turns[] = {rotation(0, 0, 0), rotation(0.3, 1.1, -0.4), rotation(2.0, 0.01, 0.7),
                          rotation(-1.2, 2.9, 3.0), rotation(0.9, -0.6, 1.7)};
  // Every state one by one, then all at once in vector lanes (with the
  // rotations for those whose values nearly coincide); the count is no
  // multiple of any vector width, so that the last lanes are padded.
  std::vector<double> columns[6];
  std::vector<std::array<double, 3>> expectations;
  std::vector<double> scales;
  for (const auto& values : cases) {
    std::array<double, 3> expected = values;
    std::sort(expected.begin(), expected.end(), std::greater<>());
    const double scale = std::max({std::fabs(values[0]), std::fabs(values[1]), std::fabs(values[2])});
    for (const Matrix& r : turns) {
      Matrix a{};
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
          for (int k = 0; k < 3; ++k) a[i][j] += r[i][k] * values[k] * r[j][k];
      const std::array<double, 3> v = principalValues(a[0][0], a[1][1], a[2][2], a[0][1], a[0][2], a[1][2]);
      for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(v[i], expected[i], 1e-13 * scale) << values[0] << " " << values[1] << " " << values[2];
      const double components[6] = {a[0][0], a[1][1], a[2][2], a[0][1], a[0][2], a[1][2]};
      for (int c = 0; c < 6; ++c) columns[c].push_back(components[c]);
      expectations.push_back(expected);
      scales.push_back(scale);
    }
  }
  const std::size_t n = expectations.size();
  std::vector<double> first(n), second(n), third(n);
  std::vector<unsigned char> flags;
  principalValues({columns[0].data(), columns[1].data(), columns[2].data(), columns[3].data(), columns[4].data(),
                   columns[5].data()},
                  n, first.data(), second.data(), third.data(), flags);
  for (std::size_t s = 0; s < n; ++s) {
    const std::array<double, 3>& e = expectations[s];
    EXPECT_NEAR(first[s], e[0], 1e-13 * scales[s]) << "state " << s << " in lanes";
    EXPECT_NEAR(second[s], e[1], 1e-13 * scales[s]) << "state " << s << " in lanes";
    EXPECT_NEAR(third[s], e[2], 1e-13 * scales[s]) << "state " << s << " in lanes";
  }
}

}  // namespace
}  // namespace lamso5::converged
