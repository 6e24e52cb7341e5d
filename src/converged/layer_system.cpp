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

// Several parameters at once, element by element: with no branch on the
// data in the bonded and frictionless path, the compiler turns these loops
// into vector instructions, and independent parameters hide each other's
// latency.
struct Lanes {
  std::array<double, LayerSystem::laneCount> v;  // left unset: zeroing each temporary costs more than the arithmetic
  Lanes() = default;
  Lanes(double x) { v.fill(x); }  // NOLINT: broadcast, as a scalar would
};
// Not every operator is used by every build of the templates below, and
// clang reports unused ones with internal linkage.
#define LAMSO5_LANE_OPERATOR(op)                                                                \
  [[maybe_unused]] inline Lanes operator op(Lanes a, const Lanes& b) {                          \
    for (int i = 0; i < LayerSystem::laneCount; ++i) a.v[i] = a.v[i] op b.v[i];                 \
    return a;                                                                                   \
  }                                                                                             \
  [[maybe_unused]] inline Lanes operator op(Lanes a, double b) {                                \
    for (int i = 0; i < LayerSystem::laneCount; ++i) a.v[i] = a.v[i] op b;                      \
    return a;                                                                                   \
  }                                                                                             \
  [[maybe_unused]] inline Lanes operator op(double a, const Lanes& b) { return Lanes(a) op b; }
LAMSO5_LANE_OPERATOR(+)
LAMSO5_LANE_OPERATOR(-)
LAMSO5_LANE_OPERATOR(*)
LAMSO5_LANE_OPERATOR(/)
#undef LAMSO5_LANE_OPERATOR
[[maybe_unused]] inline Lanes operator-(Lanes a) {
  for (double& x : a.v) x = -x;
  return a;
}
[[maybe_unused]] inline Lanes& operator+=(Lanes& a, const Lanes& b) { return a = a + b; }
[[maybe_unused]] inline Lanes& operator-=(Lanes& a, const Lanes& b) { return a = a - b; }

double decayOf(double x) { return std::exp(-x); }
Lanes decayOf(Lanes x) {
  for (double& e : x.v) e = std::exp(-e);
  return x;
}

template <class V>
using FormsOf = std::array<std::array<V, 4>, LayerSystem::FieldCount>;
template <class V>
using Matrix2Of = std::array<V, 4>;
template <class V>
using Rows4 = std::array<std::array<V, 4>, 4>;
template <class V>
using Rhs4 = std::array<std::array<V, 2>, 4>;

// Coefficients of A, B, C, D in the four fields at local coordinates s, u
// (e = e^-s, eu = e^-u), per unit of m^0; displacements still carry 2 G m.
template <class V>
FormsOf<V> fieldForms(double nu, const V& s, const V& e, const V& u, const V& eu) {
  const double c = 1 - 2 * nu;
  FormsOf<V> f;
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
template <class V>
Matrix2Of<V> minusInverseTimes(const Matrix2Of<V>& m, const Matrix2Of<V>& r) {
  const V inverse = 1 / (m[0] * m[3] - m[1] * m[2]);
  return {-(m[3] * r[0] - m[1] * r[2]) * inverse, -(m[3] * r[1] - m[1] * r[3]) * inverse,
          -(m[0] * r[2] - m[2] * r[0]) * inverse, -(m[0] * r[3] - m[2] * r[1]) * inverse};
}

// The spring path pivots on the data: one parameter at a time.
void solveFull(Rows4<double>& a, Rhs4<double>& b) { solve4(a, b); }
void solveFull(Rows4<Lanes>& a, Rhs4<Lanes>& b) {
  for (int lane = 0; lane < LayerSystem::laneCount; ++lane) {
    Rows4<double> al;
    Rhs4<double> bl;
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) al[r][c] = a[r][c].v[lane];
      for (int c = 0; c < 2; ++c) bl[r][c] = b[r][c].v[lane];
    }
    solve4(al, bl);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 2; ++c) b[r][c].v[lane] = bl[r][c];
  }
}

