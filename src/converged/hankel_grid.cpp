// Construction of the parameter grid and the cutoffs.
//
// Pieces: the first is [0, m0], m0 well below any kernel feature (the
// kernels vary on lengths up to the total thickness, longer still under a
// stiff layer on a soft one, which `featureLength` carries); then each
// piece is half as long as its start (ratio 1.5), so that kernels with
// e^(-2 m h) for any layer thickness h are resolved at their own scale,
// until that length reaches half a period of the fastest Bessel product,
// pi / (r + a): a product J(m r) J(m a) oscillates at most with frequency
// r + a, and n-point Gauss-Legendre on half a period of a sinusoid errs by
// about pi^(2n+1) (n!)^4 / ((2n+1) ((2n)!)^3): 2e-5 for n = 4, 5e-10 for
// n = 6, relative to the piece, far less after the sum over pieces.
#include "converged/hankel_grid.h"

#include <algorithm>
#include <cmath>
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

HankelGrid buildGrid(const GridDescription& description) {
  HankelGrid grid;
  grid.nodesPerPiece = description.nodesPerPiece;
  std::vector<double> x, w;
  gaussLegendre(description.nodesPerPiece, x, w);
  auto addPiece = [&](double start, double end) {
    grid.pieceStart.push_back(start);
    const double centre = (start + end) / 2, half = (end - start) / 2;
    for (int i = 0; i < description.nodesPerPiece; ++i) {
      grid.m.push_back(centre + half * x[i]);
      grid.weight.push_back(half * w[i]);
    }
  };
  const double halfPeriod = std::numbers::pi / description.oscillation;
  double start = 0;
  double end = std::min(halfPeriod, 0.1 / description.featureLength);
  // Graded pieces, each half as long as its start, up to the half period.
  for (;;) {
    addPiece(start, end);
    if (end >= description.upper) return grid;
    start = end;
    if (0.5 * start >= halfPeriod) break;
    end = start + 0.5 * start;
  }
  // Pieces of one length, each placed from the first so that their nodes
  // repeat exactly.
  grid.firstUniformPiece = static_cast<int>(grid.pieceStart.size());
  grid.uniformLength = halfPeriod;
  for (int p = 0;; ++p) {
    const double from = start + p * halfPeriod;
    addPiece(from, from + halfPeriod);
    if (from + halfPeriod >= description.upper) return grid;
  }
}

double cutoffParameter(double depth, double loadRadius, double tolerance) {
  // Solve (1 + x)^2 e^-x = eps for x = m depth, eps below the tolerance by a
  // margin and by the ratio depth / radius (a shallow point sees the load
  // transform's slow m^-3/2 decay over a longer range before e^-x wins).
  // Measured against converged references, this cut leaves errors some 40
  // times below the tolerance, from 1e-3 to 1e-10.
  const double eps = 0.3 * tolerance * std::min(1.0, depth / loadRadius);
  double x = -std::log(eps);
  // The fixed point contracts by 2 / (1 + x) a step, below 0.45 for every
  // accepted tolerance and below 0.1 at the default: twenty steps suffice.
  for (int i = 0; i < 20; ++i) x = -std::log(eps) + 2 * std::log1p(x);
  return x / depth;
}

// Per half period, measured: 4 nodes leave about 1e-8 of the pressure, 5
// about 1e-10, 6 about 1e-11, 7 about 1e-12.
int nodesForTolerance(double tolerance) {
  if (tolerance >= 1e-5) return 4;
  if (tolerance >= 1e-7) return 5;
  if (tolerance >= 1e-9) return 6;
  if (tolerance >= 1e-11) return 7;
  return 9;
}

}  // namespace lamso5::converged
