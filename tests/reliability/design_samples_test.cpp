// The samples of a design: without variability every sample is the design
// itself; the same seed gives the same table for one worker and eight and
// for a run split in two and merged; on a half-space, whose strains scale
// exactly as 1/E, the rutting damage is a power law of the one lognormal
// modulus and the reliability's interval covers the normal probability it
// then is; the thickness at a target reliability.
#include "reliability/design_samples.h"

#include <gtest/gtest.h>

#include <cmath>

#include "../design/design_fixture.h"
#include "design/thickness_search.h"
#include "design/traffic.h"
#include "parallel/parallel_for.h"
#include "reliability/reliability_summary.h"

namespace lamso5::reliability {
namespace {

using design::testing::fourSeasons;

ForEachSample workers(int count) {
  return [count](std::size_t n, const std::function<void(std::size_t)>& body) {
    return parallel::parallelFor(n, count, body);
  };
}

ReliabilitySettings settingsFor(std::uint64_t samples, Variability variability, std::uint64_t seed = 5) {
  return {samples, seed, std::move(variability), std::nullopt};
}

Variability everythingVaries() {
  return {{{.modulusCv = 0.25, .thicknessSd = 10},
           {.modulusCv = 0.3, .thicknessCv = 0.1, .seasonCorrelation = 0.7},
           {.modulusCv = 0.35}},
          0.15};
}

TEST(DesignSamples, WithoutVariabilityEverySampleIsTheDesign) {
  const design::Design design = fourSeasons();
  const design::Evaluation deterministic = design::evaluateDesign(design);
  const SampleTable table = *simulateDesign(design, settingsFor(6, Variability{{{}, {}, {}}, 0}), {0, 6}, workers(3));
  ASSERT_EQ(table.criterionNames, (std::vector<std::string>{"fatigue", "rutting"}));
  EXPECT_TRUE(table.inputNames.empty());
  for (std::size_t c = 0; c < 2; ++c)
    for (std::size_t i = 0; i < 6; ++i) {
      EXPECT_EQ(table.damage[c][i], deterministic.criteria[c].damage);
      EXPECT_EQ(table.life[c][i], deterministic.criteria[c].life);
    }
  const ReliabilitySummary summary = summarize(table);
  EXPECT_EQ(summary.governing.reliability.estimate, design::governingDamage(deterministic) <= 1 ? 1 : 0);
  EXPECT_EQ(summary.governing.life.percentiles[0], deterministic.life);
}

TEST(DesignSamples, OneWorkerEightWorkersAndASplitRunGiveTheSameTable) {
  const design::Design design = fourSeasons();
  const ReliabilitySettings settings = settingsFor(24, everythingVaries());
  const SampleTable one = *simulateDesign(design, settings, {0, 24}, workers(1));
  EXPECT_EQ(*simulateDesign(design, settings, {0, 24}, workers(8)), one);
  EXPECT_EQ(mergeTables({*simulateDesign(design, settings, {13, 11}, workers(8)),
                         *simulateDesign(design, settings, {0, 13}, workers(2))}),
            one);
  EXPECT_EQ(one.inputNames, (std::vector<std::string>{"E1", "h1", "E2", "h2", "E3", "traffic"}));
  // Another seed draws other structures.
  EXPECT_NE(simulateDesign(design, settingsFor(24, everythingVaries(), 6), {0, 24}, workers(8))->damage, one.damage);
}

TEST(DesignSamples, ASampleScalesEachSeasonsModulusAndReplacesTheThicknesses) {
  const design::Design design = fourSeasons();
  StructureDraw draw;
  draw.thicknesses = {140, 310, 0};
  draw.modulusFactors = {{1.1, 1.1, 1.1, 1.1}, {0.9, 0.8, 0.7, 0.6}, {1, 1, 1, 1}};
  const design::Design sample = sampledDesign(design, draw);
  EXPECT_EQ(sample.structure.layers[0].thickness, 140);
  EXPECT_EQ(sample.structure.layers[1].thickness, 310);
  EXPECT_EQ(sample.seasons[0].moduli[0], 6000 * 1.1);
  EXPECT_EQ(sample.seasons[1].moduli[1], 200 * 0.8);
  EXPECT_EQ(sample.seasons[2].moduli[1], 300 * 0.7);  // summer keeps the structure's base modulus
  EXPECT_EQ(sample.seasons[3].moduli[2], std::nullopt);
  EXPECT_EQ(sample.structure.layers[1].modulus, 300);
}

// A half-space of modulus E: every strain is the structure's at E = 1 over
// E, so the rutting damage is D0 F^-4.477 with F the modulus factor.
design::Design halfSpace() {
  design::Design d = fourSeasons();
  d.structure.layers = {{0, 80, 0.4}};
  d.seasons = {{"all year", 1, {std::nullopt}}};
  d.loadGroups.resize(1);
  d.criteria = {d.criteria[1]};
  d.criteria[0].layer = 0;
  d.traffic = design::Traffic{0, 20, 0};
  return d;
}

TEST(DesignSamples, OnAHalfSpaceTheIntervalCoversTheClosedFormReliability) {
  design::Design design = halfSpace();
  const double exponent = 4.477;  // the Asphalt Institute rutting model's
  const double cv = 0.3, s = std::sqrt(std::log1p(cv * cv));
  // Repetitions that give the mean structure a damage of 0.7: the true
  // reliability is P(F >= 0.7^(1/k)).
  design.loadGroups[0].repetitionsPerYear *= 0.7 / design::evaluateDesign(design).criteria[0].damage;
  const double d0 = design::evaluateDesign(design).criteria[0].damage;
  const double truth = normalProbability(-(std::log(d0) / exponent + s * s / 2) / s);
  const ReliabilitySettings settings = settingsFor(4000, Variability{{{.modulusCv = cv}}, 0}, 9);
  const SampleTable table = *simulateDesign(design, settings, {0, 4000}, workers(6));
  for (std::size_t i = 0; i < 50; ++i)  // the power law itself, sample by sample
    EXPECT_NEAR(table.damage[0][i] / (d0 * std::pow(table.inputs[0][i], -exponent)), 1, 1e-6);
  const Proportion r = summarize(table).governing.reliability;
  EXPECT_LE(r.low, truth);
  EXPECT_GE(r.high, truth);
  EXPECT_LT(r.high - r.low, 0.04);
}

TEST(DesignSamples, ASampleTheEngineRefusesIsNamed) {
  // A top layer 2e9 times as stiff as the one below: a draw of factor 5
  // passes the engine's limit of 1e10.
  design::Design design = fourSeasons();
  design.seasons = {{"all year", 1, {std::nullopt, std::nullopt, std::nullopt}}};
  design.structure.layers[0].modulus = 2e9 * design.structure.layers[1].modulus;
  const ReliabilitySettings settings = settingsFor(200, Variability{{{.modulusCv = 1}, {}, {}}, 0});
  try {
    simulateDesign(design, settings, {0, 200}, workers(1));
    ADD_FAILURE() << "every sample analysed";
  } catch (const std::invalid_argument& refused) {
    EXPECT_NE(std::string(refused.what()).find(" of seed 5: "), std::string::npos) << refused.what();
    EXPECT_EQ(std::string(refused.what()).rfind("sample ", 0), 0u) << refused.what();
  }
}

TEST(DesignSamples, AReliabilityNeedsTraffic) {
  design::Design design = fourSeasons();
  EXPECT_EQ(simulationProblem(design), std::nullopt);
  design.traffic.reset();
  ASSERT_TRUE(simulationProblem(design).has_value());
  EXPECT_NE(simulationProblem(design)->find("\"traffic\""), std::string::npos);
}

}  // namespace
}  // namespace lamso5::reliability

