// The half-space response needs the six Lipschitz-Hankel integrals
//   I(n, l) = int_0^inf e^(-m z) m^l J_n(m r) J1(m a) dm,  n = 0, 1; l = -1, 0, 1.
// Neumann's addition theorem turns each Bessel product into an integral over
// an angle of a single Bessel function of m rho, rho^2 = r^2 + a^2 -
// 2 a r cos t:
//   J1(m r) J1(m a) = 1/pi int_0^pi J0(m rho) cos t dt,
//   J0(m r) J1(m a) = 1/pi int_0^pi J1(m rho) (a - r cos t) / rho dt,
// and the m integrals of e^(-m z) J(m rho) are elementary (R^2 = z^2 +
// rho^2):
//   I(0,-1) = 1/pi int (a - r c) / (R + z),      I(1,-1) = -1/pi int c ln(R + z),
//   I(0, 0) = 1/pi int (a - r c) / (R (R + z)),  I(1, 0) =  1/pi int c / R,
//   I(0, 1) = 1/pi int (a - r c) / R^3,          I(1, 1) =  z/pi int c / R^3
// (c = cos t; in I(1,-1) the divergent constant of int e^(-mz) J0 / m
// vanishes against int c dt = 0). Near the load edge at small depth the
// integrands peak at t = 0 with width d = R(0) / sqrt(a r); the map t = d
// sinh v makes them smooth in v, and Gauss-Legendre panels of half a unit
// in v reach rounding level.
#include "converged/half_space_depth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

namespace lamso5::converged {
namespace {

// 8-point Gauss-Legendre on [-1, 1].
constexpr std::array<double, 8> glNodes = {-0.9602898564975363, -0.7966664774136267, -0.5255324099163290,
                                           -0.1834346424956498, 0.1834346424956498,  0.5255324099163290,
                                           0.7966664774136267,  0.9602898564975363};
constexpr std::array<double, 8> glWeights = {0.1012285362903763, 0.2223810344533745, 0.3137066458778873,
                                             0.3626837833783620, 0.3626837833783620, 0.3137066458778873,
                                             0.2223810344533745, 0.1012285362903763};
// Panels of half a unit in v reach 3e-12 of the pressure; of a whole unit,
// at half the evaluations, 2.4e-11 (measured from the axis to 50 radii,
// depths 1e-4 to 3 radii, against panels of an eighth).
double panelLength(double tolerance) { return tolerance >= 1e-9 ? 1.0 : 0.5; }

struct Integrals {
  double i0m1 = 0, i00 = 0, i01 = 0, i1m1 = 0, i10 = 0, i11 = 0;
};

Integrals lipschitzHankel(double r, double z, double a, double tolerance) {
  const double closest = std::sqrt(z * z + (r - a) * (r - a));
  const double width = closest / std::sqrt(a * r);
  const double end = std::asinh(std::numbers::pi / width);
  const int panels = std::max(1, static_cast<int>(std::ceil(end / panelLength(tolerance))));
  const double half = end / panels / 2;
  Integrals s;
  for (int p = 0; p < panels; ++p) {
    const double centre = (2 * p + 1) * half;
    for (int i = 0; i < 8; ++i) {
      const double v = centre + half * glNodes[i];
      const double t = width * std::sinh(v);
      const double weight = glWeights[i] * half * width * std::cosh(v);
      // 1 - cos t and rho^2 without the cancellation of r^2 + a^2 - 2 a r c,
      // which near the load edge at a small depth leaves rounding noise
      // (even a negative square) where R itself is tiny.
      const double sine = std::sin(t / 2);
      const double versine = 2 * sine * sine;
      const double c = 1 - versine;
      const double R = std::sqrt(z * z + (r - a) * (r - a) + 2 * a * r * versine);
      const double edge = (a - r) + r * versine;
      const double inverseR = 1 / R, inverseRz = 1 / (R + z);
      const double inverseR3 = inverseR * inverseR * inverseR;
      s.i0m1 += weight * edge * inverseRz;
      s.i00 += weight * edge * inverseR * inverseRz;
      s.i01 += weight * edge * inverseR3;
      s.i1m1 -= weight * c * std::log(R + z);
      s.i10 += weight * c * inverseR;
      s.i11 += weight * c * inverseR3;
    }
  }
  const double f = 1 / std::numbers::pi;
  return {f * s.i0m1, f * s.i00, f * s.i01, f * s.i1m1, f * s.i10, f * z * s.i11};
}

// On the axis (Timoshenko and Goodier; the displacement integrates the
// Boussinesq point load over the circle).
AxisymmetricResponse onAxis(double z, double a, double modulus, double nu) {
  const double R = std::sqrt(a * a + z * z);
  const double z3 = z * z * z / (R * R * R);
  AxisymmetricResponse out;
  out.vertical = -(1 - z3);
  out.radial = out.hoop = -((1 + 2 * nu) - 2 * (1 + nu) * z / R + z3) / 2;
  out.w = (1 + nu) / modulus * (a * a / R + (1 - 2 * nu) * (R - z));
  return out;
}

}  // namespace

AxisymmetricResponse halfSpaceAtDepth(double r, double z, double a, double modulus, double nu, double tolerance) {
  // Closer to the axis than this, the 1/r of the tangential terms would
  // cost more digits than the axis values differ by.
  if (r < 1e-9 * a) return onAxis(z, a, modulus, nu);
  const Integrals I = lipschitzHankel(r, z, a, tolerance);
  const double twoG = modulus / (1 + nu);
  const double radialPart = -(1 - 2 * nu) * I.i1m1 + z * I.i10;  // 2 G u / a
  AxisymmetricResponse out;
  out.vertical = -a * (I.i00 + z * I.i01);
  out.shear = -a * z * I.i11;
  out.u = a / twoG * radialPart;
  out.w = a / twoG * (2 * (1 - nu) * I.i0m1 + z * I.i00);
  out.hoop = a * (-2 * nu * I.i00 + radialPart / r);
  out.radial = a * (-I.i00 + z * I.i01 - radialPart / r);
  return out;
}

}  // namespace lamso5::converged
