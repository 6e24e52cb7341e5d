// J0 and J1 over a grid's nodes in vector lanes (Google Highway), the code
// compiled for each x86-64 vector unit and the widest the processor has
// chosen at run time.
//
// Below 25 the piecewise polynomials of bessel_functions.cpp: the nodes
// ascend, so that the arguments of one vector fall in one unit interval or
// a few, each evaluated with its coefficients broadcast and the lanes
// blended (lane by lane where a vector spans many). From 25 on the Hankel
// asymptotic expansion J(x) = sqrt(2 / (pi x)) (P cos chi - Q sin chi),
// truncated after eight terms of P and of Q at most (the first term left
// out is below 3e-16 there). On the pieces of one length cos and sin of m
// r are carried from node to node by a rotation through the angle of a few
// pieces (a few multiply-adds instead of a sine and a cosine), computed
// afresh every 32 turns so that rounding never builds up beyond a few units
// in the last place; elsewhere they come from a reduction by pi / 2 in
// three parts and Taylor polynomials on [-pi / 4, pi / 4].
#undef HWY_TARGET_INCLUDE
#define HWY_TARGET_INCLUDE "converged/grid_bessel.cpp"
#include <hwy/foreach_target.h>  // IWYU pragma: keep
#include <hwy/highway.h>

#include <algorithm>
#include <cmath>
#include <numbers>

#include "converged/bessel_functions.h"
#include "converged/grid_bessel.h"