// With E applied (y = E times the next layer's columns, rhs = E times the
// right-hand sides), rows 2 and 3 hold a 2 x 2 system for the next layer's
// falling coefficients alone; rows 0 and 1 then give the rising ones by
// back substitution through U. No branch depends on the data.
template <class V>
void solveEliminated(const LayerSystem::Elimination& el, const Rhs4<V>& y, const Rhs4<V>& rhs, Rhs4<V>& b) {
  const V inverse = 1 / (y[2][0] * y[3][1] - y[2][1] * y[3][0]);
  const Matrix2& u = el.upper;
  for (int c = 0; c < 2; ++c) {
    const V next0 = (rhs[2][c] * y[3][1] - y[2][1] * rhs[3][c]) * inverse;
    const V next1 = (y[2][0] * rhs[3][c] - rhs[2][c] * y[3][0]) * inverse;
    const V d = (rhs[1][c] - y[1][0] * next0 - y[1][1] * next1) * u[3];
    b[0][c] = (rhs[0][c] - y[0][0] * next0 - y[0][1] * next1 - u[1] * d) * u[0];
    b[1][c] = d;
    b[2][c] = next0;
    b[3][c] = next1;
  }
}

}  // namespace

// The structure's side of one solve, for one parameter or several at once.
template <class V>
struct LayerSystem::Solver {
  const LayerSystem& system;
  V m;
  std::vector<V> decay;  // e^(-m h) of each layer
  std::vector<Matrix2Of<V>> reflection, transmission;

  // The storage is made once and serves every parameter set() to it.
  Solver(const LayerSystem& s, const V& parameter)
      : system(s), decay(s.layerCount()), reflection(s.layerCount()), transmission(s.layerCount()) {
    set(parameter);
  }

  void set(const V& parameter) {
    m = parameter;
    for (int i = 0; i < system.layerCount(); ++i)
      decay[i] = system.finite(i) ? decayOf(m * system.layers_[i].thickness) : V(0.0);
  }

  FormsOf<V> topForms(int i) const {
    const double h = system.finite(i) ? system.layers_[i].thickness : 0.0;
    return fieldForms<V>(system.layers_[i].poisson, V(0.0), V(1.0), m * h, decay[i]);
  }
  FormsOf<V> bottomForms(int i) const {
    return fieldForms<V>(system.layers_[i].poisson, m * system.layers_[i].thickness, decay[i], V(0.0), V(1.0));
  }

  // The four conditions of interface i as rows over the coefficients of
  // the layer above (first) and of the layer below (second).
  void interfaceRows(int i, FormsOf<V>& upper, FormsOf<V>& lower) const {
    rowsOf(i, bottomForms(i), topForms(i + 1), upper, lower);
  }

  // The same from given forms of the layer above (at its bottom) and of the
  // layer below (at its top).
  void rowsOf(int i, const FormsOf<V>& above, const FormsOf<V>& below, FormsOf<V>& upper, FormsOf<V>& lower) const {
    const double gi = system.shear_[i], gj = system.shear_[i + 1], g = std::min(gi, gj);
    auto scaled = [](const std::array<V, 4>& row, const V& f) {
      return std::array<V, 4>{f * row[0], f * row[1], f * row[2], f * row[3]};
    };
    const V none(0.0);
    const std::array<V, 4> zero = {none, none, none, none};
    // Displacement rows scaled by the smaller shear modulus: entries <= 1.
    upper[0] = above[Vertical];
    lower[0] = scaled(below[Vertical], V(-1.0));
    upper[1] = scaled(above[Deflection], V(g / gi));
    lower[1] = scaled(below[Deflection], V(-g / gj));
    const Interface& joint = system.interfaces_[i];
    if (joint.bond == Bond::Bonded) {
      upper[2] = above[Shear];
      lower[2] = scaled(below[Shear], V(-1.0));
      upper[3] = scaled(above[Radial], V(g / gi));
      lower[3] = scaled(below[Radial], V(-g / gj));
    } else if (joint.bond == Bond::Frictionless) {
      upper[2] = above[Shear];
      lower[2] = zero;
      upper[3] = zero;
      lower[3] = below[Shear];
    } else {
      // A spring: tau = k (u_below - u_above), u = radial form / (2 G m);
      // divided by 1 + kappa so that the row tends to the bonded one as k
      // grows and to the frictionless one as k vanishes.
      const V kappa = joint.stiffness / (2 * m * g);
      const V w = 1 / (1 + kappa);
      upper[2] = above[Shear];
      lower[2] = scaled(below[Shear], V(-1.0));
      for (int c = 0; c < 4; ++c) upper[3][c] = w * above[Shear][c] + w * kappa * (g / gi) * above[Radial][c];
      lower[3] = scaled(below[Radial], -w * kappa * (g / gj));
    }
  }

