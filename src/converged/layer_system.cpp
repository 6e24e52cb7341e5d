// The layer equations for one Hankel parameter: two surface conditions,
// four at every interface and two at a rigid base, solved layer by layer.
//
// With f(z) the depth part of the Love function (f = m^-3 [g1(s) + g2(u)],
// g1 = (A + B s) e^-s, g2 = (C + D u) e^-u, s and u measured from the top
// and from the bottom of the layer), the transformed fields are
//   vertical stress      (1-nu) f''' - (2-nu) m^2 f'
//   shear stress          m (nu f'' + (1-nu) m^2 f)
//   2 G radial displ.     m f'
//   2 G vertical displ.   (1-2nu) f'' - 2 (1-nu) m^2 f
// which give the linear forms in (A, B, C, D) of `fieldForms`. Nothing
// divides by 1 - 2 nu, so nu = 0.5 needs no special case.
#include "converged/layer_system.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

namespace lamso5::converged {
namespace {

using Forms = LayerSystem::Forms4;
using enum LayerSystem::Field;

// Coefficients of A, B, C, D in the four fields at local coordinates s, u
// (e = e^-s, eu = e^-u), per unit of m^0; displacements still carry 2 G m.
Forms fieldForms(double nu, double s, double e, double u, double eu) {
  const double c = 1 - 2 * nu;
  Forms f;
  f[Vertical] = {e, (c + s) * e, -eu, -(c + u) * eu};
  f[Shear] = {e, (s - 2 * nu) * e, eu, (u - 2 * nu) * eu};
  f[Radial] = {-e, (1 - s) * e, eu, -(1 - u) * eu};
  f[Deflection] = {-e, -(2 * c + s) * e, -eu, -(2 * c + u) * eu};
  return f;
}

}  // namespace

LayerSystem::LayerSystem(const Structure& structure)
    : layers_(structure.layers), interfaces_(structure.interfaces), bottomKind_(structure.bottom),
      semiInfinite_(structure.bottom == Bottom::SemiInfinite) {
  const int n = layerCount();
  interfaces_.resize(std::max(0, n - 1));
  double depth = 0;
  for (int i = 0; i < n; ++i) {
    top_.push_back(depth);
    if (finite(i)) depth += layers_[i].thickness;
    bottom_.push_back(finite(i) ? depth : std::numeric_limits<double>::infinity());
    shear_.push_back(layers_[i].modulus / (2 * (1 + layers_[i].poisson)));
  }
  prepareEliminations();
}

namespace {

// `steps` steps of Gaussian elimination with partial pivoting on the four
// rows of a, the same row operations applied to b. Entries left of the
// diagonal are not cleared; nothing reads them.
template <std::size_t N, std::size_t M>
void eliminate(std::array<std::array<double, N>, 4>& a, std::array<std::array<double, M>, 4>& b, int steps) {
  for (int k = 0; k < steps; ++k) {
    int p = k;
    for (int i = k + 1; i < 4; ++i)
      if (std::fabs(a[i][k]) > std::fabs(a[p][k])) p = i;
    std::swap(a[k], a[p]);
    std::swap(b[k], b[p]);
    const double inverse = 1 / a[k][k];
    for (int i = k + 1; i < 4; ++i) {
      const double f = a[i][k] * inverse;
      for (std::size_t j = k + 1; j < N; ++j) a[i][j] -= f * a[k][j];
      for (std::size_t c = 0; c < M; ++c) b[i][c] -= f * b[k][c];
    }
  }
}

// Solves the 4 x 4 system a x = b for two right-hand sides; b becomes x.
void solve4(std::array<std::array<double, 4>, 4>& a, std::array<std::array<double, 2>, 4>& b) {
  eliminate(a, b, 4);
  for (int k = 3; k >= 0; --k) {
    for (int c = 0; c < 2; ++c) {
      double v = b[k][c];
      for (int j = k + 1; j < 4; ++j) v -= a[k][j] * b[j][c];
      b[k][c] = v / a[k][k];
    }
  }
}

// The 2 x 2 matrix x with m x = -r for 2 x 2 m and r (Cramer's rule; m is
// well conditioned wherever it is used: rigid-base and surface blocks).
Matrix2 minusInverseTimes(const Matrix2& m, const Matrix2& r) {
  const double det = m[0] * m[3] - m[1] * m[2];
  return {-(m[3] * r[0] - m[1] * r[2]) / det, -(m[3] * r[1] - m[1] * r[3]) / det,
          -(m[0] * r[2] - m[2] * r[0]) / det, -(m[0] * r[3] - m[2] * r[1]) / det};
}

std::array<double, 2> times(const Matrix2& m, double x, double y) { return {m[0] * x + m[1] * y, m[2] * x + m[3] * y}; }

}  // namespace

// The first two columns of an interface's system, the rising
// coefficients of the layer above at its bottom, do not depend on m unless
// the interface is a spring (whose stiffness enters as k / m). Their two
// elimination steps, with the pivots chosen on those constant values, are
// done here once: E X = [U; 0].
void LayerSystem::prepareEliminations() {
  const int n = layerCount();
  eliminations_.assign(std::max(0, n - 1), {});
  decay_.assign(n, 1.0);
  for (int i = 0; i + 1 < n; ++i) {
    Elimination& el = eliminations_[i];
    el.constant = interfaces_[i].bond != Bond::Spring;
    if (!el.constant) continue;
    Forms4 upper, lower;
    interfaceRows(1.0, i, upper, lower);
    std::array<std::array<double, 2>, 4> x;
    for (int row = 0; row < 4; ++row) x[row] = {upper[row][2], upper[row][3]};
    std::array<std::array<double, 4>, 4> e{};
    for (int row = 0; row < 4; ++row) e[row][row] = 1;
    eliminate(x, e, 2);
    el.transform = e;
    // U as 1 / u00, u01, 1 / u11: the solves multiply instead of divide.
    el.upper = {1 / x[0][0], x[0][1], 0, 1 / x[1][1]};
  }
}

// With E applied, rows 2 and 3 hold a 2 x 2 system for the next layer's
// falling coefficients alone; rows 0 and 1 then give the rising ones by
// back substitution through U. No branch depends on the data.
void LayerSystem::solveWithElimination(const Elimination& el, const std::array<std::array<double, 4>, 4>& a,
                                       std::array<std::array<double, 2>, 4>& b) {
  std::array<std::array<double, 2>, 4> y{}, rhs{};
  for (int row = 0; row < 4; ++row)
    for (int k = 0; k < 4; ++k) {
      const double e = el.transform[row][k];
      y[row][0] += e * a[k][2];
      y[row][1] += e * a[k][3];
      rhs[row][0] += e * b[k][0];
      rhs[row][1] += e * b[k][1];
    }
  const double inverse = 1 / (y[2][0] * y[3][1] - y[2][1] * y[3][0]);
  std::array<double, 2> next0, next1;  // the falling coefficients for each right-hand side
  for (int c = 0; c < 2; ++c) {
    next0[c] = (rhs[2][c] * y[3][1] - y[2][1] * rhs[3][c]) * inverse;
    next1[c] = (y[2][0] * rhs[3][c] - rhs[2][c] * y[3][0]) * inverse;
  }
  const Matrix2& u = el.upper;
  for (int c = 0; c < 2; ++c) {
    const double r1 = rhs[1][c] - y[1][0] * next0[c] - y[1][1] * next1[c];
    const double d = r1 * u[3];
    const double r0 = rhs[0][c] - y[0][0] * next0[c] - y[0][1] * next1[c] - u[1] * d;
    b[0][c] = r0 * u[0];
    b[1][c] = d;
    b[2][c] = next0[c];
    b[3][c] = next1[c];
  }
}

// Both use decay_[i] = e^(-m h_i) of the current solve.
LayerSystem::Forms4 LayerSystem::topForms(double m, int i) const {
  const double u = finite(i) ? m * layers_[i].thickness : 0.0;
  return fieldForms(layers_[i].poisson, 0, 1, u, decay_[i]);
}

LayerSystem::Forms4 LayerSystem::bottomForms(double m, int i) const {
  return fieldForms(layers_[i].poisson, m * layers_[i].thickness, decay_[i], 0, 1);
}

// The four conditions of interface i as rows over the coefficients of the
// layer above (first) and of the layer below (second).
void LayerSystem::interfaceRows(double m, int i, Forms4& upper, Forms4& lower) const {
  const Forms above = bottomForms(m, i), below = topForms(m, i + 1);
  const double gi = shear_[i], gj = shear_[i + 1], g = std::min(gi, gj);
  auto scaled = [](const std::array<double, 4>& row, double f) {
    return std::array<double, 4>{f * row[0], f * row[1], f * row[2], f * row[3]};
  };
  const std::array<double, 4> zero{};
  // Displacement rows scaled by the smaller shear modulus: entries <= 1.
  upper[0] = above[Vertical];
  lower[0] = scaled(below[Vertical], -1);
  upper[1] = scaled(above[Deflection], g / gi);
  lower[1] = scaled(below[Deflection], -g / gj);
  const Interface& joint = interfaces_[i];
  switch (joint.bond) {
    case Bond::Bonded:
      upper[2] = above[Shear];
      lower[2] = scaled(below[Shear], -1);
      upper[3] = scaled(above[Radial], g / gi);
      lower[3] = scaled(below[Radial], -g / gj);
      break;
    case Bond::Frictionless:
      upper[2] = above[Shear];
      lower[2] = zero;
      upper[3] = zero;
      lower[3] = below[Shear];
      break;
    case Bond::Spring: {
      // tau = k (u_below - u_above), u = radial form / (2 G m); divided by
      // 1 + kappa so that the row tends to the bonded one as k grows and to
      // the frictionless one as k vanishes.
      const double kappa = joint.stiffness / (2 * m * g);
      const double w = 1 / (1 + kappa);
      upper[2] = above[Shear];
      lower[2] = scaled(below[Shear], -1);
      for (int c = 0; c < 4; ++c) upper[3][c] = w * above[Shear][c] + w * kappa * g / gi * above[Radial][c];
      lower[3] = scaled(below[Radial], -w * kappa * g / gj);
      break;
    }
  }
}

// Generalised reflection and transmission: from the bottom up, each layer's
// rising coefficients (C, D) = R (A, B) of its falling ones, and the next
// layer's falling ones (A, B)' = T (A, B); then the surface fixes (A, B) of
// the top layer and the matrices carry it down. Every matrix inverted is
// an interface's own (columns of order one, no e^(+m h)), so thin and thick
// layers alike keep it well conditioned.
void LayerSystem::solve(double m, std::vector<LayerCoefficients>& coefficients) {
  const int n = layerCount();
  reflection_.resize(n);
  transmission_.resize(n);
  decay_.resize(n);
  for (int i = 0; i < n; ++i) decay_[i] = finite(i) ? std::exp(-m * layers_[i].thickness) : 0.0;
  Matrix2 r{};
  if (!semiInfinite_) {
    const Forms base = bottomForms(m, n - 1);
    const auto& first = base[Deflection];
    const auto& second = bottomKind_ == Bottom::RigidFullFriction ? base[Radial] : base[Shear];
    r = minusInverseTimes({first[2], first[3], second[2], second[3]}, {first[0], first[1], second[0], second[1]});
  }
  reflection_[n - 1] = r;
  for (int i = n - 2; i >= 0; --i) {
    Forms4 upper, lower;
    interfaceRows(m, i, upper, lower);
    std::array<std::array<double, 4>, 4> a;
    std::array<std::array<double, 2>, 4> b;
    for (int row = 0; row < 4; ++row) {
      const auto& u = upper[row];
      const auto& l = lower[row];
      a[row] = {u[2], u[3], l[0] + l[2] * r[0] + l[3] * r[2], l[1] + l[2] * r[1] + l[3] * r[3]};
      b[row] = {-u[0], -u[1]};
    }
    if (eliminations_[i].constant) {
      solveWithElimination(eliminations_[i], a, b);
    } else {
      solve4(a, b);
    }
    r = {b[0][0], b[0][1], b[1][0], b[1][1]};
    reflection_[i] = r;
    transmission_[i] = {b[2][0], b[2][1], b[3][0], b[3][1]};
  }
  const Forms surface = topForms(m, 0);
  const auto& sv = surface[Vertical];
  const auto& st = surface[Shear];
  const Matrix2 k = {sv[0] + sv[2] * r[0] + sv[3] * r[2], sv[1] + sv[2] * r[1] + sv[3] * r[3],
                     st[0] + st[2] * r[0] + st[3] * r[2], st[1] + st[2] * r[1] + st[3] * r[3]};
  // k (A, B) = (-1, 0).
  const double det = k[0] * k[3] - k[1] * k[2];
  double a = -k[3] / det, b = k[2] / det;
  coefficients.resize(n);
  for (int i = 0; i < n; ++i) {
    const auto cd = times(reflection_[i], a, b);
    coefficients[i] = {a, b, cd[0], cd[1]};
    if (i + 1 < n) {
      const auto next = times(transmission_[i], a, b);
      a = next[0];
      b = next[1];
    }
  }
}

DepthKernel LayerSystem::kernelAt(double m, int layer, double z, const LayerCoefficients& k) const {
  const double nu = layers_[layer].poisson;
  const double s = m * (z - top_[layer]);
  const double e = std::exp(-s);
  double u = 0, eu = 0;
  if (finite(layer)) {
    u = m * (bottom_[layer] - z);
    eu = std::exp(-u);
  }
  const Forms f = fieldForms(nu, s, e, u, eu);
  auto apply = [&](Field field) {
    const auto& r = f[field];
    return r[0] * k.a + r[1] * k.b + r[2] * k.c + r[3] * k.d;
  };
  const double twoGm = 2 * shear_[layer] * m;
  DepthKernel out;
  out.vertical = apply(Vertical);
  out.shear = apply(Shear);
  out.radialExtra = apply(Radial);
  out.radialDisplacement = out.radialExtra / twoGm;
  out.verticalDisplacement = apply(Deflection) / twoGm;
  out.hoop = 2 * nu * (k.b * e - k.d * eu);
  return out;
}

}  // namespace lamso5::converged
