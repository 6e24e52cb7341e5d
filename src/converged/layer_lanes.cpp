// The layer solves in vector lanes: the shared arithmetic of
// layer_solver-inl.h compiled once for every instruction set Highway knows
// on this processor family (SSE2 to AVX-512 on x86-64), the widest the
// processor runs picked at the first call. Independent parameters fill the
// lanes; e^(-m h) comes from Highway's vector exponential (within one unit
// in the last place of the library's).
#include "converged/layer_lanes.h"

#include <algorithm>
#include <array>
#include <cstddef>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "converged/layer_lanes.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>
#include <hwy/contrib/math/math-inl.h>

HWY_BEFORE_NAMESPACE();
namespace lamso5::converged {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

using Tag = hn::ScalableTag<double>;
constexpr std::size_t mostLanes = HWY_MAX_BYTES / sizeof(double);

// A vector of parameters' values, with the arithmetic the solver's
// template uses; a double broadcasts, as a scalar would.
struct Lanes {
  hn::Vec<Tag> v;
  Lanes() = default;
  Lanes(double x) : v(hn::Set(Tag(), x)) {}  // NOLINT: broadcast
  explicit Lanes(hn::Vec<Tag> x) : v(x) {}
};
inline Lanes operator+(const Lanes& a, const Lanes& b) { return Lanes(hn::Add(a.v, b.v)); }
inline Lanes operator-(const Lanes& a, const Lanes& b) { return Lanes(hn::Sub(a.v, b.v)); }
inline Lanes operator*(const Lanes& a, const Lanes& b) { return Lanes(hn::Mul(a.v, b.v)); }
inline Lanes operator/(const Lanes& a, const Lanes& b) { return Lanes(hn::Div(a.v, b.v)); }
inline Lanes operator-(const Lanes& a) { return Lanes(hn::Neg(a.v)); }

}  // namespace HWY_NAMESPACE
}  // namespace lamso5::converged
HWY_AFTER_NAMESPACE();

HWY_BEFORE_NAMESPACE();
#define LAMSO5_LANES_NAMESPACE HWY_NAMESPACE
#include "converged/layer_solver-inl.h"
#undef LAMSO5_LANES_NAMESPACE
HWY_AFTER_NAMESPACE();

HWY_BEFORE_NAMESPACE();
namespace lamso5::converged {
namespace HWY_NAMESPACE {

Lanes decayOf(const Lanes& x) { return Lanes(hn::Exp(Tag(), hn::Neg(x.v))); }

// The spring path pivots on the data: lane by lane.
void solveFull(Rows4<Lanes>& a, Rhs4<Lanes>& b) {
  const Tag d;
  HWY_ALIGN double values[4][6][mostLanes];
  for (int r = 0; r < 4; ++r) {
    for (int c = 0; c < 4; ++c) hn::Store(a[r][c].v, d, values[r][c]);
    for (int c = 0; c < 2; ++c) hn::Store(b[r][c].v, d, values[r][4 + c]);
  }
  for (std::size_t lane = 0; lane < hn::Lanes(d); ++lane) {
    Rows4<double> al;
    Rhs4<double> bl;
    for (int r = 0; r < 4; ++r) {
      for (int c = 0; c < 4; ++c) al[r][c] = values[r][c][lane];
      for (int c = 0; c < 2; ++c) bl[r][c] = values[r][4 + c][lane];
    }
    solveFull(al, bl);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 2; ++c) values[r][4 + c][lane] = bl[r][c];
  }
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 2; ++c) b[r][c] = Lanes(hn::Load(d, values[r][4 + c]));
}

// Parameters first .. first + lanes, the last repeated into unused lanes
// (any valid parameter keeps them finite).
Lanes parametersFrom(const double* m, int first, int count) {
  const Tag d;
  const int lanes = static_cast<int>(hn::Lanes(d));
  if (first + lanes <= count) return Lanes(hn::LoadU(d, m + first));
  HWY_ALIGN double values[mostLanes];
  for (int lane = 0; lane < lanes; ++lane) values[lane] = m[std::min(first + lane, count - 1)];
  return Lanes(hn::Load(d, values));
}