  // Generalised reflection and transmission: from the bottom up, each
  // layer's rising coefficients (C, D) = R (A, B) of its falling ones, and
  // the next layer's falling ones (A, B)' = T (A, B); then the surface fixes
  // (A, B) of the top layer and the matrices carry it down. Every matrix
  // inverted is an interface's own (columns of order one, no e^(+m h)), so
  // thin and thick layers alike keep it well conditioned. `store(layer, a,
  // b, c, d)` receives the coefficients.
  template <class Store>
  void run(Store&& store) {
    const int n = system.layerCount();
    const V none(0.0);
    Matrix2Of<V> r = {none, none, none, none};
    if (!system.semiInfinite_) {
      const FormsOf<V> base = bottomForms(n - 1);
      const auto& first = base[Deflection];
      const auto& second = system.bottomKind_ == Bottom::RigidFullFriction ? base[Radial] : base[Shear];
      r = minusInverseTimes<V>({first[2], first[3], second[2], second[3]}, {first[0], first[1], second[0], second[1]});
    }
    reflection[n - 1] = r;
    for (int i = n - 2; i >= 0; --i) {
      Rhs4<V> b;
      const LayerSystem::Elimination& el = system.eliminations_[i];
      if (el.constant) {
        // E y and E rhs from the precomputed columns: no forms to build.
        const V e = decay[i], s = m * system.layers_[i].thickness, eu = decay[i + 1];
        const V u = system.finite(i + 1) ? m * system.layers_[i + 1].thickness : V(0.0);
        Rhs4<V> y, rhs;
        for (int row = 0; row < 4; ++row) {
          const V rising = eu * el.belowC[row], risingD = eu * (el.belowD[row] + u * el.belowDu[row]);
          y[row][0] = el.belowA[row] + rising * r[0] + risingD * r[2];
          y[row][1] = el.belowB[row] + rising * r[1] + risingD * r[3];
          rhs[row][0] = -(e * el.fallA[row]);
          rhs[row][1] = -(e * (el.fallB[row] + s * el.fallBs[row]));
        }
        solveEliminated(el, y, rhs, b);
      } else {
        FormsOf<V> upper, lower;
        interfaceRows(i, upper, lower);
        Rows4<V> a;
        for (int row = 0; row < 4; ++row) {
          const auto& up = upper[row];
          const auto& l = lower[row];
          a[row] = {up[2], up[3], l[0] + l[2] * r[0] + l[3] * r[2], l[1] + l[2] * r[1] + l[3] * r[3]};
          b[row] = {-up[0], -up[1]};
        }
        solveFull(a, b);
      }
      r = {b[0][0], b[0][1], b[1][0], b[1][1]};
      reflection[i] = r;
      transmission[i] = {b[2][0], b[2][1], b[3][0], b[3][1]};
    }
    const FormsOf<V> surface = topForms(0);
    const auto& sv = surface[Vertical];
    const auto& st = surface[Shear];
    const Matrix2Of<V> k = {sv[0] + sv[2] * r[0] + sv[3] * r[2], sv[1] + sv[2] * r[1] + sv[3] * r[3],
                            st[0] + st[2] * r[0] + st[3] * r[2], st[1] + st[2] * r[1] + st[3] * r[3]};
    // k (A, B) = (-1, 0).
    const V inverse = 1 / (k[0] * k[3] - k[1] * k[2]);
    V a = -k[3] * inverse, b = k[2] * inverse;
    for (int i = 0; i < n; ++i) {
      const Matrix2Of<V>& ri = reflection[i];
      store(i, a, b, ri[0] * a + ri[1] * b, ri[2] * a + ri[3] * b);
      if (i + 1 < n) {
        const Matrix2Of<V>& t = transmission[i];
        const V next = t[0] * a + t[1] * b;
        b = t[2] * a + t[3] * b;
        a = next;
      }
    }
  }
};

