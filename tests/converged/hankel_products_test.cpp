// The register-blocked products of kernel rows and Bessel rows against sums
// in closed form, for node counts around the vector widths and distance
// counts around the blocking, on every vector unit; and the plain dot
// product likewise.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "converged/hankel_products.h"
#include "vector_units.h"

namespace lamso5::converged {
namespace {

// Kernel row q is q + 1 up to `nodes` and NaN past it (it must not be
// read there); distance j's rows are k + j, 1 and (-1)^k at node k. So
// sum_k (q + 1)(k + j) = (q + 1)(n (n - 1) / 2 + j n), (q + 1) n and
// (q + 1) (n mod 2), each added to what the sum held (here j + 0.5 q).
TEST(HankelProducts, SumsAgreeWithTheirClosedForms) {
  testing::onEveryVectorUnit([] {
    for (int nodes : {1, 3, 7, 8, 9, 16, 31, 100}) {
      for (int distances : {1, 2, 3, 4, 5}) {
        std::vector<std::vector<double>> kernel(productRows);
        const double* rows[productRows];
        for (int q = 0; q < productRows; ++q) {
          kernel[q].assign(nodes + 24, std::numeric_limits<double>::quiet_NaN());
          for (int k = 0; k < nodes; ++k) kernel[q][k] = q + 1;
          rows[q] = kernel[q].data();
        }
        std::vector<std::vector<double>> g(3 * distances, std::vector<double>(nodes + productPadding, 0.0));
        std::vector<BesselRows> bessel(distances);
        std::vector<std::vector<double>> sums(distances, std::vector<double>(productRows));
        std::vector<double*> into(distances);
        for (int j = 0; j < distances; ++j) {
          for (int k = 0; k < nodes; ++k) {
            g[3 * j][k] = k + j;
            g[3 * j + 1][k] = 1;
            g[3 * j + 2][k] = k % 2 == 0 ? 1 : -1;
          }
          bessel[j] = {g[3 * j].data(), g[3 * j + 1].data(), g[3 * j + 2].data()};
          for (int q = 0; q < productRows; ++q) sums[j][q] = j + 0.5 * q;
          into[j] = sums[j].data();
        }
        addProducts(rows, nodes, bessel.data(), distances, into.data());
        for (int j = 0; j < distances; ++j)
          for (int q = 0; q < productRows; ++q) {
            const double factor = q < orderZeroRows                  ? nodes * (nodes - 1) / 2.0 + j * nodes
                                  : q < orderZeroRows + orderOneRows ? nodes
                                                                     : nodes % 2;
            EXPECT_EQ(sums[j][q], j + 0.5 * q + (q + 1) * factor)
                << nodes << " nodes, distance " << j << " of " << distances << ", row " << q;
          }
      }
    }
  });
}

// Two rows held in arrays exactly n long (a read past them is a sanitizer
// fault): k + 1 against 1 sums to n (n + 1) / 2, k against k to
// n (n - 1)(2n - 1) / 6, and (-1)^k against k + 1 to (-1)^(n-1) ceil(n / 2)
// (all exact in doubles at these sizes).
TEST(HankelProducts, DotProductsAgreeWithTheirClosedForms) {
  testing::onEveryVectorUnit([] {
    for (int n : {0, 1, 3, 4, 7, 8, 9, 15, 16, 17, 31, 32, 33, 63, 64, 65, 100}) {
      std::vector<double> count(n), ones(n, 1.0), index(n), sign(n);
      for (int k = 0; k < n; ++k) {
        count[k] = k + 1;
        index[k] = k;
        sign[k] = k % 2 == 0 ? 1 : -1;
      }
      EXPECT_EQ(dotProduct(count.data(), ones.data(), n), n * (n + 1) / 2.0) << n << " nodes";
      EXPECT_EQ(dotProduct(index.data(), index.data(), n), n * (n - 1.0) * (2 * n - 1) / 6) << n << " nodes";
      const double alternating = n == 0 ? 0 : (n % 2 == 1 ? 1 : -1) * ((n + 1) / 2);
      EXPECT_EQ(dotProduct(sign.data(), count.data(), n), alternating) << n << " nodes";
    }
  });
}

}  // namespace
}  // namespace lamso5::converged
