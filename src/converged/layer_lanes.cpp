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
  HWY_ALIGN double values[mostLanes];
  const int lanes = static_cast<int>(hn::Lanes(Tag()));
  for (int lane = 0; lane < lanes; ++lane) values[lane] = m[std::min(first + lane, count - 1)];
  return Lanes(hn::Load(Tag(), values));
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

void SurfaceDeflectionsInLanes(const LayerSystem& system, const double* m, int count, bool lessHalfSpace,
                               double* out) {
  const Tag d;
  const int lanes = static_cast<int>(hn::Lanes(d));
  const double nu = system.layer(0).poisson, twoG = 2 * system.shearModulus(0);
  const double halfSpace = lessHalfSpace ? 2 * (1 - nu) : 0.0;
  Solver<Lanes> solver(system, parametersFrom(m, 0, count));
  for (int first = 0; first < count; first += lanes) {
    const int used = std::min(lanes, count - first);
    if (first > 0) solver.set(parametersFrom(m, first, count));
    Lanes w(0.0);
    solver.run([&](int, const Lanes& a, const Lanes& b, const Lanes& c, const Lanes& dd) {
      w = (solver.surfaceDeflectionTimes2Gm(a, b, c, dd) - halfSpace) / (twoG * solver.m);
      return false;
    });
    HWY_ALIGN double values[mostLanes];
    hn::Store(w.v, d, values);
    std::copy(values, values + used, out + first);
  }
}

}  // namespace HWY_NAMESPACE
}  // namespace lamso5::converged
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace lamso5::converged {

HWY_EXPORT(SolveInLanes);
HWY_EXPORT(SurfaceDeflectionsInLanes);

void solveInLanes(const LayerSystem& system, const double* m, int count, LayerCoefficients* out) {
  HWY_DYNAMIC_DISPATCH(SolveInLanes)(system, m, count, out);
}

void surfaceDeflectionsInLanes(const LayerSystem& system, const double* m, int count, bool lessHalfSpace,
                               double* out) {
  HWY_DYNAMIC_DISPATCH(SurfaceDeflectionsInLanes)(system, m, count, lessHalfSpace, out);
}

}  // namespace lamso5::converged
#endif