// The first two columns of an interface's system, the rising
// coefficients of the layer above at its bottom, do not depend on m unless
// the interface is a spring (whose stiffness enters as k / m). Their two
// elimination steps, with the pivots chosen on those constant values, are
// done here once: E X = [U; 0].
void LayerSystem::prepareEliminations() {
  const int n = layerCount();
  eliminations_.assign(std::max(0, n - 1), {});
  // The constant columns do not depend on m; any parameter gives them.
  const Solver<double> probe(*this, 1.0);
  for (int i = 0; i + 1 < n; ++i) {
    Elimination& el = eliminations_[i];
    el.constant = interfaces_[i].bond != Bond::Spring;
    if (!el.constant) continue;
    Forms4 upper, lower;
    probe.interfaceRows(i, upper, lower);
    std::array<std::array<double, 2>, 4> x;
    for (int row = 0; row < 4; ++row) x[row] = {upper[row][2], upper[row][3]};
    std::array<std::array<double, 4>, 4> e{};
    for (int row = 0; row < 4; ++row) e[row][row] = 1;
    eliminate(x, e, 2);
    el.transform = e;
    // U as 1 / u00, u01, 1 / u11: the solves multiply instead of divide.
    el.upper = {1 / x[0][0], x[0][1], 0, 1 / x[1][1]};
    // The forms are linear in s for e = 1 and in u for eu = 1: two probes
    // give each varying column's constant and linear parts.
    auto rowsAt = [&](double s, double u, Forms4& up, Forms4& down) {
      probe.rowsOf(i, fieldForms<double>(layers_[i].poisson, s, 1.0, 0.0, 1.0),
                   fieldForms<double>(layers_[i + 1].poisson, 0.0, 1.0, u, 1.0), up, down);
    };
    auto transformed = [&](const Forms4& rows, int column) {
      Elimination::Column out{};
      for (int r = 0; r < 4; ++r)
        for (int k = 0; k < 4; ++k) out[r] += e[r][k] * rows[k][column];
      return out;
    };
    Forms4 up0, down0, up1, down1;
    rowsAt(0, 0, up0, down0);
    rowsAt(1, 1, up1, down1);
    el.fallA = transformed(up0, 0);
    el.fallB = transformed(up0, 1);
    el.belowA = transformed(down0, 0);
    el.belowB = transformed(down0, 1);
    el.belowC = transformed(down0, 2);
    el.belowD = transformed(down0, 3);
    const Elimination::Column fallB1 = transformed(up1, 1), belowD1 = transformed(down1, 3);
    for (int r = 0; r < 4; ++r) {
      el.fallBs[r] = fallB1[r] - el.fallB[r];
      el.belowDu[r] = belowD1[r] - el.belowD[r];
    }
  }
}

void LayerSystem::solve(double m, std::vector<LayerCoefficients>& coefficients) {
  coefficients.resize(layerCount());
  Solver<double>(*this, m).run([&](int i, double a, double b, double c, double d) {
    coefficients[i] = {a, b, c, d};
  });
}

void LayerSystem::solveBatch(const double* m, int count, LayerCoefficients* out) {
  const int n = layerCount();
  if (count <= 0) return;
  Solver<Lanes> solver(*this, Lanes(m[0]));
  for (int first = 0; first < count; first += laneCount) {
    const int lanes = std::min(laneCount, count - first);
    Lanes parameters(m[first]);
    for (int lane = 0; lane < lanes; ++lane) parameters.v[lane] = m[first + lane];
    solver.set(parameters);
    solver.run([&](int i, const Lanes& a, const Lanes& b, const Lanes& c, const Lanes& d) {
      for (int lane = 0; lane < lanes; ++lane)
        out[(first + lane) * n + i] = {a.v[lane], b.v[lane], c.v[lane], d.v[lane]};
    });
  }
}

namespace {

// The exponentials of depth z in a layer: e^-s from its top, e^-u from its
// bottom (none below a semi-infinite layer's top). At a layer's top or
// bottom one exponential is 1: no need to call exp.
struct LocalDecay {
  double s = 0, e = 1, u = 0, eu = 0;
};

LocalDecay localDecay(double m, double z, double top, double bottom, bool finite) {
  LocalDecay d;
  d.s = m * (z - top);
  d.e = d.s == 0 ? 1.0 : std::exp(-d.s);
  if (finite) {
    d.u = m * (bottom - z);
    d.eu = d.u == 0 ? 1.0 : std::exp(-d.u);
  }
  return d;
}

}  // namespace

DepthKernel LayerSystem::kernelAt(double m, int layer, double z, const LayerCoefficients& k) const {
  const double nu = layers_[layer].poisson;
  const LocalDecay d = localDecay(m, z, top_[layer], bottom_[layer], finite(layer));
  const Forms f = fieldForms(nu, d.s, d.e, d.u, d.eu);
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
  out.hoop = 2 * nu * (k.b * d.e - k.d * d.eu);
  return out;
}

double LayerSystem::deflectionAt(double m, int layer, double z, const LayerCoefficients& k) const {
  const double c2 = 2 * (1 - 2 * layers_[layer].poisson);
  const LocalDecay d = localDecay(m, z, top_[layer], bottom_[layer], finite(layer));
  // The deflection row of fieldForms.
  const double twoG = -(k.a + (c2 + d.s) * k.b) * d.e - (k.c + (c2 + d.u) * k.d) * d.eu;
  return twoG / (2 * shear_[layer] * m);
}

}  // namespace lamso5::converged
