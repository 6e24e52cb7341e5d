// J0 and J1 from Chebyshev series: one series in x^2 up to 8, and the
// asymptotic amplitude and phase series beyond.
#include "solver/bessel.h"

#include <array>
#include <cmath>

namespace lamso5::solver {
namespace {

const std::array<float, 12> j0Small = {
    -3e-09f,      7.6e-08f,    -1.762e-06f,  3.246e-05f,    -0.000460626f, 0.00481918f,
    -0.03489377f, 0.1580671f,  -0.37009498f, 0.26517862f,   -0.008723442f, 0.31545594f};
const std::array<float, 12> j1Small = {
    -1e-09f,       2.9e-08f,    -7.62e-07f,   1.5887e-05f, -0.000260444f, 0.00324027f,
    -0.029175526f, 0.17770912f, -0.66144395f, 1.2879941f,  -1.1918012f,   1.2967175f};
const std::array<float, 5> p0Large = {2e-09f, -5.2e-08f, 3.075e-06f, -0.000536522f, 1.9989207f};
const std::array<float, 5> q0Large = {-1e-09f, 1.8e-08f, -7.41e-07f, 6.8385e-05f, -0.03111171f};
const std::array<float, 5> p1Large = {-2e-09f, 6.2e-08f, -3.987e-06f, 0.00089899f, 2.001806f};
const std::array<float, 5> q1Large = {1e-09f, -2.1e-08f, 9.14e-07f, -9.6277e-05f, 0.09355558f};

constexpr float quarterPi = 0.7853982f;
constexpr float threeQuarterPi = 2.3561945f;
constexpr float sqrtTwoOverPi = 0.7978846f;

}  // namespace

float chebyshevSum(const float* coefficients, int count, float t) {
  // Clenshaw: w(k+2) = w(k+1) t - w(k) + c(k) from w(1) = w(2) = 0; the sum
  // is (w(n+2) - w(n)) / 2, so the last three values are kept.
  // After step k, w0, w1, w2 hold w(k), w(k+1), w(k+2).
  float w0 = 0.0f;
  float w1 = 0.0f;
  float w2 = 0.0f;
  for (int k = 0; k < count; ++k) {
    const float next = static_cast<float>(double(w2) * t - w1 + coefficients[k]);
    w0 = w1;
    w1 = w2;
    w2 = next;
  }
  return static_cast<float>((double(w2) - w0) * 0.5);
}

float besselJ(int order, float x) {
  if (x - 8.0f <= 0.0f) {
    const float t = static_cast<float>(double(x) * x * 0.0625 - 2.0);
    if (order == 0) return chebyshevSum(j0Small.data(), 12, t);
    return static_cast<float>(double(chebyshevSum(j1Small.data(), 12, t)) * x / 8.0);
  }
  const float t = static_cast<float>(256.0 / (double(x) * x) - 2.0);
  const float phase = x - (order == 0 ? quarterPi : threeQuarterPi);
  const float p = chebyshevSum(order == 0 ? p0Large.data() : p1Large.data(), 5, t);
  const float q = chebyshevSum(order == 0 ? q0Large.data() : q1Large.data(), 5, t);
  float v = static_cast<float>(-(double(q) * (8.0 / x) * std::sin(double(phase))));
  v = static_cast<float>(std::cos(double(phase)) * p + v);
  return static_cast<float>(double(v) * sqrtTwoOverPi / std::sqrt(double(x)));
}

}  // namespace lamso5::solver
