// The one grid of Hankel parameters shared by every distance and depth of
// an analysis: Gauss-Legendre pieces graded geometrically from near zero,
// then of constant length, each no longer than 1.5 periods of the fastest
// Bessel product, and as long as the tolerance allows.
#pragma once

#include <numbers>
#include <vector>

namespace lamso5::converged {

// The most Gauss-Legendre nodes a piece may have.
inline constexpr int maxNodesPerPiece = 16;

// How a piece of one length is integrated: its Gauss-Legendre nodes, and
// its length times the fastest oscillation over two (the half-angle the
// fastest Bessel product turns through over half a piece).
struct PieceRule {
  int nodesPerPiece = 8;
  double halfAngle = 1.5 * std::numbers::pi;  // 1.5 periods a piece, the longest
  double growth = 2.5;                         // of each graded piece's length over its start
};

struct GridDescription {
  double oscillation = 0;   // largest distance + largest load radius
  double featureLength = 0; // longest length over which the kernels vary
  double upper = 0;         // the grid reaches at least this parameter
  PieceRule rule;
};

struct HankelGrid {
  std::vector<double> m;          // nodes, ascending
  std::vector<double> weight;     // Gauss-Legendre weights times piece length / 2
  std::vector<double> pieceStart; // start of piece p; its nodes begin at p * nodesPerPiece
  int nodesPerPiece = 0;
  // From this piece on every piece has length uniformLength, and node i of
  // piece p lies at m[i of firstUniformPiece] + (p - firstUniformPiece) x
  // uniformLength: the Bessel tables rotate phases from piece to piece.
  int firstUniformPiece = 0;
  double uniformLength = 0;

  // Number of leading nodes that cover [0, upper]: whole pieces, the last
  // one the first piece that reaches upper.
  int nodesUpTo(double upper) const;
};

HankelGrid buildGrid(const GridDescription& description);
// The same into a grid whose memory it reuses.
void buildGrid(const GridDescription& description, HankelGrid& grid);

// The number of nodes buildGrid would lay, without laying them (a point
// far from the loads asks for more than any memory holds).
double gridNodeCount(const GridDescription& description);
// Of those, the nodes of the graded pieces, before the pieces of one length.
double gradedNodeCount(const GridDescription& description);

// Gauss-Legendre nodes and weights on [-1, 1], ascending.
void gaussLegendre(int n, std::vector<double>& nodes, std::vector<double>& weights);

// The parameter beyond which an integrand decaying like e^(-m depth), with
// a polynomial factor, contributes less than `tolerance` relative to its
// scale; `loadRadius` widens it for depths small against the load.
double cutoffParameter(double depth, double loadRadius, double tolerance);
// The last equation cutoffParameter solved, for a caller that asks for
// many depths: every depth beyond the load radius has the same one.
struct CutoffMemo {
  double eps = 0, x = 0;  // eps 0: none yet
};
double cutoffParameter(double depth, double loadRadius, double tolerance, CutoffMemo& memo);

// The fewest nodes per unit of parameter that integrate the pieces to the
// tolerance.
PieceRule pieceRuleForTolerance(double tolerance);

}  // namespace lamso5::converged