namespace lamso5::reliability {
namespace {

TEST(ReliableThickness, TheThicknessFoundIsTheThinnestThatReachesTheTarget) {
  design::Design design = fourSeasons();
  design.thickness = design::ThicknessSearch{0, 100, 250, 1};
  ReliabilitySettings settings = settingsFor(100, Variability{{{.modulusCv = 0.3, .thicknessSd = 8}, {}, {}}, 0.2});
  settings.target = 0.9;
  const auto found = thicknessAtReliability(design, settings, workers(8));
  ASSERT_TRUE(std::holds_alternative<ReliableThickness>(found)) << std::get<std::string>(found);
  const ReliableThickness& thickness = std::get<ReliableThickness>(found);
  const auto reliabilityAt = [&](double h) {
    design::Design at = design;
    at.structure.layers[0].thickness = h;
    return summarize(*simulateDesign(at, settings, {0, 100}, workers(8))).governing.reliability.estimate;
  };
  EXPECT_GE(reliabilityAt(thickness.thickness), 0.9);
  EXPECT_LT(reliabilityAt(thickness.thickness - 0.5), 0.9);  // 0.5 mm: the search's tolerance
  EXPECT_EQ(summarize(thickness.samples).governing.reliability.estimate, reliabilityAt(thickness.thickness));
  // The same draws at every thickness: the reliability only grows with it.
  EXPECT_GE(reliabilityAt(thickness.thickness + 20), reliabilityAt(thickness.thickness));
}

TEST(ReliableThickness, ATargetBeyondTheRangeIsNamed) {
  design::Design design = fourSeasons();
  design.thickness = design::ThicknessSearch{0, 100, 110, 1};
  ReliabilitySettings settings = settingsFor(20, Variability{{{.modulusCv = 0.3}, {}, {}}, 0});
  settings.target = 0.999;
  const auto found = thicknessAtReliability(design, settings, workers(8));
  ASSERT_TRUE(std::holds_alternative<std::string>(found));
  EXPECT_NE(std::get<std::string>(found).find("at the thickest layer (110) stays below the target 0.999"),
            std::string::npos)
      << std::get<std::string>(found);
}

}  // namespace
}  // namespace lamso5::reliability
