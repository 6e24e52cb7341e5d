// Closed forms of the loaded half-space surface, obtained from the transform
// integrals int J0(mr) J1(ma) dm (1/a, 1/(2a), 0 inside, on, outside the
// circle), int J1(mr) J1(ma) / m dm (r/(2a) inside, a/(2r) outside) and
// int J0(mr) J1(ma) / m dm (elliptic integrals).
#include "converged/half_space_surface.h"

#include <cmath>
#include <numbers>

namespace lamso5::converged {

AxisymmetricResponse halfSpaceSurface(double r, double a, double modulus, double nu) {
  AxisymmetricResponse out;
  const double c = 1 - 2 * nu;
  const double deflectionScale = 4 * (1 - nu * nu) / (std::numbers::pi * modulus);
  const double radialScale = -c * (1 + nu) / (2 * modulus);
  if (r < a) {
    out.vertical = -1;
    out.radial = out.hoop = -(1 + 2 * nu) / 2;
    out.u = radialScale * r;
    out.w = deflectionScale * a * std::comp_ellint_2(r / a);
  } else if (r > a) {
    const double k = a / r;
    out.radial = c * k * k / 2;
    out.hoop = -out.radial;
    out.u = radialScale * a * k;
    out.w = deflectionScale * r * (std::comp_ellint_2(k) - (1 - k * k) * std::comp_ellint_1(k));
  } else {
    out.vertical = -0.5;
    out.radial = -nu;
    out.hoop = -0.5;
    out.u = radialScale * a;
    out.w = deflectionScale * a;
  }
  return out;
}

}  // namespace lamso5::converged
