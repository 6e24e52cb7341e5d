// Principal values by cyclic Jacobi rotations in double precision (robust
// for equal and nearly equal eigenvalues, where the trigonometric closed
// form loses digits), then the derived strains.
#include "converged/point_quantities.h"

#include <algorithm>
#include <cmath>
#include <functional>

namespace lamso5::converged {
namespace {

using Matrix = std::array<std::array<double, 3>, 3>;

// One rotation that annihilates a[p][q] (Golub and Van Loan's symmetric
// Schur decomposition).
void rotate(Matrix& a, int p, int q) {
  if (a[p][q] == 0) return;
  const double theta = (a[q][q] - a[p][p]) / (2 * a[p][q]);
  const double t = (theta >= 0 ? 1 : -1) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
  const double c = 1 / std::sqrt(t * t + 1), s = t * c;
  for (int k = 0; k < 3; ++k) {
    const double kp = a[k][p], kq = a[k][q];
    a[k][p] = c * kp - s * kq;
    a[k][q] = s * kp + c * kq;
  }
  for (int k = 0; k < 3; ++k) {
    const double pk = a[p][k], qk = a[q][k];
    a[p][k] = c * pk - s * qk;
    a[q][k] = s * pk + c * qk;
  }
  a[p][q] = a[q][p] = 0;
}

}  // namespace

void addCircularLoad(FieldValues& f, const AxisymmetricResponse& r, double pressure, double dx, double dy) {
  const double distance = std::hypot(dx, dy);
  if (distance == 0) {
    f.sxx += pressure * r.radial;
    f.syy += pressure * r.hoop;
    f.szz += pressure * r.vertical;
    f.uz += pressure * r.w;
    return;
  }
  const double c = dx / distance, s = dy / distance;
  f.sxx += pressure * (c * c * r.radial + s * s * r.hoop);
  f.syy += pressure * (s * s * r.radial + c * c * r.hoop);
  f.szz += pressure * r.vertical;
  f.sxy += pressure * (r.radial - r.hoop) * c * s;
  f.sxz += pressure * c * r.shear;
  f.syz += pressure * s * r.shear;
  f.ux += pressure * c * r.u;
  f.uy += pressure * s * r.u;
  f.uz += pressure * r.w;
}

std::array<double, 3> principalValues(double xx, double yy, double zz, double xy, double xz, double yz) {
  Matrix a = {{{xx, xy, xz}, {xy, yy, yz}, {xz, yz, zz}}};
  const double scale = std::fabs(xx) + std::fabs(yy) + std::fabs(zz) + std::fabs(xy) + std::fabs(xz) + std::fabs(yz);
  // Quadratic convergence: a handful of sweeps reach rounding level.
  for (int sweep = 0; sweep < 20; ++sweep) {
    const double off = std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]);
    if (off <= 1e-17 * scale) break;
    rotate(a, 0, 1);
    rotate(a, 0, 2);
    rotate(a, 1, 2);
  }
  std::array<double, 3> v = {a[0][0], a[1][1], a[2][2]};
  std::sort(v.begin(), v.end(), std::greater<>());
  return v;
}

Quantities pointQuantities(const FieldValues& f, double modulus, double nu) {
  const std::array<double, 3> ps = principalValues(f.sxx, f.syy, f.szz, f.sxy, f.sxz, f.syz);
  const std::array<double, 3> pss = {(ps[0] - ps[2]) / 2, (ps[0] - ps[1]) / 2, (ps[1] - ps[2]) / 2};
  const double shearCompliance = 2 * (1 + nu) / modulus;
  auto strain = [&](double s1, double s2, double s3) { return (s1 - (s2 + s3) * nu) / modulus; };
  return {f.sxx,
          f.syy,
          f.szz,
          f.sxy,
          f.sxz,
          f.syz,
          ps[0],
          ps[1],
          ps[2],
          pss[0],
          pss[1],
          pss[2],
          f.ux,
          f.uy,
          f.uz,
          strain(f.sxx, f.syy, f.szz),
          strain(f.syy, f.sxx, f.szz),
          strain(f.szz, f.sxx, f.syy),
          shearCompliance * f.sxy,
          shearCompliance * f.sxz,
          shearCompliance * f.syz,
          strain(ps[0], ps[1], ps[2]),
          strain(ps[1], ps[0], ps[2]),
          strain(ps[2], ps[0], ps[1]),
          shearCompliance * pss[0],
          shearCompliance * pss[1],
          shearCompliance * pss[2]};
}

}  // namespace lamso5::converged
