// Closed forms of the loaded half-space surface, obtained from the transform
// integrals int J0(mr) J1(ma) dm (1/a, 1/(2a), 0 inside, on, outside the
// circle), int J1(mr) J1(ma) / m dm (r/(2a) inside, a/(2r) outside) and
// int J0(mr) J1(ma) / m dm (elliptic integrals).
#include "converged/half_space_surface.h"

#include <cmath>
#include <numbers>

namespace lamso5::converged {
namespace {

struct Elliptic {
  double k, e;  // complete elliptic integrals of the first and second kind
};

// K and E of modulus k < 1 by the arithmetic-geometric mean (Abramowitz and
// Stegun 17.6): quadratic convergence, a few square roots instead of the
// library's Carlson forms.
Elliptic completeElliptic(double modulus) {
  double a = 1, g = std::sqrt((1 - modulus) * (1 + modulus));
  double sum = modulus * modulus / 2, weight = 0.5;  // sum of 2^(n-1) c_n^2
  for (int n = 0; n < 12 && a - g > 1e-16 * a; ++n) {
    const double c = (a - g) / 2;
    const double next = (a + g) / 2;
    g = std::sqrt(a * g);
    a = next;
    weight *= 2;
    sum += weight * c * c;
  }
  const double k = std::numbers::pi / (2 * a);
  return {k, k * (1 - sum)};
}

}  // namespace

AxisymmetricResponse halfSpaceSurface(double r, double a, double modulus, double nu) {
  AxisymmetricResponse out;
  const double c = 1 - 2 * nu;
  const double deflectionScale = 4 * (1 - nu * nu) / (std::numbers::pi * modulus);
  const double radialScale = -c * (1 + nu) / (2 * modulus);
  if (r < a) {
    out.vertical = -1;
    out.radial = out.hoop = -(1 + 2 * nu) / 2;
    out.u = radialScale * r;
    out.w = deflectionScale * a * completeElliptic(r / a).e;
  } else if (r > a) {
    const double k = a / r;
    out.radial = c * k * k / 2;
    out.hoop = -out.radial;
    out.u = radialScale * a * k;
    const Elliptic integrals = completeElliptic(k);
    out.w = deflectionScale * r * (integrals.e - (1 - k * k) * integrals.k);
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
