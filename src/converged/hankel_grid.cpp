// Construction of the parameter grid and the cutoffs.
//
// Pieces: the first is [0, m0], m0 below any kernel feature (the kernels
// vary on lengths up to the total thickness, far longer under a stiff
// layer on a soft one, which `featureLength` carries); then each piece is
// `growth` times as long as its start, so that kernels with e^(-2 m h) for
// any layer thickness h are resolved at their own scale: on [s, g s] a
// kernel analytic off the positive axis is integrated by n Gauss-Legendre
// nodes to about rho^(-2n) of the piece, rho = 3.7 for g = 3, 4.4 for 2.5,
// 5.8 for 2. What limits g is a kernel with poles near the real axis at low
// parameters (a stiff layer on layers 1e2 to 1e4 times softer, on a rigid
// base): a pole at angle phi costs about exp(-2n tan(phi) (g + 1) / (g - 1)).
// Measured on such structures, g = 5 ((g + 1) / (g - 1) = 1.5) misses the
// default tolerance 1e-6 by 1.7 times; g = 3 (2) is by that estimate some
// fifty times inside it and serves tolerances from 1e-6 up, 2.5 (2.33,
// some 1e-9 of the pressure) those to 1e-8, and 2 those below. That goes on
// until a piece would be longer than the uniform length, at most 1.5
// periods of the fastest Bessel product, 3 pi / (r + a) (a product J(m r)
// J(m a) oscillates at most with frequency r + a); from there every piece
// has that length. How long, and with how many nodes, follows the
// tolerance continuously (pieceRuleForTolerance): n nodes integrate a
// sinusoid over 1.5 periods to 5e-8 of the piece for n = 8, 1e-9 for 9,
// 1e-11 for 10, 2e-15 for 12, and a shorter piece does better by the
// 2n-th power of its length. A rule chosen in steps of a whole node gave
// errors that moved in steps of two decades while the tolerance asked for
// moved by one.
#include "converged/hankel_grid.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace lamso5::converged {

namespace {

// P_n(x) and its derivative by the three-term recurrence (n >= 2).
std::pair<double, double> legendre(int n, double x) {
  double p0 = 1, p1 = x;
  for (int k = 2; k <= n; ++k) {
    const double p2 = ((2 * k - 1) * x * p1 - (k - 1) * p0) / k;
    p0 = p1;
    p1 = p2;
  }
  return {p1, n * (x * p1 - p0) / (x * x - 1)};
}

}  // namespace

void gaussLegendre(int n, std::vector<double>& nodes, std::vector<double>& weights) {
  nodes.assign(n, 0.0);
  weights.assign(n, 0.0);
  for (int i = 0; i < (n + 1) / 2; ++i) {
    double x = std::cos(std::numbers::pi * (i + 0.75) / (n + 0.5));
    for (int iteration = 0; iteration < 100; ++iteration) {
      const auto [p, dp] = legendre(n, x);
      const double step = p / dp;
      x -= step;
      if (std::fabs(step) < 1e-16) break;
    }
    const double dp = legendre(n, x).second;
    nodes[i] = -x;
    nodes[n - 1 - i] = x;
    weights[i] = weights[n - 1 - i] = 2 / ((1 - x * x) * dp * dp);
  }
}

int HankelGrid::nodesUpTo(double upper) const {
  const auto it = std::upper_bound(pieceStart.begin(), pieceStart.end(), upper);
  // Pieces starting at or below `upper` are needed; the one that contains
  // `upper` is the last of them.
  const int pieces = static_cast<int>(it - pieceStart.begin());
  return std::max(1, pieces) * nodesPerPiece;
}

namespace {

struct Rule {
  std::vector<double> nodes, weights;
};

// The rules of every node count a grid may use, made once: a grid is built
// for every analysis, and the Newton iterations would cost as much as a
// tenth of a small one.
const Rule& ruleOf(int n) {
  static const std::vector<Rule> rules = [] {
    std::vector<Rule> all(maxNodesPerPiece + 1);
    for (int k = 1; k <= maxNodesPerPiece; ++k) gaussLegendre(k, all[k].nodes, all[k].weights);
    return all;
  }();
  return rules.at(n);
}

}  // namespace

namespace {


// Where the pieces go: graded ones, each growth times its start, up to the
// longest; then `uniformCount` pieces of one length from `uniformFrom`,
// each placed from the first so that their nodes repeat exactly.
struct PieceLayout {
  std::vector<double> gradedStarts;
  double gradedEnd = 0;
  double longest = 0;
  double uniformFrom = 0;
  double uniformCount = 0;  // a double: a far point's count overflows any integer
};

PieceLayout layPieces(const GridDescription& description) {
  PieceLayout layout;
  layout.gradedStarts.reserve(64);  // enough for all but extreme contrasts: one allocation
  layout.longest = 2 * description.rule.halfAngle / description.oscillation;
  double start = 0, end = std::min(layout.longest, 0.3 / description.featureLength);
  for (;;) {
    layout.gradedStarts.push_back(start);
    start = end;
    if (end >= description.upper || (description.rule.growth - 1) * start >= layout.longest) break;
    end = description.rule.growth * start;
  }
  layout.gradedEnd = start;
  layout.uniformFrom = start;
  if (start < description.upper)
    layout.uniformCount = std::max(1.0, std::ceil((description.upper - start) / layout.longest));
  return layout;
}

}  // namespace

