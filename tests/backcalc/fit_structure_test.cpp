// A structure file read for backcalculation becomes the fit's structure:
// given ranges kept, missing ones defaulted, and a basin of the file's
// units fitted back through it.
#include "backcalc/fit_structure.h"

#include <gtest/gtest.h>

#include "converged/converged_engine.h"
#include "problem/problem_reader.h"

namespace lamso5::backcalc {
namespace {

problem::ProblemDescription structureFrom(std::string_view text) {
  problem::ReadResult read = problem::readProblemFile(text, "structure.json", problem::Purpose::Backcalculation);
  EXPECT_FALSE(read.error) << read.error->message();
  return read.error ? problem::ProblemDescription{} : read.problems.at(0);
}

TEST(FitStructureTest, GivenRangesAreKeptAndMissingOnesSpanAHundredfoldEachWay) {
  const FitStructure fit = fitStructureOf(structureFrom(R"({
    "format": "lamso5-problem/1", "units": "SI",
    "layers": [{"thickness": 150, "modulus": 3000, "poisson": 0.35, "modulus_max": 9000},
               {"thickness": 300, "modulus": 300, "poisson": 0.35, "fixed": true},
               {"thickness": 2000, "modulus": 80, "poisson": 0.4}],
    "interfaces": [{"bond": "frictionless"}, {"bond": "bonded"}],
    "base": {"rigid": true, "friction": "none", "depth_fit": true, "depth_max": 5000}})"));
  ASSERT_EQ(fit.ranges.size(), 3u);
  EXPECT_EQ(fit.ranges[0].min, 30);
  EXPECT_EQ(fit.ranges[0].max, 9000);
  EXPECT_TRUE(fit.ranges[1].fixed);
  EXPECT_EQ(fit.ranges[2].min, 0.8);
  EXPECT_EQ(fit.ranges[2].max, 8000);
  ASSERT_TRUE(fit.baseDepth);
  EXPECT_EQ(fit.baseDepth->min, 450 + 200);  // the last layer's top plus its seed thickness / 10
  EXPECT_EQ(fit.baseDepth->max, 5000);
  EXPECT_EQ(fit.seed.bottom, converged::Bottom::RigidNoFriction);
  EXPECT_EQ(fit.seed.interfaces.at(0).bond, converged::Bond::Frictionless);
  EXPECT_EQ(fit.seed.layers[2].thickness, 2000);
}

TEST(FitStructureTest, WithoutAFittedDepthTheBaseDepthStaysAndIsNotReported) {
  const FitStructure fit = fitStructureOf(structureFrom(R"({
    "format": "lamso5-problem/1", "units": "US",
    "layers": [{"thickness": 5, "modulus": 500000, "poisson": 0.35},
               {"thickness": 100, "modulus": 10000, "poisson": 0.4}],
    "base": {"rigid": true, "friction": "full"}})"));
  EXPECT_FALSE(fit.baseDepth);
  const converged::Structure truth{{{5, 350000, 0.35}, {100, 14000, 0.4}}, {}, converged::Bottom::RigidFullFriction};
  const std::vector<double> offsets{0, 8, 12, 18, 24, 36, 48, 60, 72};  // in
  const Drop drop{"1", 80, 5.9, offsets, converged::surfaceDeflections(truth, {0, 0, 80, 5.9}, offsets)};
  const Fit result = fitBasin(fit, drop);
  EXPECT_NEAR(result.moduli[0] / 350000, 1, 1e-3);
  EXPECT_NEAR(result.moduli[1] / 14000, 1, 1e-3);
  EXPECT_FALSE(result.baseDepth);
}

// Bounds that meet leave no room: the layer is fixed at them and the base
// stays at its depth, so the fit runs on what is left (it had failed from
// the start, with -2 iterations and the base depth at its seed).
TEST(FitStructureTest, EqualBoundsFixTheModulusOrTheBaseDepth) {
  const FitStructure fit = fitStructureOf(structureFrom(R"({
    "format": "lamso5-problem/1", "units": "US",
    "layers": [{"thickness": 5, "modulus": 500000, "poisson": 0.35, "modulus_min": 500000, "modulus_max": 500000},
               {"thickness": 100, "modulus": 10000, "poisson": 0.4}],
    "base": {"rigid": true, "friction": "full", "depth_fit": true, "depth_min": 105, "depth_max": 105}})"));
  EXPECT_TRUE(fit.ranges[0].fixed);
  EXPECT_FALSE(fit.ranges[1].fixed);
  EXPECT_FALSE(fit.baseDepth);
  const converged::Structure truth{{{5, 500000, 0.35}, {100, 14000, 0.4}}, {}, converged::Bottom::RigidFullFriction};
  const std::vector<double> offsets{0, 8, 12, 18, 24, 36};  // in
  const Drop drop{"1", 80, 5.9, offsets, converged::surfaceDeflections(truth, {0, 0, 80, 5.9}, offsets)};
  const Fit result = fitBasin(fit, drop);
  EXPECT_EQ(result.moduli[0], 500000);
  EXPECT_NEAR(result.moduli[1] / 14000, 1, 1e-3);
  EXPECT_GE(result.iterations, 0);
  EXPECT_TRUE(result.flags.empty());
}

}  // namespace
}  // namespace lamso5::backcalc
