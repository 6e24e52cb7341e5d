// The half-space closed forms of the engine tests.
#include "support/half_space_closed_forms.h"

#include <cmath>
#include <numbers>

namespace lamso5::testsupport {

// Computes reference stresses and displacements of an elastic half-space by two routes. The axis
// and surface functions evaluate closed expressions directly, while integratedCircularLoad sums
// boussinesqPointLoad over the loaded circle and so also reaches points off the axis at depth. The
// routes can check one another: at the centre of the surface both closed forms give a displacement
// of 2 (1 - nu^2) q a / E. No state is kept between calls.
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
  // Outside the circle the ratio is inverted to keep the elliptic modulus below 1; the std
  // functions take k itself, not k squared. At r = a the first integral is singular, so the edge
  // is excluded.
  const double k = a / r;
  const double radial = (1 - 2 * nu) * q * a * a / (2 * r * r);
  return {0, radial, -radial, -(1 - 2 * nu) * (1 + nu) * q * a * a / (2 * E * r),
          4 * (1 - nu * nu) * q * r / (pi * E) * (std::comp_ellint_2(k) - (1 - k * k) * std::comp_ellint_1(k))};
}

FieldResponse boussinesqPointLoad(const HalfSpaceLoad& material, double x, double y, double z) {
  const double nu = material.poisson, E = material.modulus;
  const double r = std::hypot(x, y);
  const double rr = std::sqrt(r * r + z * z);
  const double pi = std::numbers::pi;
  const double sz = -3 * z * z * z / (2 * pi * std::pow(rr, 5));
  const double trz = -3 * r * z * z / (2 * pi * std::pow(rr, 5));
  const double sr = ((1 - 2 * nu) / (rr * (rr + z)) - 3 * r * r * z / std::pow(rr, 5)) / (2 * pi);
  const double st = (1 - 2 * nu) * (z / std::pow(rr, 3) - 1 / (rr * (rr + z))) / (2 * pi);
  const double ur = (1 + nu) / (2 * pi * E * rr) * (r * z / (rr * rr) - (1 - 2 * nu) * r / (rr + z));
  const double w = (1 + nu) / (2 * pi * E * rr) * (2 * (1 - nu) + z * z / (rr * rr));
  // Turns polar components into X-Y-Z ones; symmetry about the load line leaves no r-theta shear.
  // The division needs x and y not both zero.
  const double c = x / r, s = y / r;
  return {sr * c * c + st * s * s, sr * s * s + st * c * c, sz, (sr - st) * c * s,
          trz * c, trz * s, ur * c, ur * s, w};
}

FieldResponse integratedCircularLoad(const HalfSpaceLoad& load, double x, double y, double z) {
  FieldResponse sum{};
  const double node[] = {-0.861136311594053, -0.339981043584856, 0.339981043584856, 0.861136311594053};
  const double weight[] = {0.347854845137454, 0.652145154862546, 0.652145154862546, 0.347854845137454};
  const int panels = 150, angles = 360;
  const double h = load.radius / panels, dphi = 2 * std::numbers::pi / angles;
  for (int i = 0; i < panels; ++i) {
    for (int j = 0; j < 4; ++j) {
      // Maps the node from [-1, 1] into panel i: in panel 0 the first lands at 0.069 h, so rho is
      // never zero.
      const double rho = (i + 0.5 + node[j] / 2) * h;
      // The four weights add up to 2, hence the half; over the whole circle the areas sum to q pi
      // a^2.
      const double area = load.pressure * rho * weight[j] / 2 * h * dphi;
      for (int k = 0; k < angles; ++k) {
        const double phi = (k + 0.5) * dphi;
        const FieldResponse r = boussinesqPointLoad(load, x - rho * std::cos(phi), y - rho * std::sin(phi), z);
        sum = {sum.sxx + area * r.sxx, sum.syy + area * r.syy, sum.szz + area * r.szz,
               sum.sxy + area * r.sxy, sum.sxz + area * r.sxz, sum.syz + area * r.syz,
               sum.ux + area * r.ux,   sum.uy + area * r.uy,   sum.uz + area * r.uz};
      }
    }
  }
  return sum;
}

}  // namespace lamso5::testsupport