double gridNodeCount(const GridDescription& description) {
  const PieceLayout layout = layPieces(description);
  return (static_cast<double>(layout.gradedStarts.size()) + layout.uniformCount) * description.rule.nodesPerPiece;
}

double gradedNodeCount(const GridDescription& description) {
  return static_cast<double>(layPieces(description).gradedStarts.size()) * description.rule.nodesPerPiece;
}

HankelGrid buildGrid(const GridDescription& description) {
  HankelGrid grid;
  buildGrid(description, grid);
  return grid;
}

void buildGrid(const GridDescription& description, HankelGrid& grid) {
  const PieceLayout layout = layPieces(description);
  grid.nodesPerPiece = description.rule.nodesPerPiece;
  grid.pieceStart = layout.gradedStarts;
  grid.firstUniformPiece = 0;
  grid.uniformLength = 0;
  if (layout.uniformCount > 0) {
    grid.firstUniformPiece = static_cast<int>(grid.pieceStart.size());
    grid.uniformLength = layout.longest;
    const auto count = static_cast<std::size_t>(layout.uniformCount);
    grid.pieceStart.reserve(grid.pieceStart.size() + count);
    for (std::size_t p = 0; p < count; ++p) grid.pieceStart.push_back(layout.uniformFrom + p * layout.longest);
  }
  const Rule& rule = ruleOf(description.rule.nodesPerPiece);
  const std::size_t pieces = grid.pieceStart.size(), n = rule.nodes.size();
  grid.m.resize(pieces * n);
  grid.weight.resize(pieces * n);
  for (std::size_t p = 0; p < pieces; ++p) {
    const double from = grid.pieceStart[p];
    const double to = p + 1 < pieces ? grid.pieceStart[p + 1]
                                     : (layout.uniformCount > 0 ? from + layout.longest : layout.gradedEnd);
    const double centre = (from + to) / 2, half = (to - from) / 2;
    for (std::size_t i = 0; i < n; ++i) {
      grid.m[p * n + i] = centre + half * rule.nodes[i];
      grid.weight[p * n + i] = half * rule.weights[i];
    }
  }
}

double cutoffParameter(double depth, double loadRadius, double tolerance) {
  CutoffMemo memo;
  return cutoffParameter(depth, loadRadius, tolerance, memo);
}

double cutoffParameter(double depth, double loadRadius, double tolerance, CutoffMemo& memo) {
  // Solve (1 + x)^2 e^-x = eps for x = m depth, eps below the tolerance by a
  // margin and by the ratio depth / radius (a shallow point sees the load
  // transform's slow m^-3/2 decay over a longer range before e^-x wins).
  // Measured against converged references, this cut leaves errors some 40
  // times below the tolerance, from 1e-3 to 1e-10.
  const double eps = 0.3 * tolerance * std::min(1.0, depth / loadRadius);
  if (eps == memo.eps) return memo.x / depth;
  // Newton's method on f(x) = x + ln eps - 2 ln(1 + x), increasing and
  // convex where the root lies (x > 5 for every accepted tolerance): the
  // first step from x = -ln eps lands above the root, and from there the
  // steps fall onto it, settling to 1e-13 of x within four or five.
  const double logEps = std::log(eps);
  double x = -logEps;
  for (int i = 0; i < 20; ++i) {
    const double step = (x + logEps - 2 * std::log1p(x)) / (1 - 2 / (1 + x));
    x -= step;
    if (std::fabs(step) <= 1e-13 * x) break;
  }
  memo = {eps, x};
  return x / depth;
}

namespace {

// The Gauss-Legendre error of n nodes on cos(theta x) over [-1, 1], per
// unit of the interval: about c_n theta^2n, c_n = (n!)^4 2^(2n+1) / ((2n +
// 1) ((2n)!)^3) / 2 (the remainder with the 2n-th derivative theta^2n;
// within a factor of 3 of the exact error where it matters, above it).
double errorConstant(int n) {
  double c = std::pow(2.0, 2 * n + 1) / (2 * (2 * n + 1));
  for (int k = 1; k <= n; ++k) c *= std::pow(k, 4);
  for (int k = 1; k <= 2 * n; ++k) c /= std::pow(k, 3);
  return c;
}

// The response's error over the sum of its pieces' errors: the pieces'
// integrals, added without their signs, reach some 40 times the load
// pressure on the hardest structures measured (a stiff layer on layers 1e2
// to 1e4 times softer on a rigid base, points 50 radii out), and each
// piece's error follows its integral.
constexpr double errorGain = 100;

}  // namespace

PieceRule pieceRuleForTolerance(double tolerance) {
  static const std::array<double, maxNodesPerPiece + 1> constants = [] {
    std::array<double, maxNodesPerPiece + 1> c{};
    for (int n = 1; n <= maxNodesPerPiece; ++n) c[n] = errorConstant(n);
    return c;
  }();
  const double target = tolerance / errorGain, longest = 1.5 * std::numbers::pi;
  PieceRule best{maxNodesPerPiece, longest};
  double bestCost = std::numeric_limits<double>::infinity();
  for (int n = 4; n <= maxNodesPerPiece; ++n) {
    const double angle = std::min(longest, std::pow(target / constants[n], 0.5 / n));
    if (n / angle < bestCost) {
      bestCost = n / angle;
      best = {n, angle};
    }
  }
  best.growth = tolerance >= 1e-6 ? 3 : tolerance >= 1e-8 ? 2.5 : 2;
  return best;
}

}  // namespace lamso5::converged
