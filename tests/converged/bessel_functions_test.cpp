// J0 and J1, directly and tabulated over a parameter grid (where most
// values come from the asymptotic expansion with rotated phases), against
// the standard library's long double Bessel functions.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "converged/bessel_functions.h"
#include "converged/grid_bessel.h"
#include "converged/hankel_grid.h"
#include "vector_units.h"

namespace lamso5::converged {
namespace {

// The long double evaluation as the reference: the double one errs by up to
// 5e-14 for arguments of a few hundred.
double reference(int order, double x) { return static_cast<double>(std::cyl_bessel_j(order * 1.0L, static_cast<long double>(x))); }

TEST(BesselFunctions, AgreeWithTheStandardLibrary) {
  for (double x = 0; x < 400; x += 0.0173 * (1 + x)) {
    EXPECT_NEAR(besselJ0(x), reference(0, x), 1e-15) << x;
    EXPECT_NEAR(besselJ1(x), reference(1, x), 1e-15) << x;
  }
}

TEST(BesselFunctions, GridTablesAgreeAtEveryNode) {
  testing::onEveryVectorUnit([] {
  for (int nodes : {6, 8, 10}) {
    const HankelGrid grid = buildGrid({1806, 4000, 0.5, nodes});
    const int count = static_cast<int>(grid.m.size());
    ASSERT_GT(count - grid.firstUniformPiece * nodes, 500) << "the test must reach the rotated phases";
    std::vector<double> j0(count), j1(count);
    for (double r : {0.0, 0.7, 150.0, 900.0, 1800.0}) {
      tabulateBessel(grid, r, 0, count, j0.data(), j1.data());
      for (int k = 0; k < count; ++k) {
        const double x = grid.m[k] * r;
        ASSERT_NEAR(j0[k], reference(0, x), 1e-14) << "r " << r << " m " << grid.m[k];
        ASSERT_NEAR(j1[k], reference(1, x), 1e-14) << "r " << r << " m " << grid.m[k];
      }
    }
  }
  });
}

// A sweep carries the phases from block to block: blocks of every size,
// starting anywhere a piece starts, give the values of the whole table
// (through the carried phases' fresh starts every 32 turns), for both
// orders at once or either alone.
TEST(BesselFunctions, SweepsInBlocksOfAnySizeAgreeAtEveryNode) {
  struct Orders {
    bool zero, one;
  };
  testing::onEveryVectorUnit([] {
    for (int nodes : {5, 9, 16}) {
      const HankelGrid grid = buildGrid({1806, 4000, 0.5, nodes});
      const int count = static_cast<int>(grid.m.size());
      for (double r : {0.7, 40.0, 1800.0})
        for (int firstPiece : {0, grid.firstUniformPiece + 3})
          for (Orders orders : {Orders{true, true}, Orders{true, false}, Orders{false, true}}) {
            const int from = firstPiece * nodes;
            BesselSweep sweep(grid, r, from);
            std::vector<double> j0(count + besselPadding), j1(count + besselPadding);
            int k = from;
            for (int block = 1; k < count; block = block * 3 % 97 + 1) {
              const int n = std::min(block, count - k);
              sweep.next(n, orders.zero ? j0.data() + k : nullptr, orders.one ? j1.data() + k : nullptr);
              k += n;
            }
            for (int i = from; i < count; ++i) {
              const double x = grid.m[i] * r;
              if (orders.zero) {
                ASSERT_NEAR(j0[i], reference(0, x), 1e-14) << "r " << r << " m " << grid.m[i] << " from " << from;
              }
              if (orders.one) {
                ASSERT_NEAR(j1[i], reference(1, x), 1e-14) << "r " << r << " m " << grid.m[i] << " from " << from;
              }
            }
          }
    }
  });
}

}  // namespace
}  // namespace lamso5::converged
