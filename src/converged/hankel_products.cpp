// The kernel rows against the Bessel rows in vector lanes (Google
// Highway, compiled for each x86-64 vector unit and chosen at run time):
// each kernel vector is loaded once and multiplied into the sums of every
// distance at hand, the sums held in registers over all the nodes and
// added across lanes once.
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "converged/hankel_products.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>

#include "converged/hankel_products.h"

HWY_BEFORE_NAMESPACE();
namespace lamso5::converged::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;
using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;

template <int distances>
struct Sums {
  V v[distances][productRows];
};

// Nodes [k, k + lanes): the Bessel rows at k, the kernel rows at rows[q] + offset.
template <int distances>
HWY_INLINE void accumulate(D d, const double* const (&rows)[productRows], std::size_t offset, const BesselRows* g,
                           std::size_t k, Sums<distances>& s) {
  for (int q = 0; q < productRows; ++q) {
    const V kernel = hn::LoadU(d, rows[q] + offset);
    for (int j = 0; j < distances; ++j) {
      const double* row = q < orderZeroRows ? g[j].order0 : q < orderZeroRows + orderOneRows ? g[j].order1
                                                                                              : g[j].order1OverR;
      s.v[j][q] = hn::MulAdd(kernel, hn::LoadU(d, row + k), s.v[j][q]);
    }
  }
}

template <int distances>
void products(const double* const (&rows)[productRows], int nodes, const BesselRows* g, double* const* sums) {
  const D d;
  const std::size_t lanes = hn::Lanes(d), n = static_cast<std::size_t>(nodes);
  Sums<distances> s;
  for (auto& row : s.v)
    for (V& v : row) v = hn::Zero(d);
  std::size_t k = 0;
  for (; k + lanes <= n; k += lanes) accumulate(d, rows, k, g, k, s);
  if (k < n) {
    // The last nodes from copies padded with zeros: the rows end at `nodes`.
    HWY_ALIGN double tail[productRows][hn::MaxLanes(d)] = {};
    const double* tailRows[productRows];
    for (int q = 0; q < productRows; ++q) {
      std::copy(rows[q] + k, rows[q] + n, tail[q]);
      tailRows[q] = tail[q];
    }
    accumulate(d, tailRows, 0, g, k, s);
  }
  for (int j = 0; j < distances; ++j)
    for (int q = 0; q < productRows; ++q) sums[j][q] += hn::GetLane(hn::SumOfLanes(d, s.v[j][q]));
}

void AddProducts(const double* const (&rows)[productRows], int nodes, const BesselRows* bessel, int distances,
                 double* const* sums) {
  for (int j = 0; j < distances; j += mostProductDistances) {
    switch (std::min(mostProductDistances, distances - j)) {
      case 1: products<1>(rows, nodes, bessel + j, sums + j); break;
      case 2: products<2>(rows, nodes, bessel + j, sums + j); break;
      case 3: products<3>(rows, nodes, bessel + j, sums + j); break;
      default: products<4>(rows, nodes, bessel + j, sums + j); break;
    }
  }
}

void MakeBesselRows(const double* load, const double* m, double r, int nodes, double* order0, double* order1,
                    double* order1OverR) {
  const D d;
  const int lanes = static_cast<int>(hn::Lanes(d));
  const V inverse = hn::Set(d, r > 0 ? 1 / r : 0), half = hn::Set(d, 0.5);
  int k = 0;
  for (; k + lanes <= nodes; k += lanes) {
    const V f = hn::LoadU(d, load + k);
    const V g1 = hn::Mul(hn::LoadU(d, order1 + k), f);
    hn::StoreU(hn::Mul(hn::LoadU(d, order0 + k), f), d, order0 + k);
    hn::StoreU(g1, d, order1 + k);
    hn::StoreU(r > 0 ? hn::Mul(g1, inverse) : hn::Mul(hn::Mul(f, hn::LoadU(d, m + k)), half), d, order1OverR + k);
  }
  for (; k < nodes; ++k) {
    order0[k] *= load[k];
    order1[k] *= load[k];
    order1OverR[k] = r > 0 ? order1[k] * (1 / r) : load[k] * m[k] / 2;
  }
  for (double* row : {order0, order1, order1OverR}) std::fill(row + nodes, row + nodes + productPadding, 0.0);
}

// Four sums, so that the multiply-adds overlap; the last nodes from
// copies padded with zeros, since a load may read a whole vector.
double DotProduct(const double* a, const double* b, int nodes) {
  const D d;
  const std::size_t lanes = hn::Lanes(d), n = static_cast<std::size_t>(nodes > 0 ? nodes : 0);
  V s0 = hn::Zero(d), s1 = hn::Zero(d), s2 = hn::Zero(d), s3 = hn::Zero(d);
  std::size_t k = 0;
  for (; k + 4 * lanes <= n; k += 4 * lanes) {
    s0 = hn::MulAdd(hn::LoadU(d, a + k), hn::LoadU(d, b + k), s0);
    s1 = hn::MulAdd(hn::LoadU(d, a + k + lanes), hn::LoadU(d, b + k + lanes), s1);
    s2 = hn::MulAdd(hn::LoadU(d, a + k + 2 * lanes), hn::LoadU(d, b + k + 2 * lanes), s2);
    s3 = hn::MulAdd(hn::LoadU(d, a + k + 3 * lanes), hn::LoadU(d, b + k + 3 * lanes), s3);
  }
  for (; k + lanes <= n; k += lanes) s0 = hn::MulAdd(hn::LoadU(d, a + k), hn::LoadU(d, b + k), s0);
  if (k < n) {
    HWY_ALIGN double tailA[hn::MaxLanes(d)] = {}, tailB[hn::MaxLanes(d)] = {};
    std::copy(a + k, a + n, tailA);
    std::copy(b + k, b + n, tailB);
    s1 = hn::MulAdd(hn::Load(d, tailA), hn::Load(d, tailB), s1);
  }
  return hn::GetLane(hn::SumOfLanes(d, hn::Add(hn::Add(s0, s1), hn::Add(s2, s3))));
}

// Seven sums a distance: three distances fill AVX-512's 32 registers,
// two the 16 of narrower units.
int ProductDistances() { return hn::Lanes(D()) >= 8 ? 3 : 2; }

}  // namespace lamso5::converged::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace lamso5::converged {

HWY_EXPORT(AddProducts);
HWY_EXPORT(ProductDistances);
HWY_EXPORT(MakeBesselRows);
HWY_EXPORT(DotProduct);

void makeBesselRows(const double* load, const double* m, double r, int nodes, double* order0, double* order1,
                    double* order1OverR) {
  HWY_DYNAMIC_DISPATCH(MakeBesselRows)(load, m, r, nodes, order0, order1, order1OverR);
}

void addProducts(const double* const (&rows)[productRows], int nodes, const BesselRows* bessel, int distances,
                 double* const* sums) {
  HWY_DYNAMIC_DISPATCH(AddProducts)(rows, nodes, bessel, distances, sums);
}

int productDistances() { return HWY_DYNAMIC_DISPATCH(ProductDistances)(); }

double dotProduct(const double* a, const double* b, int n) { return HWY_DYNAMIC_DISPATCH(DotProduct)(a, b, n); }

}  // namespace lamso5::converged
#endif  // HWY_ONCE
