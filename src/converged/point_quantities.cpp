// Principal values by the trigonometric closed form where the three are
// well apart, by cyclic Jacobi rotations where two nearly coincide (there
// the closed form's arccosine loses half the digits); then the derived
// strains.
#include "converged/point_quantities.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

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
  addCircularLoad(f, r, pressure, dx, dy, std::hypot(dx, dy));
}


namespace {

std::array<double, 3> byRotations(double xx, double yy, double zz, double xy, double xz, double yz) {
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

}  // namespace

std::array<double, 3> principalValues(double xx, double yy, double zz, double xy, double xz, double yz) {
  // With q the mean and p the root-mean-square deviation, the values are q
  // + 2 p cos(phi + 2 pi k / 3), cos 3 phi = det((A - q I) / p) / 2.
  const double q = (xx + yy + zz) / 3;
  const double dx = xx - q, dy = yy - q, dz = zz - q;
  const double offDiagonal = xy * xy + xz * xz + yz * yz;
  const double p = std::sqrt((dx * dx + dy * dy + dz * dz + 2 * offDiagonal) / 6);
  if (p == 0) return {q, q, q};
  const double inverse = 1 / p;
  const double bx = dx * inverse, by = dy * inverse, bz = dz * inverse;
  const double bxy = xy * inverse, bxz = xz * inverse, byz = yz * inverse;
  const double r = (bx * (by * bz - byz * byz) - bxy * (bxy * bz - byz * bxz) + bxz * (bxy * byz - by * bxz)) / 2;
  if (!(std::fabs(r) < nearlyCoincident)) return byRotations(xx, yy, zz, xy, xz, yz);
  // cos(phi + 2 pi / 3) from the sine and cosine of phi: one sincos.
  const double phi = std::acos(r) / 3, c = std::cos(phi), s = std::sin(phi);
  const double largest = q + 2 * p * c;
  const double smallest = q - p * (c + std::numbers::sqrt3 * s);
  return {largest, 3 * q - largest - smallest, smallest};
}

void principalValues(const SymmetricStates& s, std::size_t n, double* first, double* second, double* third,
                     std::vector<unsigned char>& flags) {
  flags.resize(n);
  principalValuesInLanes(s, n, first, second, third, flags.data());
  for (std::size_t i = 0; i < n; ++i)
    if (flags[i]) {
      const std::array<double, 3> v = principalValues(s.xx[i], s.yy[i], s.zz[i], s.xy[i], s.xz[i], s.yz[i]);
      first[i] = v[0];
      second[i] = v[1];
      third[i] = v[2];
    }
}

Quantities pointQuantities(const FieldValues& f, double modulus, double nu) {
  return pointQuantities(f, modulus, nu, principalValues(f.sxx, f.syy, f.szz, f.sxy, f.sxz, f.syz));
}

Quantities pointQuantities(const FieldValues& f, double modulus, double nu, const std::array<double, 3>& ps) {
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
