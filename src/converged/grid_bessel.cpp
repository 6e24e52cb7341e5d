// J0 and J1 over a grid's nodes in vector lanes (Google Highway), the code
// compiled for each x86-64 vector unit and the widest the processor has
// chosen at run time.
//
// Below 25 piecewise polynomials: those of bessel_functions.cpp on unit
// intervals where a vector's arguments lie within two of them (the nodes
// ascend), each evaluated with its coefficients broadcast and the lanes
// blended; where they spread wider, polynomials on eight intervals of
// length 25 / 8, each lane's coefficients looked up in a register (gathers
// from memory were slower). From 25 on the Hankel asymptotic expansion
// J(x) = sqrt(2 / (pi x)) (P cos chi - Q sin chi), truncated after eight
// terms of P and of Q at most (the first term left out is below 3e-16
// there). On the pieces of one length cos and sin of m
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
#include <bit>
#include <cmath>
#include <numbers>

#include "converged/bessel_functions.h"
#include "converged/grid_bessel.h"

// The piecewise range for vector lanes: eight intervals of length 25 / 8,
// on each the degree-17 interpolant at 18 Chebyshev points in powers of t
// = x - (i + 0.5) 25 / 8 (interpolation error below 4e-18), written by
// tools/make_bessel_polynomials.py --lanes power by power, so that one
// vector holds a power's coefficient for every interval.
#ifndef LAMSO5_CONVERGED_GRID_BESSEL_LANES
#define LAMSO5_CONVERGED_GRID_BESSEL_LANES
namespace lamso5::converged {
namespace {
constexpr int laneIntervals = 8, laneTerms = 18;
constexpr double laneWidth = piecewiseLimit / laneIntervals;
constexpr double besselJ0Lanes[18][8] = {
    {0.47669990967256876, -0.27280279498272469, 0.2128761074361088, -0.18192879497233247, 0.16242797091872521, -0.14878205676861078, 0.13858868965931265, -0.13062489981257047},
    {-0.56588792281805866, 0.27643207356719024, -0.20370936119720814, 0.16672603602068697, -0.14318412260820673, 0.12639237859970723, -0.11355617317744672, 0.10327420018076944},
    {-0.057265819534505588, 0.10691530964419538, -0.09340065460143307, 0.083342635839506254, -0.076122994433293012, 0.070714159188677517, -0.066499115951442228, 0.063109266969095468},
    {0.067900079772658162, -0.051578090255653727, 0.037380392433553324, -0.030095356455039333, 0.02554774199694642, -0.022365513572543683, 0.019971425984109479, -0.018078586558582008},
    {0.0023608025539626522, -0.0055714626706394434, 0.0063677700626017485, -0.0061518316755802983, 0.0058295351339487048, -0.005529708448495374, 0.0052700579777808553, -0.0050477879670814156},
    {-0.0027712286711575949, 0.0023893375057003883, -0.0019233150866389014, 0.0015737354614709426, -0.001338363340593572, 0.0011699445542264417, -0.0010424403741422057, 0.00094159405433806608},
    {-4.9239828997967794e-05, 0.00012772184093671552, -0.00016659506722794767, 0.00017687658322203676, -0.00017556502827369646, 0.00017097457197574902, -0.00016567543680610431, 0.00016049246674202752},
    {5.7019064207919191e-05, -5.194434621482311e-05, 4.4664537819291941e-05, -3.7939498079412862e-05, 3.2696787912762392e-05, -2.8722144648821381e-05, 2.563379088289283e-05, -2.316043325373167e-05},
    {6.1979151720910641e-07, -1.6867073158168494e-06, 2.3686324475196002e-06, -2.6927145858019402e-06, 2.800131989592959e-06, -2.8064258916231909e-06, 2.7706962013224939e-06, -2.7186857232453345e-06},
    {-7.0683658592968758e-07, 6.6286385222022528e-07, -5.9366953079527673e-07, 5.2116877516099482e-07, -4.577204928319334e-07, 4.0589781505695033e-07, -3.6399008360120175e-07, 3.2967471039849586e-07},
    {-5.2175995831758583e-09, 1.4598671194351154e-08, -2.1450305437704389e-08, 2.5576016871381073e-08, -2.7652963460262206e-08, 2.8496073458051942e-08, -2.8679853342131128e-08, 2.8527869040666171e-08},
    {5.8554215966678755e-09, -5.5861024047504717e-09, 5.1368043173020686e-09, -4.6255962181459635e-09, 4.1385752733994789e-09, -3.7128198145119946e-09, 3.3525426541274349e-09, -3.0490577342318823e-09},
    {3.1432756666874286e-11, -8.949720513825079e-11, 1.3546267279351478e-10, -1.670703455118655e-10, 1.8630055852283994e-10, -1.9676905798460213e-10, 2.0172980903285522e-10, -2.0342819062322987e-10},
    {-3.4698644432341476e-11, 3.3468341666362375e-11, -3.1333342243405812e-11, 2.8761580030432066e-11, -2.6152877891042489e-11, 2.3739889402059422e-11, -2.160711789475343e-11, 1.9754626467409218e-11},
    {-1.4211761793481984e-13, 4.0940095769013871e-13, -6.3246867096444537e-13, 7.9943166044612064e-13, -9.1323512341686685e-13, 9.8494040599443277e-13, -1.0269194866176854e-12, 1.0492590922301584e-12},
    {1.5429697296571958e-13, -1.4994066995581978e-13, 1.4216732901460012e-13, -1.3241053925160106e-13, 1.2203494143054067e-13, -1.1198892023245237e-13, 1.0275853842664334e-13, -9.4497042489256333e-14},
    {4.85342737864684e-16, -1.409393155336406e-15, 2.2087661781389376e-15, -2.8421923318426755e-15, 3.3074412535836674e-15, -3.6283439333938218e-15, 3.8382371179534396e-15, -3.968485211430316e-15},
    {-5.1848410019197191e-16, 5.0646826446957776e-16, -4.8459263379681512e-16, 4.5629660016144725e-16, -4.251157986257447e-16, 3.9381456826286567e-16, -3.6409955312463448e-16, 3.3677302218150238e-16},
};
constexpr double besselJ1Lanes[18][8] = {
    {0.56588792281805866, -0.27643207356719024, 0.20370936119720814, -0.16672603602068697, 0.14318412260820673, -0.12639237859970723, 0.11355617317744672, -0.10327420018076944},
    {0.11453163906901118, -0.21383061928839078, 0.18680130920286614, -0.16668527167901254, 0.15224598886658608, -0.14142831837735509, 0.13299823190288451, -0.12621853393819096},
    {-0.20370023931797446, 0.15473427076696114, -0.11214117730065994, 0.090286069365117974, -0.076643225990839225, 0.06709654071763102, -0.059914277952328406, 0.054235759675746002},
    {-0.0094432102158507024, 0.022285850682558048, -0.025471080250407428, 0.024607326702321759, -0.023318140535795489, 0.022118833793982239, -0.021080231911124219, 0.020191151868326495},
    {0.013856143355787632, -0.011946687528501605, 0.0096165754331941824, -0.0078686773073544033, 0.0066918167029675702, -0.0058497227711319369, 0.0052122018707107766, -0.0047079702716900955},
    {0.00029543897398839729, -0.00076633104562201851, 0.00099957040337041972, -0.0010612594993357882, 0.0010533901696463937, -0.0010258474318591863, 0.00099405262084165482, -0.00096295480045742324},
    {-0.00039913344945419627, 0.00036361042350254759, -0.00031265176473387361, 0.00026557648655477862, -0.00022887751538829177, 0.00020105501254077338, -0.00017943653617934064, 0.00016212303277527584},
    {-4.9583321393309267e-06, 1.3493658531378821e-05, -1.8949059587831977e-05, 2.1541716696431825e-05, -2.2401055928577888e-05, 2.2451407146159315e-05, -2.2165569624699384e-05, 2.1749485800725197e-05},
    {6.3615292711942068e-06, -5.9657746678510142e-06, 5.3430257751040829e-06, -4.6905189744983279e-06, 4.1194844336533274e-06, -3.6530803337990679e-06, 3.2759107508151355e-06, -2.9670723921018745e-06},
    {5.2175998283481641e-08, -1.4598671910614978e-07, 2.1450306572594945e-07, -2.5576018352437447e-07, 2.7652965210116084e-07, -2.8496075405972934e-07, 2.8679855429871066e-07, -2.8527871223487642e-07},
    {-6.4409635506627815e-08, 6.1447124435260355e-08, -5.6504845546781885e-08, 5.0881556553349587e-08, -4.5524326271456466e-08, 4.0841016337831699e-08, -3.6877967685104435e-08, 3.3539633671401969e-08},
    {-3.771951244324994e-10, 1.0739724343952302e-09, -1.6255615370560286e-09, 2.0048564962197161e-09, -2.2356212937237917e-09, 2.3612449388266216e-09, -2.4207751172510155e-09, 2.4411564891326665e-09},
    {4.510813055650637e-10, -4.3508739031366958e-10, 4.0733243610344386e-10, -3.7389957804485286e-10, 3.3998650773639998e-10, -3.0861771687390987e-10, 2.8089174539973794e-10, -2.5680941165276831e-10},
    {1.9906126595073947e-12, -5.7344355671411911e-12, 8.8590329706223346e-12, -1.1197878717853673e-11, 1.2792186239127038e-11, -1.3796840541763527e-11, 1.4385098512605794e-11, -1.4698227567646277e-11},
    {-2.3141650994679076e-12, 2.2488261458934647e-12, -2.1322363711778154e-12, 1.9858982185285687e-12, -1.8302797795104216e-12, 1.6796055273623487e-12, -1.5411654951658038e-12, 1.4172578565117479e-12},
    {-8.0066101940094851e-15, 2.3254732075834097e-14, -3.6456411088854483e-14, 4.6931668588542336e-14, -5.4639993792046625e-14, 5.996921354111075e-14, -6.3464994553762595e-14, 6.5642456778064124e-14},
    {8.7826120532630409e-15, -8.5789535470610897e-15, 8.2081970744348357e-15, -7.7286601093113706e-15, 7.2002824470486945e-15, -6.6699161983506331e-15, 6.1664750925913648e-15, -5.7035405219934534e-15},
    {2.4686988372046436e-17, -7.2122042009297595e-17, 1.1427357599869567e-16, -1.491280152764555e-16, 1.7619140700572426e-16, -1.9613247630180111e-16, 2.1020841338102846e-16, -2.1977986564760673e-16},
};
}  // namespace
}  // namespace lamso5::converged
#endif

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

