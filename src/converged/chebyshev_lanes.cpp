// Chebyshev sums in vector lanes, compiled for every x86 instruction set
// Highway knows and dispatched to the widest the processor runs.
#include "converged/chebyshev_lanes.h"

#include <algorithm>
#include <cstddef>

#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "converged/chebyshev_lanes.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep

#include <hwy/highway.h>

HWY_BEFORE_NAMESPACE();
namespace lamso5::converged {
namespace HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;

void ChebyshevSums(const double* a, int terms, double scale, double shift, const double* m, int count, double* out) {
  const hn::ScalableTag<double> d;
  const int lanes = static_cast<int>(hn::Lanes(d));
  const auto s = hn::Set(d, scale), o = hn::Set(d, shift);
  auto sum = [&](const hn::Vec<decltype(d)>& mk) {
    const auto t = hn::MulAdd(mk, s, o), twoT = hn::Add(t, t);
    auto b1 = hn::Zero(d), b2 = hn::Zero(d);
    for (int i = terms - 1; i > 0; --i) {
      const auto b0 = hn::Add(hn::MulSub(twoT, b1, b2), hn::Set(d, a[i]));
      b2 = b1;
      b1 = b0;
    }
    return hn::Add(hn::MulSub(t, b1, b2), hn::Set(d, a[0]));
  };
  int k = 0;
  for (; k + lanes <= count; k += lanes) hn::StoreU(sum(hn::LoadU(d, m + k)), d, out + k);
  if (k < count) {
    // The last points through a copy: masked loads and stores may touch the
    // whole vector on some targets, past the arrays' ends.
    HWY_ALIGN double values[HWY_MAX_BYTES / sizeof(double)] = {};
    std::copy(m + k, m + count, values);
    hn::Store(sum(hn::Load(d, values)), d, values);
    std::copy(values, values + (count - k), out + k);
  }
}

}  // namespace HWY_NAMESPACE
}  // namespace lamso5::converged
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace lamso5::converged {

HWY_EXPORT(ChebyshevSums);

void chebyshevSums(const double* a, int terms, double scale, double shift, const double* m, int count, double* out) {
  if (count > 0) HWY_DYNAMIC_DISPATCH(ChebyshevSums)(a, terms, scale, shift, m, count, out);
}

}  // namespace lamso5::converged
#endif