void SolveInLanes(const LayerSystem& system, const double* m, int count, LayerCoefficients* out) {
  const Tag d;
  const int lanes = static_cast<int>(hn::Lanes(d)), n = system.layerCount();
  Solver<Lanes> solver(system, parametersFrom(m, 0, count));
  for (int first = 0; first < count; first += lanes) {
    const int used = std::min(lanes, count - first);
    if (first > 0) solver.set(parametersFrom(m, first, count));
    solver.run([&](int i, const Lanes& a, const Lanes& b, const Lanes& c, const Lanes& dd) {
      HWY_ALIGN double values[4][mostLanes];
      hn::Store(a.v, d, values[0]);
      hn::Store(b.v, d, values[1]);
      hn::Store(c.v, d, values[2]);
      hn::Store(dd.v, d, values[3]);
      for (int lane = 0; lane < used; ++lane)
        out[(first + lane) * n + i] = {values[0][lane], values[1][lane], values[2][lane], values[3][lane]};
      return true;
    });
  }
}

// Lanes first .. first + lanes of row `row` of a table of count values a
// row, zero past its end (copied: a masked load may still read the whole
// vector on some targets, past the table's end).
Lanes rowLanes(const double* table, int row, int first, int count) {
  const Tag d;
  const double* p = table + static_cast<std::size_t>(row) * count + first;
  const int lanes = static_cast<int>(hn::Lanes(d));
  if (first + lanes <= count) return Lanes(hn::LoadU(d, p));
  HWY_ALIGN double values[mostLanes] = {};
  std::copy(p, p + (count - first), values);
  return Lanes(hn::Load(d, values));
}

void SurfaceDeflectionsInLanes(const LayerSystem& system, const double* m, int count, bool lessHalfSpace,
                               double* out, const double* decays) {
  const Tag d;
  const int lanes = static_cast<int>(hn::Lanes(d));
  const double nu = system.layer(0).poisson, twoG = 2 * system.shearModulus(0);
  const double halfSpace = lessHalfSpace ? 2 * (1 - nu) : 0.0;
  Solver<Lanes> solver(system, parametersFrom(m, 0, count));
  for (int first = 0; first < count; first += lanes) {
    const int used = std::min(lanes, count - first);
    if (decays)
      solver.set(parametersFrom(m, first, count), [&](int i) { return rowLanes(decays, i, first, count); });
    else if (first > 0)
      solver.set(parametersFrom(m, first, count));
    const Lanes w = solver.surfaceDeflection(halfSpace, twoG);
    HWY_ALIGN double values[mostLanes];
    hn::Store(w.v, d, values);
    std::copy(values, values + used, out + first);
  }
}

void DecaysInLanes(const LayerSystem& system, const double* m, int count, double* out) {
  const Tag d;
  const int lanes = static_cast<int>(hn::Lanes(d));
  for (int i = 0; i < system.layerCount(); ++i) {
    double* row = out + static_cast<std::size_t>(i) * count;
    if (!system.finite(i)) {
      std::fill(row, row + count, 0.0);
      continue;
    }
    const auto h = hn::Set(d, system.layer(i).thickness);
    for (int first = 0; first < count; first += lanes) {
      const Lanes e = decayOf(Lanes(hn::Mul(parametersFrom(m, first, count).v, h)));
      HWY_ALIGN double values[mostLanes];
      hn::Store(e.v, d, values);
      std::copy(values, values + std::min(lanes, count - first), row + first);
    }
  }
}