// Which orders a table wants: J0, J1 or both (bits 1 and 2), so that
// nothing is computed for an order not wanted.
constexpr int orderZero = 1, orderOne = 2, bothOrders = 3;

// From cos x and sin x: cos(x - pi/4) = (c + s) / sqrt 2, sin(x - pi/4) =
// (s - c) / sqrt 2, and for order 1 the phase x - 3 pi / 4.
template <int terms, int orders>
HWY_INLINE void asymptotic(D d, V x, V c, V s, V& j0, V& j1) {
  const V inverse = hn::Div(hn::Set(d, 1.0), x), y = hn::Mul(inverse, inverse);
  const V amplitude = hn::Sqrt(hn::Mul(inverse, hn::Set(d, 1 / std::numbers::pi)));  // sqrt(2/(pi x)) / sqrt 2
  const V sum = hn::Add(c, s), difference = hn::Sub(s, c);
  if constexpr ((orders & orderZero) != 0)
    j0 = hn::Mul(amplitude, hn::NegMulAdd(hn::Mul(horner<terms>(d, q0, y), inverse), difference,
                                          hn::Mul(horner<terms>(d, p0, y), sum)));
  if constexpr ((orders & orderOne) != 0)
    j1 = hn::Mul(amplitude, hn::MulAdd(hn::Mul(horner<terms>(d, q1, y), inverse), sum,
                                       hn::Mul(horner<terms>(d, p1, y), difference)));
}