HWY_BEFORE_NAMESPACE();
namespace lamso5::converged::HWY_NAMESPACE {
namespace hn = hwy::HWY_NAMESPACE;
using D = hn::ScalableTag<double>;
using V = hn::Vec<D>;

// P and Q of order 0 and 1 in powers of y = 1 / x^2 (Q times x).
constexpr double p0[] = {1.0, -0.0703125, 0.112152099609375, -0.5725014209747314, 6.074042001273483,
                         -110.01714026924674, 3038.090510922384, -118838.42625678325};
constexpr double q0[] = {-0.125, 0.0732421875, -0.22710800170898438, 1.7277275025844574, -24.380529699556064,
                         551.3358961220206, -18257.755474293175, 832859.3040162893};
constexpr double p1[] = {1.0, 0.1171875, -0.144195556640625, 0.6765925884246826, -6.883914268109947,
                         121.59789187653587, -3302.2722944808525, 127641.2726461746};
constexpr double q1[] = {0.375, -0.1025390625, 0.2775764465332031, -1.993531733751297, 27.248827311268542,
                         -603.8440767050702, 19718.37591223663, -890297.8767070678};

template <int terms>
V horner(D d, const double (&c)[8], V y) {
  V v = hn::Set(d, c[terms - 1]);
  for (int i = terms - 2; i >= 0; --i) v = hn::MulAdd(v, y, hn::Set(d, c[i]));
  return v;
}

// From cos x and sin x: cos(x - pi/4) = (c + s) / sqrt 2, sin(x - pi/4) =
// (s - c) / sqrt 2, and for order 1 the phase x - 3 pi / 4.
template <int terms>
void asymptotic(D d, V x, V c, V s, V& j0, V& j1) {
  const V inverse = hn::Div(hn::Set(d, 1.0), x), y = hn::Mul(inverse, inverse);
  const V amplitude = hn::Sqrt(hn::Mul(inverse, hn::Set(d, 1 / std::numbers::pi)));  // sqrt(2/(pi x)) / sqrt 2
  const V sum = hn::Add(c, s), difference = hn::Sub(s, c);
  j0 = hn::Mul(amplitude, hn::NegMulAdd(hn::Mul(horner<terms>(d, q0, y), inverse), difference,
                                        hn::Mul(horner<terms>(d, p0, y), sum)));
  j1 = hn::Mul(amplitude, hn::MulAdd(hn::Mul(horner<terms>(d, q1, y), inverse), sum,
                                     hn::Mul(horner<terms>(d, p1, y), difference)));
}

// As many terms as the smallest argument x0 needs: the first term left
// out, of order 0.4 x^-8, 120 x^-10, 3300 x^-12, 1e6 x^-16 for 4, 5, 6 and
// 8 terms, stays below 3e-16 of the amplitude from x = 100, 60, 40 and 25 on.
void asymptoticFrom(D d, double x0, V x, V c, V s, V& j0, V& j1) {
  if (x0 >= 100) {
    asymptotic<4>(d, x, c, s, j0, j1);
  } else if (x0 >= 60) {
    asymptotic<5>(d, x, c, s, j0, j1);
  } else if (x0 >= 40) {
    asymptotic<6>(d, x, c, s, j0, j1);
  } else {
    asymptotic<8>(d, x, c, s, j0, j1);
  }
}

// cos x and sin x for 0 <= x < 2^20: x - k pi / 2 in three parts, the
// first two of 33 bits so that k times them is exact, then Taylor
// polynomials (their first terms left out below 1e-19 on [-pi/4, pi/4]).
constexpr double mostReduced = 1 << 20;
constexpr double halfPi1 = 1.5707963267341256, halfPi2 = 6.077100506303966e-11, halfPi3 = 2.0222662487959506e-21;

void cosSin(D d, V x, V& c, V& s) {
  const V k = hn::Round(hn::Mul(x, hn::Set(d, 2 / std::numbers::pi)));
  V t = hn::NegMulAdd(k, hn::Set(d, halfPi1), x);
  t = hn::NegMulAdd(k, hn::Set(d, halfPi2), t);
  t = hn::NegMulAdd(k, hn::Set(d, halfPi3), t);
  const V z = hn::Mul(t, t);
  // sin t = t (1 - z/3! + z^2/5! - ... - z^8/17!), cos t = 1 - z/2! + ... + z^9/18!.
  V sine = hn::Set(d, 1.0 / 355687428096000.0);  // 1/17!
  constexpr double sineTerms[] = {-1.0 / 1307674368000.0, 1.0 / 6227020800.0, -1.0 / 39916800.0, 1.0 / 362880.0,
                                  -1.0 / 5040.0,          1.0 / 120.0,        -1.0 / 6.0,        1.0};
  for (double term : sineTerms) sine = hn::MulAdd(sine, z, hn::Set(d, term));
  sine = hn::Mul(sine, t);
  V cosine = hn::Set(d, 1.0 / 6402373705728000.0);  // 1/18!
  constexpr double cosineTerms[] = {-1.0 / 20922789888000.0, 1.0 / 87178291200.0, -1.0 / 479001600.0,
                                    1.0 / 3628800.0,         -1.0 / 40320.0,      1.0 / 720.0,
                                    -1.0 / 24.0,             1.0 / 2.0};
  for (double term : cosineTerms) cosine = hn::MulAdd(cosine, z, hn::Set(d, term));
  cosine = hn::NegMulAdd(cosine, z, hn::Set(d, 1.0));
  // The quadrant k mod 4: 1 and 3 swap sine and cosine; sin is negative in
  // 2 and 3, cos in 1 and 2.
  const V quadrant = hn::NegMulAdd(hn::Floor(hn::Mul(k, hn::Set(d, 0.25))), hn::Set(d, 4.0), k);
  const auto odd = hn::Or(hn::Eq(quadrant, hn::Set(d, 1.0)), hn::Eq(quadrant, hn::Set(d, 3.0)));
  const V cosRaw = hn::IfThenElse(odd, sine, cosine), sinRaw = hn::IfThenElse(odd, cosine, sine);
  s = hn::IfThenElse(hn::Ge(quadrant, hn::Set(d, 2.0)), hn::Neg(sinRaw), sinRaw);
  c = hn::IfThenElse(hn::Or(hn::Eq(quadrant, hn::Set(d, 1.0)), hn::Eq(quadrant, hn::Set(d, 2.0))), hn::Neg(cosRaw),
                     cosRaw);
}

// cos and sin of every lane, lane by lane beyond the reduction's range.
void cosSinAnywhere(D d, V x, V& c, V& s) {
  if (hn::AllTrue(d, hn::Lt(x, hn::Set(d, mostReduced)))) return cosSin(d, x, c, s);
  HWY_ALIGN double xs[hn::MaxLanes(d)], cs[hn::MaxLanes(d)], ss[hn::MaxLanes(d)];
  hn::Store(x, d, xs);
  for (size_t i = 0; i < hn::Lanes(d); ++i) {
    cs[i] = std::cos(xs[i]);
    ss[i] = std::sin(xs[i]);
  }
  c = hn::Load(d, cs);
  s = hn::Load(d, ss);
}

// Estrin's scheme, as the scalar evaluation.
V estrin(D d, const double* c, V t) {
  const V t2 = hn::Mul(t, t), t4 = hn::Mul(t2, t2), t8 = hn::Mul(t4, t4);
  auto pair = [&](int i) { return hn::MulAdd(hn::Set(d, c[i + 1]), t, hn::Set(d, c[i])); };
  const V q0 = hn::MulAdd(pair(2), t2, pair(0)), q1 = hn::MulAdd(pair(6), t2, pair(4));
  const V q2 = hn::MulAdd(pair(10), t2, pair(8));
  return hn::MulAdd(hn::MulAdd(pair(12), t4, q2), t8, hn::MulAdd(q1, t4, q0));
}

double estrinScalar(const double* c, double t) {
  const double t2 = t * t, t4 = t2 * t2, t8 = t4 * t4;
  auto pair = [&](int i) { return c[i] + c[i + 1] * t; };
  const double q0 = pair(0) + pair(2) * t2, q1 = pair(4) + pair(6) * t2, q2 = pair(8) + pair(10) * t2;
  return (q0 + q1 * t4) + (q2 + pair(12) * t4) * t8;
}

// The piecewise polynomials in the lanes where `near` (x < 25) holds; the
// other lanes come out as zero.
void piecewise(D d, V x, hn::Mask<D> near, V& j0, V& j1) {
  const auto& pieces0 = besselPieces(0);
  const auto& pieces1 = besselPieces(1);
  const V interval = hn::Floor(x);
  const int lo = static_cast<int>(hn::GetLane(hn::MinOfLanes(d, hn::IfThenElse(near, interval, hn::Set(d, 1e9)))));
  const int hi = static_cast<int>(hn::GetLane(hn::MaxOfLanes(d, hn::IfThenElse(near, interval, hn::Set(d, -1.0)))));
  j0 = hn::Zero(d);
  j1 = hn::Zero(d);
  if (hi - lo < 3) {
    for (int i = lo; i <= hi; ++i) {
      const auto here = hn::And(near, hn::Eq(interval, hn::Set(d, i)));
      const V t = hn::Sub(x, hn::Set(d, i + 0.5));
      j0 = hn::IfThenElse(here, estrin(d, pieces0[i], t), j0);
      j1 = hn::IfThenElse(here, estrin(d, pieces1[i], t), j1);
    }
    return;
  }
  HWY_ALIGN double xs[hn::MaxLanes(d)], a[hn::MaxLanes(d)], b[hn::MaxLanes(d)];
  hn::Store(hn::IfThenElseZero(near, x), d, xs);
  for (size_t k = 0; k < hn::Lanes(d); ++k) {
    const int i = static_cast<int>(xs[k]);
    a[k] = estrinScalar(pieces0[i], xs[k] - (i + 0.5));
    b[k] = estrinScalar(pieces1[i], xs[k] - (i + 0.5));
  }
  j0 = hn::IfThenElseZero(near, hn::Load(d, a));
  j1 = hn::IfThenElseZero(near, hn::Load(d, b));
}

// Stores the lanes of j0 and j1 where they are wanted.
void store(D d, V j0, V j1, double* out0, double* out1) {
  if (out0) hn::StoreU(j0, d, out0);
  if (out1) hn::StoreU(j1, d, out1);
}

// x = m[i] r, each evaluated on its own: the piecewise range, and beyond
// it the expansion with its own cosine and sine. The last vector reads
// copies of m, so that nothing past m[count - 1] is read.
void DirectValues(const double* m, double r, int count, double* j0, double* j1) {
  const D d;
  const int lanes = static_cast<int>(hn::Lanes(d));
  HWY_ALIGN double last[hn::MaxLanes(d)];
  for (int i = 0; i < count; i += lanes) {
    const double* source = m + i;
    if (i + lanes > count) {
      for (int k = 0; k < lanes; ++k) last[k] = m[std::min(i + k, count - 1)];
      source = last;
    }
    const V x = hn::Mul(hn::LoadU(d, source), hn::Set(d, r));
    const auto near = hn::Lt(x, hn::Set(d, piecewiseLimit));
    V a0 = hn::Zero(d), a1 = hn::Zero(d);
    if (!hn::AllFalse(d, near)) piecewise(d, x, near, a0, a1);
    if (!hn::AllTrue(d, near)) {
      const V far = hn::IfThenElse(near, hn::Set(d, piecewiseLimit), x);
      V c, s, b0, b1;
      cosSinAnywhere(d, far, c, s);
      asymptoticFrom(d, hn::GetLane(hn::MinOfLanes(d, far)), far, c, s, b0, b1);
      a0 = hn::IfThenElse(near, a0, b0);
      a1 = hn::IfThenElse(near, a1, b1);
    }
    store(d, a0, a1, j0 ? j0 + i : nullptr, j1 ? j1 + i : nullptr);
  }
}

// x = m[i] r on the pieces of one length, the nodes ascending, with the
// phases carried in `phases`.
void CarriedValues(CarriedPhases& phases, const double* m, double r, int count, double* j0, double* j1) {
  const D d;
  const int lanes = static_cast<int>(hn::Lanes(d)), step = phases.step;
  constexpr int block = 256;
  // Node i's phases at [step + i]: the carried ones lead.
  double cosines[CarriedPhases::mostStep + block + hn::MaxLanes(d)];
  double sines[CarriedPhases::mostStep + block + hn::MaxLanes(d)];
  HWY_ALIGN double last[hn::MaxLanes(d)];
  const V turnCos = hn::Set(d, phases.turnCos), turnSin = hn::Set(d, phases.turnSin);
  for (int from = 0; from < count; from += block) {
    const int n = std::min(block, count - from), start = phases.position;
    std::copy_n(phases.cos, step, cosines);
    std::copy_n(phases.sin, step, sines);
    for (int i = 0; i < n; i += lanes) {
      const double* source = m + from + i;
      if (i + lanes > n) {
        for (int k = 0; k < lanes; ++k) last[k] = source[std::min(k, n - 1 - i)];
        source = last;
      }
      const V x = hn::Mul(hn::LoadU(d, source), hn::Set(d, r));
      const V before = hn::LoadU(d, cosines + i), beforeSin = hn::LoadU(d, sines + i);
      V c = hn::NegMulAdd(beforeSin, turnSin, hn::Mul(before, turnCos));
      V s = hn::MulAdd(before, turnSin, hn::Mul(beforeSin, turnCos));
      const int position = phases.position;
      if (position < step || position + lanes > phases.segment) {
        const V at = hn::Iota(d, static_cast<double>(position));
        const auto fresh = hn::Or(hn::Lt(at, hn::Set(d, step)), hn::Ge(at, hn::Set(d, phases.segment)));
        V freshCos, freshSin;
        cosSinAnywhere(d, x, freshCos, freshSin);
        c = hn::IfThenElse(fresh, freshCos, c);
        s = hn::IfThenElse(fresh, freshSin, s);
      }
      hn::StoreU(c, d, cosines + step + i);
      hn::StoreU(s, d, sines + step + i);
      phases.position = (position + lanes) % phases.segment;
      V a0, a1;
      asymptoticFrom(d, hn::GetLane(x), x, c, s, a0, a1);
      store(d, a0, a1, j0 ? j0 + from + i : nullptr, j1 ? j1 + from + i : nullptr);
    }
    phases.position = (start + n) % phases.segment;  // the last vector may hold copies past n
    std::copy_n(cosines + n, step, phases.cos);
    std::copy_n(sines + n, step, phases.sin);
  }
}

int DoubleLanes() { return static_cast<int>(hn::Lanes(D())); }

}  // namespace lamso5::converged::HWY_NAMESPACE
HWY_AFTER_NAMESPACE();