// The responses at one depth from the coefficients, lanes of parameters at
// a time: the forms of fieldForms applied to A, B, C, D (see kernelAt).
void DepthKernelsInLanes(const LayerSystem& system, int layer, double z, bool lessHalfSpace, const double* m,
                         const LayerCoefficients* k, int count, const LayerSystem::KernelRows& out) {
  const Tag d;
  using V = hn::Vec<Tag>;
  const int lanes = static_cast<int>(hn::Lanes(d)), n = system.layerCount();
  const double nu = system.layer(layer).poisson, c = 1 - 2 * nu, top = system.top(layer);
  const bool finite = system.finite(layer), atTop = z == top, atBottom = finite && z == system.bottom(layer);
  const double fromTop = z - top, fromBottom = finite ? system.bottom(layer) - z : 0.0;
  const double twoG = 2 * system.shearModulus(layer);
  const V one = hn::Set(d, 1.0), zero = hn::Zero(d), cv = hn::Set(d, c), twoNu = hn::Set(d, 2 * nu);
  const V halfSpaceRadial = hn::Set(d, 1 - 2 * nu), halfSpaceDeflection = hn::Set(d, 2 * (1 - nu));
  for (int first = 0; first < count; first += lanes) {
    const int used = std::min(lanes, count - first);
    HWY_ALIGN double values[5][mostLanes];
    for (int lane = 0; lane < lanes; ++lane) {
      const int j = first + std::min(lane, used - 1);
      const LayerCoefficients& kj = k[static_cast<std::size_t>(j) * n + layer];
      values[0][lane] = m[j];
      values[1][lane] = kj.a;
      values[2][lane] = kj.b;
      values[3][lane] = kj.c;
      values[4][lane] = kj.d;
    }
    const V mv = hn::Load(d, values[0]), a = hn::Load(d, values[1]), b = hn::Load(d, values[2]);
    const V cc = hn::Load(d, values[3]), dd = hn::Load(d, values[4]);
    const V s = hn::Mul(mv, hn::Set(d, fromTop)), u = hn::Mul(mv, hn::Set(d, fromBottom));
    // One exponential is 1 at a layer's top or bottom; none below a semi-infinite layer's top.
    const V e = atTop ? one : hn::Exp(d, hn::Neg(s));
    const V eu = !finite ? zero : atBottom ? one : hn::Exp(d, hn::Neg(u));
    const V ae = hn::Mul(a, e), be = hn::Mul(b, e), ceu = hn::Mul(cc, eu), deu = hn::Mul(dd, eu);
    V vertical = hn::Sub(hn::MulAdd(be, hn::Add(cv, s), ae), hn::MulAdd(deu, hn::Add(cv, u), ceu));
    V shear = hn::Add(hn::MulAdd(be, hn::Sub(s, twoNu), ae), hn::MulAdd(deu, hn::Sub(u, twoNu), ceu));
    V radial = hn::Add(hn::MulSub(be, hn::Sub(one, s), ae), hn::NegMulAdd(deu, hn::Sub(one, u), ceu));
    const V twoC = hn::Add(cv, cv);
    V deflection = hn::Neg(hn::Add(hn::MulAdd(be, hn::Add(twoC, s), ae), hn::MulAdd(deu, hn::Add(twoC, u), ceu)));
    V hoop = hn::Mul(twoNu, hn::Sub(be, deu));
    if (lessHalfSpace) {
      // The top layer's half-space kernel (A = -2 nu, B = -1) at s = m z: its e^-s is e.
      vertical = hn::MulAdd(hn::Add(one, s), e, vertical);
      shear = hn::MulAdd(s, e, shear);
      radial = hn::NegMulAdd(hn::Sub(s, halfSpaceRadial), e, radial);
      deflection = hn::NegMulAdd(hn::Add(halfSpaceDeflection, s), e, deflection);
      hoop = hn::MulAdd(twoNu, e, hoop);
    }
    const V overM = hn::Div(one, mv), over2Gm = hn::Mul(overM, hn::Set(d, 1 / twoG));
    const V rows[7] = {vertical, shear, hn::Mul(radial, over2Gm), hn::Mul(deflection, over2Gm),
                       hoop,     radial, hn::Mul(radial, overM)};
    double* const targets[7] = {out.vertical, out.shear, out.radialDisplacement, out.verticalDisplacement,
                                out.hoop,     out.radialExtra, out.radialExtraOverM};
    if (used == lanes) {
      for (int r = 0; r < 7; ++r) hn::StoreU(rows[r], d, targets[r] + first);
    } else {
      // Through a copy: a masked store may rewrite the whole vector on some
      // targets, past the rows' ends.
      for (int r = 0; r < 7; ++r) {
        hn::Store(rows[r], d, values[0]);
        std::copy(values[0], values[0] + used, targets[r] + first);
      }
    }
  }
}

}  // namespace HWY_NAMESPACE
}  // namespace lamso5::converged
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace lamso5::converged {

HWY_EXPORT(SolveInLanes);
HWY_EXPORT(SurfaceDeflectionsInLanes);
HWY_EXPORT(DepthKernelsInLanes);
HWY_EXPORT(DecaysInLanes);

void solveInLanes(const LayerSystem& system, const double* m, int count, LayerCoefficients* out) {
  HWY_DYNAMIC_DISPATCH(SolveInLanes)(system, m, count, out);
}

void surfaceDeflectionsInLanes(const LayerSystem& system, const double* m, int count, bool lessHalfSpace,
                               double* out, const double* decays) {
  HWY_DYNAMIC_DISPATCH(SurfaceDeflectionsInLanes)(system, m, count, lessHalfSpace, out, decays);
}

void decaysInLanes(const LayerSystem& system, const double* m, int count, double* out) {
  HWY_DYNAMIC_DISPATCH(DecaysInLanes)(system, m, count, out);
}

void depthKernelsInLanes(const LayerSystem& system, int layer, double z, bool lessHalfSpace, const double* m,
                         const LayerCoefficients* k, int count, const LayerSystem::KernelRows& out) {
  HWY_DYNAMIC_DISPATCH(DepthKernelsInLanes)(system, layer, z, lessHalfSpace, m, k, count, out);
}

}  // namespace lamso5::converged
#endif