// As many terms as the smallest argument x0 needs: the first term left
// out, of order 0.4 x^-8, 120 x^-10, 3300 x^-12, 1e6 x^-16 for 4, 5, 6 and
// 8 terms, stays below 3e-16 of the amplitude from x = 100, 60, 40 and 25 on.
template <int orders>
HWY_INLINE void asymptoticFrom(D d, double x0, V x, V c, V s, V& j0, V& j1) {
  if (x0 >= 100) {
    asymptotic<4, orders>(d, x, c, s, j0, j1);
  } else if (x0 >= 60) {
    asymptotic<5, orders>(d, x, c, s, j0, j1);
  } else if (x0 >= 40) {
    asymptotic<6, orders>(d, x, c, s, j0, j1);
  } else {
    asymptotic<8, orders>(d, x, c, s, j0, j1);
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

// Estrin's scheme: the lower powers plus t^h times the higher, h the
// largest power of two below the count, so that the multiply-adds of one
// value overlap instead of waiting on each other as Horner's do. powers[i]
// = t^(2^i).
template <int terms>
HWY_INLINE V estrin(const V* c, const V* powers) {
  if constexpr (terms == 1) {
    return c[0];
  } else {
    constexpr int h = static_cast<int>(std::bit_floor(static_cast<unsigned>(terms - 1)));
    return hn::MulAdd(estrin<terms - h>(c + h, powers), powers[std::countr_zero(static_cast<unsigned>(h))],
                      estrin<h>(c, powers));
  }
}

template <int terms>
HWY_INLINE V estrin(const V (&c)[terms], V t) {
  V powers[5] = {t};
  for (int i = 1; i < 5; ++i) powers[i] = hn::Mul(powers[i - 1], powers[i - 1]);
  return estrin<terms>(c, powers);
}

// The polynomials of one interval with its coefficients broadcast, in the
// lanes of `here`.
template <int terms, int orders, typename Coefficient>
HWY_INLINE void interval(D d, Coefficient coefficient, V t, hn::Mask<D> here, V& j0, V& j1) {
  V c[terms];
  if constexpr ((orders & orderZero) != 0) {
    HWY_UNROLL(18)  // the coefficients stay in registers
    for (int j = 0; j < terms; ++j) c[j] = hn::Set(d, coefficient(0, j));
    j0 = hn::IfThenElse(here, estrin(c, t), j0);
  }
  if constexpr ((orders & orderOne) != 0) {
    HWY_UNROLL(18)  // the coefficients stay in registers
    for (int j = 0; j < terms; ++j) c[j] = hn::Set(d, coefficient(1, j));
    j1 = hn::IfThenElse(here, estrin(c, t), j1);
  }
}

// The piecewise polynomials in the lanes where `near` (x < 25) holds; the
// other lanes come out as zero. Lanes within one unit interval (the
// nodes ascend: most vectors at short distances) evaluate its polynomial
// with the coefficients broadcast, lanes within one of the eight long
// intervals that one's; lanes spread wider the long intervals' each, each
// lane's coefficients looked up in a register where a vector has eight
// lanes.
template <int orders>
void piecewise(D d, V x, hn::Mask<D> near, V& j0, V& j1) {
  j0 = hn::Zero(d);
  j1 = hn::Zero(d);
  const V unit = hn::IfThenElseZero(near, hn::Floor(x));
  const int lo = static_cast<int>(hn::GetLane(hn::MinOfLanes(d, hn::IfThenElse(near, unit, hn::Set(d, 1e9)))));
  const int hi = static_cast<int>(hn::GetLane(hn::MaxOfLanes(d, unit)));
  if (hi == lo) {
    const auto &unit0 = unitPieces(0), &unit1 = unitPieces(1);
    interval<14, orders>(
        d, [&](int order, int j) { return order == 0 ? unit0[lo][j] : unit1[lo][j]; },
        hn::Sub(x, hn::Set(d, lo + 0.5)), near, j0, j1);
    return;
  }
  const V wide = hn::IfThenElseZero(near, hn::Floor(hn::Mul(x, hn::Set(d, 1 / laneWidth))));
  // Rounding may put x just past its interval's end: the interpolant holds there too.
  const V t = hn::Sub(x, hn::Mul(hn::Add(wide, hn::Set(d, 0.5)), hn::Set(d, laneWidth)));
  const int first = static_cast<int>(hn::GetLane(hn::MinOfLanes(d, hn::IfThenElse(near, wide, hn::Set(d, 1e9)))));
  const int last = static_cast<int>(hn::GetLane(hn::MaxOfLanes(d, wide)));
  auto wideInterval = [&](int i, hn::Mask<D> here) {
    interval<laneTerms, orders>(
        d, [i](int order, int j) { return order == 0 ? besselJ0Lanes[j][i] : besselJ1Lanes[j][i]; }, t, here, j0, j1);
  };
  if (first == last) {
    // Lanes across unit intervals within one long one: one polynomial of
    // 18 terms instead of two or more of 14.
    wideInterval(first, near);
    return;
  }
  if constexpr (hn::MaxLanes(D()) == laneIntervals) {
    const hn::RebindToSigned<D> di;
    const auto lanes = hn::IndicesFromVec(d, hn::ConvertTo(di, wide));
    V c[laneTerms];
    if constexpr ((orders & orderZero) != 0) {
      HWY_UNROLL(18)  // the coefficients stay in registers
      for (int j = 0; j < laneTerms; ++j) c[j] = hn::TableLookupLanes(hn::LoadU(d, besselJ0Lanes[j]), lanes);
      j0 = hn::IfThenElseZero(near, estrin(c, t));
    }
    if constexpr ((orders & orderOne) != 0) {
      HWY_UNROLL(18)  // the coefficients stay in registers
      for (int j = 0; j < laneTerms; ++j) c[j] = hn::TableLookupLanes(hn::LoadU(d, besselJ1Lanes[j]), lanes);
      j1 = hn::IfThenElseZero(near, estrin(c, t));
    }
  } else {
    for (int i = first; i <= last; ++i) {
      const auto here = hn::And(near, hn::Eq(wide, hn::Set(d, i)));
      if (!hn::AllFalse(d, here)) wideInterval(i, here);
    }
  }
}

// Stores the lanes of j0 and j1 where they are wanted.
HWY_INLINE void store(D d, V j0, V j1, double* out0, double* out1) {
  if (out0) hn::StoreU(j0, d, out0);
  if (out1) hn::StoreU(j1, d, out1);
}

// x = m[i] r, each evaluated on its own: the piecewise range, and beyond
// it the expansion with its own cosine and sine. The last vector reads
// copies of m, so that nothing past m[count - 1] is read.
template <int orders>
void directValues(const double* m, double r, int count, double* j0, double* j1) {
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
    if (!hn::AllFalse(d, near)) piecewise<orders>(d, x, near, a0, a1);
    if (!hn::AllTrue(d, near)) {
      const V far = hn::IfThenElse(near, hn::Set(d, piecewiseLimit), x);
      V c, s, b0 = a0, b1 = a1;
      cosSinAnywhere(d, far, c, s);
      asymptoticFrom<orders>(d, hn::GetLane(hn::MinOfLanes(d, far)), far, c, s, b0, b1);
      a0 = hn::IfThenElse(near, a0, b0);
      a1 = hn::IfThenElse(near, a1, b1);
    }
    store(d, a0, a1, j0 ? j0 + i : nullptr, j1 ? j1 + i : nullptr);
  }
}

// x = m[i] r on the pieces of one length, the nodes ascending, with the
// phases carried in `phases`.
template <int orders>
void carriedValues(CarriedPhases& phases, const double* m, double r, int count, double* j0, double* j1) {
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
      V a0 = hn::Zero(d), a1 = hn::Zero(d);
      asymptoticFrom<orders>(d, hn::GetLane(x), x, c, s, a0, a1);
      store(d, a0, a1, j0 ? j0 + from + i : nullptr, j1 ? j1 + from + i : nullptr);
    }
    phases.position = (start + n) % phases.segment;  // the last vector may hold copies past n
    std::copy_n(cosines + n, step, phases.cos);
    std::copy_n(sines + n, step, phases.sin);
  }
}

