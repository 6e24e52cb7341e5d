// The drop runner: every drop's fit lands in its own place whatever thread
// fitted it, and a drop that cannot be fitted stops the run with its reason.
#include "backcalc/drop_runner.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "converged/converged_engine.h"

namespace lamso5::backcalc {
namespace {

// Fits several drops in one call and checks each fit against the structure its basin was computed
// from. The engine computes the basins, so the true moduli are known exactly, and these offsets
// serve both the computation and the drop.
const std::vector<double> offsets{0, 300, 600, 900, 1200, 1500};

converged::Structure withSubgrade(double modulus) {
  return {{{120, 3500, 0.35}, {250, 300, 0.35}, {0, modulus, 0.4}}, {}, converged::Bottom::SemiInfinite};
}

FitStructure seeded() {
  FitStructure fit{withSubgrade(100), {{35, 350000, false}, {3, 30000, false}, {1, 10000, false}}, {}};
  return fit;
}

TEST(DropRunnerTest, FitsComeBackInTheDropsOrderOnAnyNumberOfThreads) {
  std::vector<Drop> drops;
  std::vector<double> subgrades;
  for (int i = 0; i < 7; ++i) {
    // Gives 40, 55, 70 up to 130 MPa. The values lie far apart against the tolerance of 1e-3, so a
    // fit that landed in another drop's place would fail the check.
    subgrades.push_back(40 + 15 * i);
    drops.push_back({std::to_string(i), 0.7, 150, offsets,
                     converged::surfaceDeflections(withSubgrade(subgrades.back()), {0, 0, 0.7, 150}, offsets)});
  }
  // One thread, fewer threads than the seven drops, and more threads than drops.
  for (int jobs : {1, 3, 16}) {
    const std::vector<Fit> fits = fitDrops(seeded(), drops, jobs);
    ASSERT_EQ(fits.size(), drops.size());
    for (std::size_t i = 0; i < drops.size(); ++i) EXPECT_NEAR(fits[i].moduli[2] / subgrades[i], 1, 1e-3) << jobs;
  }
}

TEST(DropRunnerTest, ADropThatCannotBeFittedStopsTheRunWithItsReason) {
  const std::vector<double> basin = converged::surfaceDeflections(withSubgrade(80), {0, 0, 0.7, 150}, offsets);
  std::vector<Drop> drops(4, Drop{"a", 0.7, 150, offsets, basin});
  drops[2].deflections[1] = -0.1;
  // The handler checks the message and throws again, because the macro must still see the
  // exception leave the statement.
  EXPECT_THROW(
      try { fitDrops(seeded(), drops, 2); } catch (const std::invalid_argument& e) {
        EXPECT_NE(std::string(e.what()).find("positive"), std::string::npos) << e.what();
        throw;
      },
      std::invalid_argument);
  EXPECT_TRUE(fitDrops(seeded(), {}, 4).empty());
}

}  // namespace
}  // namespace lamso5::backcalc
