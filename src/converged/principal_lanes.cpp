// The closed form of the principal values in vector lanes (Google Highway,
// compiled for each x86-64 vector unit and chosen at run time), with
// Highway's arccosine and cosine, a few units in the last place each.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "converged/principal_lanes.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>
#include <hwy/contrib/math/math-inl.h>

#include <algorithm>
#include <numbers>

#include "converged/principal_lanes.h"

HWY_BEFORE_NAMESPACE();
namespace lamso5::converged::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;
using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;

// States [i, i + lanes) from `s` (already offset), into the outputs at i.
HWY_INLINE void statesAt(D d, const SymmetricStates& s, std::size_t i, double* first, double* second, double* third,
                         unsigned char* coincident) {
  const V xx = hn::LoadU(d, s.xx + i), yy = hn::LoadU(d, s.yy + i), zz = hn::LoadU(d, s.zz + i);
  const V xy = hn::LoadU(d, s.xy + i), xz = hn::LoadU(d, s.xz + i), yz = hn::LoadU(d, s.yz + i);
  // With q the mean and p the root-mean-square deviation, the values are q
  // + 2 p cos(phi + 2 pi k / 3), cos 3 phi = det((A - q I) / p) / 2.
  const V q = hn::Mul(hn::Add(hn::Add(xx, yy), zz), hn::Set(d, 1.0 / 3));
  const V dx = hn::Sub(xx, q), dy = hn::Sub(yy, q), dz = hn::Sub(zz, q);
  const V off = hn::MulAdd(xy, xy, hn::MulAdd(xz, xz, hn::Mul(yz, yz)));
  const V squares = hn::MulAdd(dx, dx, hn::MulAdd(dy, dy, hn::Mul(dz, dz)));
  const V p = hn::Sqrt(hn::Mul(hn::MulAdd(hn::Set(d, 2.0), off, squares), hn::Set(d, 1.0 / 6)));
  const auto zero = hn::Eq(p, hn::Zero(d));
  const V inverse = hn::Div(hn::Set(d, 1.0), hn::IfThenElse(zero, hn::Set(d, 1.0), p));
  const V bx = hn::Mul(dx, inverse), by = hn::Mul(dy, inverse), bz = hn::Mul(dz, inverse);
  const V bxy = hn::Mul(xy, inverse), bxz = hn::Mul(xz, inverse), byz = hn::Mul(yz, inverse);
  const V minor1 = hn::NegMulAdd(byz, byz, hn::Mul(by, bz));
  const V minor2 = hn::NegMulAdd(byz, bxz, hn::Mul(bxy, bz));
  const V minor3 = hn::NegMulAdd(by, bxz, hn::Mul(bxy, byz));
  const V r = hn::Mul(hn::MulAdd(bxz, minor3, hn::NegMulAdd(bxy, minor2, hn::Mul(bx, minor1))), hn::Set(d, 0.5));
  const auto resolved = hn::AndNot(zero, hn::Lt(hn::Abs(r), hn::Set(d, nearlyCoincident)));
  const V safe = hn::IfThenElseZero(resolved, r);
  const V phi = hn::Mul(hn::Acos(d, safe), hn::Set(d, 1.0 / 3));
  const V largest = hn::MulAdd(hn::Add(p, p), hn::Cos(d, phi), q);
  const V smallest = hn::MulAdd(hn::Add(p, p), hn::Cos(d, hn::Add(phi, hn::Set(d, 2 * std::numbers::pi / 3))), q);
  const V middle = hn::Sub(hn::Sub(hn::Mul(hn::Set(d, 3.0), q), largest), smallest);
  hn::StoreU(largest, d, first + i);
  hn::StoreU(middle, d, second + i);
  hn::StoreU(smallest, d, third + i);
  const std::size_t lanes = hn::Lanes(d);
  if (hn::AllTrue(d, resolved)) {
    std::fill(coincident + i, coincident + i + lanes, 0);
    return;
  }
  HWY_ALIGN double flags[hn::MaxLanes(d)];
  hn::Store(hn::IfThenElseZero(resolved, hn::Set(d, 1.0)), d, flags);
  for (std::size_t k = 0; k < lanes; ++k) coincident[i + k] = flags[k] == 0;
}

void PrincipalValuesInLanes(const SymmetricStates& states, std::size_t n, double* first, double* second,
                            double* third, unsigned char* coincident) {
  const D d;
  const std::size_t lanes = hn::Lanes(d);
  std::size_t i = 0;
  for (; i + lanes <= n; i += lanes) statesAt(d, states, i, first, second, third, coincident);
  if (i == n) return;
  // The last states through copies padded with zeros (a zero state is
  // flagged, and its flag dropped).
  HWY_ALIGN double padded[6][hn::MaxLanes(d)] = {};
  const double* from[6] = {states.xx, states.yy, states.zz, states.xy, states.xz, states.yz};
  for (int c = 0; c < 6; ++c) std::copy(from[c] + i, from[c] + n, padded[c]);
  HWY_ALIGN double out[3][hn::MaxLanes(d)];
  unsigned char flags[hn::MaxLanes(d)];
  statesAt(d, {padded[0], padded[1], padded[2], padded[3], padded[4], padded[5]}, 0, out[0], out[1], out[2], flags);
  std::copy(out[0], out[0] + (n - i), first + i);
  std::copy(out[1], out[1] + (n - i), second + i);
  std::copy(out[2], out[2] + (n - i), third + i);
  std::copy(flags, flags + (n - i), coincident + i);
}

}  // namespace lamso5::converged::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace lamso5::converged {

HWY_EXPORT(PrincipalValuesInLanes);

void principalValuesInLanes(const SymmetricStates& states, std::size_t n, double* first, double* second,
                            double* third, unsigned char* coincident) {
  HWY_DYNAMIC_DISPATCH(PrincipalValuesInLanes)(states, n, first, second, third, coincident);
}

}  // namespace lamso5::converged
#endif  // HWY_ONCE
