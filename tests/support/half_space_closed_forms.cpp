// The half-space closed forms of the engine tests.
#include "support/half_space_closed_forms.h"

#include <cmath>
#include <numbers>

namespace lamso5::testsupport {

AxisResponse halfSpaceOnAxis(const HalfSpaceLoad& l, double z) {
  const double a = l.radius, q = l.pressure, nu = l.poisson;
  const double r = std::sqrt(a * a + z * z);
  const double z3 = z * z * z / (r * r * r);
  return {-q * (1 - z3), -q / 2 * ((1 + 2 * nu) - 2 * (1 + nu) * z / r + z3),
          (1 + nu) * q / l.modulus * (a * a / r + (1 - 2 * nu) * (r - z))};
}

SurfaceResponse halfSpaceOnSurface(const HalfSpaceLoad& l, double r) {
  const double a = l.radius, q = l.pressure, nu = l.poisson, E = l.modulus;
  const double pi = std::numbers::pi;
  if (r < a) {
    return {-q, -q * (1 + 2 * nu) / 2, -q * (1 + 2 * nu) / 2, -(1 - 2 * nu) * (1 + nu) * q * r / (2 * E),
            4 * (1 - nu * nu) * q * a / (pi * E) * std::comp_ellint_2(r / a)};
  }
  const double k = a / r;
  const double radial = (1 - 2 * nu) * q * a * a / (2 * r * r);
  return {0, radial, -radial, -(1 - 2 * nu) * (1 + nu) * q * a * a / (2 * E * r),
          4 * (1 - nu * nu) * q * r / (pi * E) * (std::comp_ellint_2(k) - (1 - k * k) * std::comp_ellint_1(k))};
}

}  // namespace lamso5::testsupport
