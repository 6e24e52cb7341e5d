// The half-space response needs the six Lipschitz-Hankel integrals
//   I(n, l) = int_0^inf e^(-m z) m^l J_n(m r) J1(m a) dm,  n = 0, 1; l = -1, 0, 1.
// Neumann's addition theorem turns each Bessel product into an integral over
// an angle of a single Bessel function of m rho, rho^2 = r^2 + a^2 -
// 2 a r cos t, and the m integrals of e^(-m z) J(m rho) are elementary
// (R^2 = z^2 + rho^2, c = cos t):
//   I(0,-1) = 1/pi int (a - r c) / (R + z),      I(1,-1) = -1/pi int c ln(R + z),
//   I(0, 0) = 1/pi int (a - r c) / (R (R + z)),  I(1, 0) =  1/pi int c / R,
//   I(0, 1) = 1/pi int (a - r c) / R^3,          I(1, 1) =  z/pi int c / R^3.
// With t = pi - 2 phi, R = R+ sqrt(1 - k^2 sin^2 phi) and rho^2 = (r + a)^2
// (1 - n sin^2 phi), where R+^2 = z^2 + (r + a)^2, k^2 = 4 a r / R+^2 and n
// = 4 a r / (r + a)^2, so that every angle integral is a combination of the
// complete elliptic integrals K, E and Pi(n, k). 1 / (R + z) = (R - z) /
// rho^2 splits off the surface's discontinuous integrals (1/a or 0 inside
// or outside the circle, and a r / (2 max(a, r)^2)); the logarithm goes by
// parts into sin^2 t / (R (R + z)). The elliptic integrals come from
// Bulirsch's general complete integral cel, with the complementary modulus
// k'^2 = (z^2 + (r - a)^2) / R+^2 and 1 - n = ((r - a) / (r + a))^2
// formed without cancellation, and are arranged so that no two large terms
// cancel near the load edge, where K grows like ln(1 / k') and Pi like 1 /
// sqrt(1 - n).
#include "converged/half_space_depth.h"

#include <cmath>
#include <numbers>

namespace lamso5::converged {
namespace {

struct Integrals {
  double i0m1 = 0, i00 = 0, i01 = 0, i1m1 = 0, i10 = 0, i11 = 0;
};

Integrals lipschitzHankel(double r, double z, double a) {
  const double sum = r + a, difference = a - r;
  const double outerSquare = z * z + sum * sum, outer = std::sqrt(outerSquare);  // R+
  const double k2 = 4 * a * r / outerSquare;
  const double complement = (z * z + difference * difference) / outerSquare;  // k'^2
  const double n = 4 * a * r / (sum * sum), oneMinusN = (difference / sum) * (difference / sum);
  // Pi(n, k) - K = n J enters only as (a - r) J and (1 - n) J, which
  // vanish on the load edge, where J is infinite: there (and within
  // rounding of it) J is dropped.
  const bool edge = !(oneMinusN > 1e-200);
  const CompleteIntegrals integrals = completeIntegrals(complement, edge ? 1.0 : oneMinusN);
  const double B = integrals.b, D = integrals.d, K = B + D, E = K - k2 * D;
  const double J = edge ? 0.0 : integrals.j;
  // The surface's integrals int (a - r c) / rho^2 dt / pi and a r / pi int
  // sin^2 t / rho^2 dt, halfway between their limits on the edge.
  const double inside = edge ? 1 / (2 * a) : r < a ? 1 / a : 0.0;
  const double hoopSurface = r <= a ? r / (2 * a) : a / (2 * r);
  // 1/pi int (a - r c) / (R rho^2) dt.
  const double T = (2 * a * K + difference * n * J) / (std::numbers::pi * a * outer * sum);
  const double f = 2 / std::numbers::pi, cube = outer * outerSquare;
  Integrals s;
  s.i00 = inside - z * T;
  s.i0m1 = f / outer * (difference * K + 2 * r * B) - z * s.i00;
  s.i01 = f / cube * (difference * E / complement + 2 * r * D);
  s.i1m1 = hoopSurface - f * z / outer * (D - oneMinusN * J);
  s.i10 = f / outer * (D - B);
  s.i11 = f * z / cube * (B / complement - D);
  return s;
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

AxisymmetricResponse halfSpaceAtDepth(double r, double z, double a, double modulus, double nu) {
  // Closer to the axis than this the radial and hoop stresses are their
  // axis values to rounding, and the point is taken as on it.
  if (r < 1e-9 * a) return onAxis(z, a, modulus, nu);
  const Integrals I = lipschitzHankel(r, z, a);
  const double twoG = modulus / (1 + nu);
  const double radialPart = -(1 - 2 * nu) * I.i1m1 + z * I.i10;  // 2 G u / a
  // radialPart, odd in r, is formed from terms some R+ / r times larger:
  // over r it would lose as many digits. Near the axis its ratio to r is
  // taken at the axis instead (from the axis stresses, a hoop stress of
  // a (-2 nu I(0, 0) + radialPart / r) with I(0, 0) = (1 - z / R) / a):
  // off by some (r / R+)^2, which below this ratio is less than the
  // digits lost.
  double overR = radialPart / r;
  const double outer = std::sqrt(z * z + (r + a) * (r + a));
  if (r < 1.5e-5 * outer) overR = onAxis(z, a, modulus, nu).hoop / a + 2 * nu * (1 - z / std::hypot(a, z)) / a;
  AxisymmetricResponse out;
  out.vertical = -a * (I.i00 + z * I.i01);
  out.shear = -a * z * I.i11;
  out.u = a / twoG * radialPart;
  out.w = a / twoG * (2 * (1 - nu) * I.i0m1 + z * I.i00);
  out.hoop = a * (-2 * nu * I.i00 + overR);
  out.radial = a * (-I.i00 + z * I.i01 - overR);
  return out;
}

}  // namespace lamso5::converged
