// The layer equations' arithmetic for one parameter or a vector of them,
// written once for any lane type: included by layer_system.cpp for plain
// doubles and by layer_lanes.cpp once per instruction set.
//
// The includer defines LAMSO5_LANES_NAMESPACE (the namespace, inside
// lamso5::converged, that receives these definitions) and, for a lane type
// other than double, `V decayOf(V x)` (e^-x in every lane) and
// `solveFull(Rows4<V>&, Rhs4<V>&)` after this file, found by argument
// lookup. The guard follows the per-target convention: once per target
// when a target toggle is defined, else once.
#if defined(LAMSO5_CONVERGED_LAYER_SOLVER_INL_H_) == defined(HWY_TARGET_TOGGLE)
#ifdef LAMSO5_CONVERGED_LAYER_SOLVER_INL_H_
#undef LAMSO5_CONVERGED_LAYER_SOLVER_INL_H_
#else
#define LAMSO5_CONVERGED_LAYER_SOLVER_INL_H_
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <new>
#include <utility>

#include "converged/layer_system.h"

namespace lamso5::converged {
namespace LAMSO5_LANES_NAMESPACE {

// With f(z) the depth part of the Love function (f = m^-3 [g1(s) + g2(u)],
// g1 = (A + B s) e^-s, g2 = (C + D u) e^-u, s and u measured from the top
// and from the bottom of the layer), the transformed fields are
//   vertical stress      (1-nu) f''' - (2-nu) m^2 f'
//   shear stress          m (nu f'' + (1-nu) m^2 f)
//   2 G radial displ.     m f'
//   2 G vertical displ.   (1-2nu) f'' - 2 (1-nu) m^2 f
// which give the linear forms in (A, B, C, D) of `fieldForms`. Nothing
// divides by 1 - 2 nu, so nu = 0.5 needs no special case.

using Field = LayerSystem::Field;

template <class V>
using FormsOf = std::array<std::array<V, 4>, LayerSystem::FieldCount>;
template <class V>
using Matrix2Of = std::array<V, 4>;
template <class V>
using Rows4 = std::array<std::array<V, 4>, 4>;
template <class V>
using Rhs4 = std::array<std::array<V, 2>, 4>;

[[maybe_unused]] inline double decayOf(double x) { return std::exp(-x); }

// Coefficients of A, B, C, D in the four fields at local coordinates s, u
// (e = e^-s, eu = e^-u), per unit of m^0; displacements still carry 2 G m.
template <class V>
FormsOf<V> fieldForms(double nu, const V& s, const V& e, const V& u, const V& eu) {
  const double c = 1 - 2 * nu;
  FormsOf<V> f;
  f[Field::Vertical] = {e, (c + s) * e, -eu, -(c + u) * eu};
  f[Field::Shear] = {e, (s - 2 * nu) * e, eu, (u - 2 * nu) * eu};
  f[Field::Radial] = {-e, (1 - s) * e, eu, -(1 - u) * eu};
  f[Field::Deflection] = {-e, -(2 * c + s) * e, -eu, -(2 * c + u) * eu};
  return f;
}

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
// The spring path pivots on the data: one parameter at a time.
inline void solveFull(Rows4<double>& a, Rhs4<double>& b) {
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

// One value per layer, aligned for its type (a std::vector of wide vector
// lanes is not given their alignment by this standard library), held in
// place for the usual few layers: a solve is too short to pay for an
// aligned allocation.
template <class T>
class PerLayer {
 public:
  explicit PerLayer(int n) : data_(n <= inPlace ? held_ : allocate(n)) {
    std::uninitialized_default_construct_n(data_, n);
  }
  ~PerLayer() {
    if (data_ != held_) ::operator delete(data_, std::align_val_t(alignof(T)));
  }
  PerLayer(const PerLayer&) = delete;
  PerLayer& operator=(const PerLayer&) = delete;
  T& operator[](int i) { return data_[i]; }
  const T& operator[](int i) const { return data_[i]; }

 private:
  static constexpr int inPlace = 8;
  static T* allocate(int n) {
    return static_cast<T*>(::operator new(sizeof(T) * n, std::align_val_t(alignof(T))));
  }
  union {
    T held_[inPlace];  // trivially constructible and destructible values
  };
  T* data_;
};

// The structure's side of one solve, for one parameter or several at once.
template <class V>
struct Solver {
  const LayerSystem& system;
  V m;
  PerLayer<V> decay;  // e^(-m h) of each layer
  PerLayer<Matrix2Of<V>> reflection, transmission;

  // The storage is made once and serves every parameter set() to it.
  Solver(const LayerSystem& s, const V& parameter)
      : system(s), decay(s.layerCount()), reflection(s.layerCount()), transmission(s.layerCount()) {
    set(parameter);
  }

  double thickness(int i) const { return system.layer(i).thickness; }

  void set(const V& parameter) {
    m = parameter;
    for (int i = 0; i < system.layerCount(); ++i)
      decay[i] = system.finite(i) ? decayOf(m * thickness(i)) : V(0.0);
  }
  // The same with the decays known: given(i) is layer i's.
  template <class Given>
  void set(const V& parameter, Given&& given) {
    m = parameter;
    for (int i = 0; i < system.layerCount(); ++i) decay[i] = given(i);
  }

  FormsOf<V> topForms(int i) const {
    const double h = system.finite(i) ? thickness(i) : 0.0;
    return fieldForms<V>(system.layer(i).poisson, V(0.0), V(1.0), m * h, decay[i]);
  }
  FormsOf<V> bottomForms(int i) const {
    return fieldForms<V>(system.layer(i).poisson, m * thickness(i), decay[i], V(0.0), V(1.0));
  }

  // The four conditions of interface i as rows over the coefficients of
  // the layer above (first) and of the layer below (second).
  void interfaceRows(int i, FormsOf<V>& upper, FormsOf<V>& lower) const {
    rowsOf(i, bottomForms(i), topForms(i + 1), upper, lower);
  }

  // The same from given forms of the layer above (at its bottom) and of the
  // layer below (at its top).
  void rowsOf(int i, const FormsOf<V>& above, const FormsOf<V>& below, FormsOf<V>& upper, FormsOf<V>& lower) const {
    const double gi = system.shearModulus(i), gj = system.shearModulus(i + 1), g = std::min(gi, gj);
    auto scaled = [](const std::array<V, 4>& row, const V& f) {
      return std::array<V, 4>{f * row[0], f * row[1], f * row[2], f * row[3]};
    };
    const V none(0.0);
    const std::array<V, 4> zero = {none, none, none, none};
    // Displacement rows scaled by the smaller shear modulus: entries <= 1.
    upper[0] = above[Field::Vertical];
    lower[0] = scaled(below[Field::Vertical], V(-1.0));
    upper[1] = scaled(above[Field::Deflection], V(g / gi));
    lower[1] = scaled(below[Field::Deflection], V(-g / gj));
    const Interface& joint = system.interfaceBelow(i);
    if (joint.bond == Bond::Bonded) {
      upper[2] = above[Field::Shear];
      lower[2] = scaled(below[Field::Shear], V(-1.0));
      upper[3] = scaled(above[Field::Radial], V(g / gi));
      lower[3] = scaled(below[Field::Radial], V(-g / gj));
    } else if (joint.bond == Bond::Frictionless) {
      upper[2] = above[Field::Shear];
      lower[2] = zero;
      upper[3] = zero;
      lower[3] = below[Field::Shear];
    } else {
      // A spring: tau = k (u_below - u_above), u = radial form / (2 G m);
      // divided by 1 + kappa so that the row tends to the bonded one as k
      // grows and to the frictionless one as k vanishes.
      const V kappa = joint.stiffness / (2 * m * g);
      const V w = 1 / (1 + kappa);
      upper[2] = above[Field::Shear];
      lower[2] = scaled(below[Field::Shear], V(-1.0));
      for (int c = 0; c < 4; ++c)
        upper[3][c] = w * above[Field::Shear][c] + w * kappa * (g / gi) * above[Field::Radial][c];
      lower[3] = scaled(below[Field::Radial], -w * kappa * (g / gj));
    }
  }

  // Generalised reflection and transmission: from the bottom up, each
  // layer's rising coefficients (C, D) = R (A, B) of its falling ones, and
  // the next layer's falling ones (A, B)' = T (A, B); then the surface fixes
  // (A, B) of the top layer and the matrices carry it down. Every matrix
  // inverted is an interface's own (columns of order one, no e^(+m h)), so
  // thin and thick layers alike keep it well conditioned. `store(layer, a,
  // b, c, d)` receives the coefficients; a store that returns false stops
  // the descent.
  template <class Store>
  void run(Store&& store) {
    reflectUp();
    const Matrix2Of<V> k = surfaceSystem();
    // k (A, B) = (-1, 0).
    const V inverse = 1 / (k[0] * k[3] - k[1] * k[2]);
    V a = -k[3] * inverse, b = k[2] * inverse;
    const int n = system.layerCount();
    for (int i = 0; i < n; ++i) {
      const Matrix2Of<V>& ri = reflection[i];
      if (!store(i, a, b, ri[0] * a + ri[1] * b, ri[2] * a + ri[3] * b)) return;
      if (i + 1 < n) {
        const Matrix2Of<V>& t = transmission[i];
        const V next = t[0] * a + t[1] * b;
        b = t[2] * a + t[3] * b;
        a = next;
      }
    }
  }

  // The top layer's surface vertical displacement, 2 G m times it less
  // `halfSpace`, over 2 G m: run's way to the top layer with its division
  // folded into the last (the deflection is linear in A, B, C, D).
  V surfaceDeflection(double halfSpace, double twoG) {
    reflectUp();
    const Matrix2Of<V> k = surfaceSystem();
    const V determinant = k[0] * k[3] - k[1] * k[2];
    const V a = -k[3], b = k[2];  // the top layer's A and B times the determinant
    const Matrix2Of<V>& r = reflection[0];
    const V scaled = surfaceDeflectionTimes2Gm(a, b, r[0] * a + r[1] * b, r[2] * a + r[3] * b);
    return (scaled - halfSpace * determinant) / (determinant * twoG * m);
  }

  // The reflections and transmissions, from the bottom up.
  void reflectUp() {
    const int n = system.layerCount();
    const V none(0.0);
    Matrix2Of<V> r = {none, none, none, none};
    if (!system.semiInfinite()) {
      const FormsOf<V> base = bottomForms(n - 1);
      const auto& first = base[Field::Deflection];
      const auto& second = system.bottomKind() == Bottom::RigidFullFriction ? base[Field::Radial] : base[Field::Shear];
      r = minusInverseTimes<V>({first[2], first[3], second[2], second[3]}, {first[0], first[1], second[0], second[1]});
    }
    reflection[n - 1] = r;
    for (int i = n - 2; i >= 0; --i) {
      Rhs4<V> b;
      const LayerSystem::Elimination& el = system.elimination(i);
      if (el.constant) {
        // E y and E rhs from the precomputed columns: no forms to build.
        const V e = decay[i], s = m * thickness(i), eu = decay[i + 1];
        const V u = system.finite(i + 1) ? m * thickness(i + 1) : V(0.0);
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
  }

  // The surface conditions on the top layer's falling coefficients, its
  // rising ones through its reflection: k (A, B) = (-1, 0).
  Matrix2Of<V> surfaceSystem() const {
    const Matrix2Of<V>& r = reflection[0];
    const FormsOf<V> surface = topForms(0);
    const auto& sv = surface[Field::Vertical];
    const auto& st = surface[Field::Shear];
    return {sv[0] + sv[2] * r[0] + sv[3] * r[2], sv[1] + sv[2] * r[1] + sv[3] * r[3],
            st[0] + st[2] * r[0] + st[3] * r[2], st[1] + st[2] * r[1] + st[3] * r[3]};
  }

  // The top layer's vertical displacement at the surface, 2 G m times it,
  // from its coefficients: the deflection row of fieldForms at s = 0.
  V surfaceDeflectionTimes2Gm(const V& a, const V& b, const V& c, const V& d) const {
    const double c2 = 2 * (1 - 2 * system.layer(0).poisson);
    const V eu = decay[0], u = system.finite(0) ? m * thickness(0) : V(0.0);
    return -(a + c2 * b) - (c + (c2 + u) * d) * eu;
  }
};

}  // namespace LAMSO5_LANES_NAMESPACE
}  // namespace lamso5::converged

#endif  // the per-target guard
