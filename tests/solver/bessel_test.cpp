// Bessel functions, their Chebyshev sums and the integration abscissae,
// against tabulated values, the library's own Bessel functions and the
// exactness of Gauss-Legendre quadrature.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "solver/abscissae.h"
#include "solver/bessel.h"

namespace lamso5::solver {
namespace {

struct TabulatedValue {
  int order;
  float x;
  double value;  // Abramowitz and Stegun, table 9.1
};

TEST(BesselJ, AgreesWithTablesOnBothSidesOfEight) {
  const TabulatedValue table[] = {
      {0, 3.0f, -0.2600520}, {1, 3.0f, 0.3390590},  {0, 20.0f, 0.1670247},
      {1, 20.0f, 0.0668331}, {0, 8.0f, 0.1716508},  {1, 8.0f, 0.2346363},
      {0, 1.0f, 0.7651977},  {1, 1.0f, 0.4400506},  {0, 10.0f, -0.2459358},
      {1, 10.0f, 0.0434727}, {0, 8.5f, 0.0419392},  {1, 8.5f, 0.2731220},
  };
  for (const auto& t : table)
    EXPECT_NEAR(besselJ(t.order, t.x), t.value, 1.5e-6) << "J" << t.order << "(" << t.x << ")";
}

TEST(BesselJ, IsExactAtZero) {
  EXPECT_EQ(besselJ(0, 0.0f), 1.0f);
  EXPECT_EQ(besselJ(1, 0.0f), 0.0f);
}

TEST(BesselJ, FollowsTheBesselFunctionsOverTheWholeRange) {
  // Every argument the kernel tables can meet lies below about 72 times the
  // ratio of distance to scale length; sample well past it.
  for (float x = 0.0f; x <= 150.0f; x += 0.137f) {
    EXPECT_NEAR(besselJ(0, x), std::cyl_bessel_j(0.0, double(x)), 2e-6) << "J0(" << x << ")";
    EXPECT_NEAR(besselJ(1, x), std::cyl_bessel_j(1.0, double(x)), 2e-6) << "J1(" << x << ")";
  }
}

TEST(ChebyshevSum, EvaluatesTheHalvedConstantSeries) {
  // Coefficients highest order first; the constant term counts half.
  const float c[] = {0.25f, -1.5f, 0.75f, 2.0f};
  for (double y : {-1.0, -0.6, 0.0, 0.3, 1.0}) {
    const double expected = 0.25 * std::cos(3 * std::acos(y)) - 1.5 * std::cos(2 * std::acos(y)) +
                            0.75 * y + 2.0 / 2;
    EXPECT_NEAR(chebyshevSum(c, 4, static_cast<float>(2 * y)), expected, 1e-6) << "y = " << y;
  }
}

TEST(Abscissae, LieInTheirIntervalsInAscendingOrder) {
  AbscissaTable a{};
  buildAbscissae(a);
  EXPECT_NEAR(a[0], 0.0694318f, 1e-7);
  EXPECT_NEAR(a[3], 0.9305682f, 1e-7);
  // The second interval runs from 1 to the first zero of J0.
  EXPECT_GT(a[4], 1.0f);
  EXPECT_LT(a[7], 2.4048254f);
  EXPECT_LT(a[183], 71.472984f);
  EXPECT_GT(a[183], 69.89507f);
  for (int k = 1; k < AbscissaCount; ++k) EXPECT_LT(a[k - 1], a[k]) << "k = " << k;
}

TEST(Abscissae, BreakPointsAreTheZerosOfJ0AndJ1) {
  // Zeros alternate between J0 and J1, starting with J0 at 2.4048; each
  // break point is within about one float step of its zero, so the function
  // there is at most its slope times that step.
  for (int i = 1; i < IntervalCount; ++i) {
    const double x = breakPoint[i];
    const bool ofJ0 = i % 2 == 1;
    const double value = std::cyl_bessel_j(ofJ0 ? 0.0 : 1.0, x);
    const double slope = std::fabs(std::cyl_bessel_j(ofJ0 ? 1.0 : 0.0, x));
    const double step = std::nextafter(breakPoint[i], 100.0f) - breakPoint[i];
    EXPECT_LE(std::fabs(value), 1.01 * slope * step) << "zero " << i << " at " << x;
  }
}

TEST(Abscissae, WithTheirWeightsIntegrateSeventhDegreePolynomialsExactly) {
  AbscissaTable a{};
  buildAbscissae(a);
  // p(x) = x^7 - 3x^4 + x; its integral from 0 to X.
  auto p = [](double x) { return std::pow(x, 7) - 3 * std::pow(x, 4) + x; };
  auto integral = [](double x) { return std::pow(x, 8) / 8 - 3 * std::pow(x, 5) / 5 + x * x / 2; };
  for (int interval : {0, 1, 20, 45}) {
    const double lower = interval == 0 ? 0.0 : breakPoint[interval - 1];
    const double upper = breakPoint[interval];
    // The interval's width recovered from its outer abscissae, as the
    // integration does.
    const double width = (double(a[4 * interval + 3]) - a[4 * interval]) / largestGaussNode;
    double sum = 0;
    for (int j = 0; j < 4; ++j) sum += gaussWeight[j] * p(a[4 * interval + j]);
    const double exact = integral(upper) - integral(lower);
    EXPECT_NEAR(sum * width, exact, 2e-6 * std::fabs(integral(upper)) + 1e-9) << "interval " << interval;
  }
}

}  // namespace
}  // namespace lamso5::solver
