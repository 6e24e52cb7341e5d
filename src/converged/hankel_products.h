// The sums of a transform integral over a range of nodes: a depth's kernel
// rows against a few distances' Bessel rows at once, in vector lanes.
#pragma once

namespace lamso5::converged {

// A depth's seven kernel rows in the order of their Bessel factors: the
// first four against the order-0 row, the next two against the order-1
// row, the last against the order-1 row over the distance.
inline constexpr int productRows = 7, orderZeroRows = 4, orderOneRows = 2;

// One distance's Bessel rows over the nodes (load factor and weights
// included); each needs room for the nodes + productPadding values, all
// finite.
struct BesselRows {
  const double* order0 = nullptr;
  const double* order1 = nullptr;
  const double* order1OverR = nullptr;
};
inline constexpr int productPadding = 16;

// The most distances addProducts multiplies into at once.
inline constexpr int mostProductDistances = 4;

// sums[j][q] += sum over k < nodes of rows[q][k] times distance j's row
// for q, for j < distances. The kernel rows are read up to `nodes` only.
void addProducts(const double* const (&rows)[productRows], int nodes, const BesselRows* bessel, int distances,
                 double* const* sums);

// A distance's rows in place from J0 and J1 of m r (in order0 and
// order1): times the load factors, and order1OverR = order1 / r (load m /
// 2 on the axis, the limit of J1(m r) / r), each zero for productPadding
// values past `nodes`.
void makeBesselRows(const double* load, const double* m, double r, int nodes, double* order0, double* order1,
                    double* order1OverR);

// How many distances the processor's registers hold at once in
// addProducts.
int productDistances();

// The sum over k < n of a[k] b[k], in vector lanes; neither array is read
// past n.
double dotProduct(const double* a, const double* b, int n);

}  // namespace lamso5::converged