#if HWY_ONCE
namespace lamso5::converged {

HWY_EXPORT(DirectValues);
HWY_EXPORT(CarriedValues);
HWY_EXPORT(DoubleLanes);

namespace {

constexpr int turnsBetweenFreshPhases = 32;

}  // namespace

BesselSweep::BesselSweep(const HankelGrid& grid, double r, int from)
    : grid_(&grid), r_(std::fabs(r)), negative_(r < 0), node_(from) {
  const int n = grid.nodesPerPiece, size = static_cast<int>(grid.m.size());
  carriedFrom_ = size;
  if (grid.uniformLength == 0 || r_ == 0 || n == 0) return;
  // Direct evaluation up to the first piece of one length that lies wholly
  // in the asymptotic range.
  int piece = grid.firstUniformPiece;
  while (piece * n < size && grid.pieceStart[piece] * r_ < piecewiseLimit) ++piece;
  const int lanes = HWY_DYNAMIC_DISPATCH(DoubleLanes)();
  const int turnPieces = (lanes + n - 1) / n;
  if (turnPieces * n > CarriedPhases::mostStep) return;
  carriedFrom_ = std::min(size, piece * n);
  phases_.step = turnPieces * n;
  phases_.segment = turnsBetweenFreshPhases * phases_.step;
  const double angle = turnPieces * grid.uniformLength * r_;
  phases_.turnCos = std::cos(angle);
  phases_.turnSin = std::sin(angle);
  // A sweep that starts inside the carried range starts a segment there
  // (position 0: fresh phases).
}

void BesselSweep::next(int count, double* j0, double* j1) {
  if (count <= 0) return;
  if (r_ == 0) {
    if (j0) std::fill_n(j0, count, 1.0);
    if (j1) std::fill_n(j1, count, 0.0);
    node_ += count;
    return;
  }
  const double* m = grid_->m.data();
  const int end = node_ + count;
  int done = 0;
  if (node_ < carriedFrom_) {
    done = std::min(end, carriedFrom_) - node_;
    HWY_DYNAMIC_DISPATCH(DirectValues)(m + node_, r_, done, j0, j1);
  }
  if (done < count)
    HWY_DYNAMIC_DISPATCH(CarriedValues)(phases_, m + node_ + done, r_, count - done, j0 ? j0 + done : nullptr,
                                        j1 ? j1 + done : nullptr);
  if (negative_ && j1)
    for (int k = 0; k < count; ++k) j1[k] = -j1[k];
  node_ = end;
}

void tabulateBessel(const HankelGrid& grid, double r, int from, int to, double* j0, double* j1) {
  constexpr int block = 512;
  double a[block + besselPadding], b[block + besselPadding];
  BesselSweep sweep(grid, r, from);
  for (int k = from; k < to; k += block) {
    const int n = std::min(block, to - k);
    sweep.next(n, j0 ? a : nullptr, j1 ? b : nullptr);
    if (j0) std::copy_n(a, n, j0 + (k - from));
    if (j1) std::copy_n(b, n, j1 + (k - from));
  }
}

}  // namespace lamso5::converged
#endif  // HWY_ONCE