// Only the orders whose tables are given.
void DirectValues(const double* m, double r, int count, double* j0, double* j1) {
  if (!j1) return directValues<orderZero>(m, r, count, j0, j1);
  if (!j0) return directValues<orderOne>(m, r, count, j0, j1);
  directValues<bothOrders>(m, r, count, j0, j1);
}

void CarriedValues(CarriedPhases& phases, const double* m, double r, int count, double* j0, double* j1) {
  if (!j1) return carriedValues<orderZero>(phases, m, r, count, j0, j1);
  if (!j0) return carriedValues<orderOne>(phases, m, r, count, j0, j1);
  carriedValues<bothOrders>(phases, m, r, count, j0, j1);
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
  const int pieces = (size + n - 1) / n;
  const auto start = grid.pieceStart.begin();
  const int piece = static_cast<int>(
      std::partition_point(start + std::min(grid.firstUniformPiece, pieces), start + pieces,
                           [&](double p) { return p * r_ < piecewiseLimit; }) - start);
  // The turn spans whole pieces and at least a vector.
  const int lanes = HWY_DYNAMIC_DISPATCH(DoubleLanes)();
  if ((lanes + n - 1) / n * n <= CarriedPhases::mostStep) carriedFrom_ = std::min(size, piece * n);
}

// The turn through whole pieces, once the sweep reaches the carried range
// (a short sweep never does). A sweep that starts inside that range starts
// a segment there (position 0: fresh phases).
void BesselSweep::startCarrying() {
  const int n = grid_->nodesPerPiece, lanes = HWY_DYNAMIC_DISPATCH(DoubleLanes)();
  const int turnPieces = (lanes + n - 1) / n;
  phases_.step = turnPieces * n;
  phases_.segment = turnsBetweenFreshPhases * phases_.step;
  const double angle = turnPieces * grid_->uniformLength * r_;
  phases_.turnCos = std::cos(angle);
  phases_.turnSin = std::sin(angle);
  std::fill_n(phases_.cos, phases_.step, 0.0);
  std::fill_n(phases_.sin, phases_.step, 0.0);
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
  if (done < count && phases_.step == 0) startCarrying();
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
