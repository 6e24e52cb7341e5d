// The summary against a case known in closed form: one criterion whose
// damage is c F^-k with F one layer's lognormal modulus factor, so that the
// reliability is a normal probability and the life's percentiles are
// lognormal ones. Its confidence interval covers the true reliability, in
// one large run and in the stated share of many small ones.
#include "reliability/reliability_summary.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "reliability/sample_run.h"
#include "reliability/structure_draw.h"

namespace lamso5::reliability {
namespace {

constexpr double designPeriod = 20;  // years, without growth: life = period / damage

struct PowerLaw {
  double cv;          // of the modulus
  double c;           // damage at the mean modulus factor 1
  double k;           // the damage's exponent of the modulus
  double trueReliability() const {
    const double s = std::sqrt(std::log1p(cv * cv));
    return normalProbability(-(std::log(c) / k + s * s / 2) / s);
  }
  double lifePercentile(double percent) const {
    const double s = std::sqrt(std::log1p(cv * cv));
    return designPeriod / c * std::exp(k * (s * normalQuantile(percent / 100) - s * s / 2));
  }
};

SampleTable simulated(const PowerLaw& law, std::uint64_t seed, std::uint64_t count) {
  Variability variability;
  variability.layers = {{.modulusCv = law.cv}};
  const std::vector<double> thickness{150};
  const auto sample = [&](std::uint64_t index) {
    const StructureDraw draw = drawStructure(variability, thickness, 1, SampleStream(seed, index));
    const double damage = law.c * std::pow(draw.modulusFactors[0][0], -law.k);
    return SampleRecord{draw.inputs, {{damage}, {designPeriod / damage}}};
  };
  std::vector<std::string> names;
  for (const RandomInput& input : randomInputs(variability)) names.push_back(input.name);
  return *runSamples({0, count}, names, {"fatigue"}, sample);
}

class PowerLawDamage : public testing::TestWithParam<PowerLaw> {};

TEST_P(PowerLawDamage, ALargeRunAgreesWithTheClosedForm) {
  const PowerLaw law = GetParam();
  const ReliabilitySummary summary = summarize(simulated(law, 1, 20000));
  const Proportion& r = summary.governing.reliability;
  EXPECT_LE(r.low, law.trueReliability());
  EXPECT_GE(r.high, law.trueReliability());
  EXPECT_LT(r.high - r.low, 0.03);
  // A sample percentile's standard error: sqrt(p (1 - p) / n) over the
  // density there; relative to the life, k s sqrt(p (1 - p) / n) / phi(z_p).
  const double s = std::sqrt(std::log1p(law.cv * law.cv));
  for (std::size_t j = 0; j < reportedPercentiles.size(); ++j) {
    const double p = reportedPercentiles[j] / 100, z = normalQuantile(p);
    const double error = law.k * s * std::sqrt(p * (1 - p) / 20000) / (std::exp(-z * z / 2) / std::sqrt(2 * std::numbers::pi));
    EXPECT_NEAR(summary.governing.life.percentiles[j] / law.lifePercentile(reportedPercentiles[j]), 1, 4 * error)
        << reportedPercentiles[j];
  }
  // Life grows with the modulus in every sample: a rank correlation of 1.
  ASSERT_EQ(summary.sensitivities.size(), 1u);
  EXPECT_EQ(summary.sensitivities[0].input, "E1");
  EXPECT_DOUBLE_EQ(summary.sensitivities[0].rankCorrelation, 1);
  EXPECT_EQ(summary.criteria.size(), 1u);
  EXPECT_EQ(summary.criteria[0].reliability.successes, r.successes);
}

TEST_P(PowerLawDamage, TheIntervalCoversTheTrueReliabilityInAtLeastItsShareOfRuns) {
  const PowerLaw law = GetParam();
  const int runs = 400;
  int covered = 0;
  for (int seed = 0; seed < runs; ++seed) {
    const Proportion r = summarize(simulated(law, 1000 + seed, 200)).governing.reliability;
    covered += r.low <= law.trueReliability() && law.trueReliability() <= r.high;
  }
  // Clopper-Pearson covers at least 95 %; 0.93 leaves three standard
  // deviations of the count of 400 runs.
  EXPECT_GE(covered, 0.93 * runs);
}

INSTANTIATE_TEST_SUITE_P(Cases, PowerLawDamage,
                         testing::Values(PowerLaw{0.3, 0.6, 3.3}, PowerLaw{0.25, 1.2, 4.5}, PowerLaw{0.4, 0.4, 4.0}));

TEST(Summary, ZeroVariabilityGivesAReliabilityOfZeroOrOne) {
  for (const double c : {0.8, 1.0, 1.25}) {
    const ReliabilitySummary summary = summarize(simulated({0, c, 4}, 1, 50));
    EXPECT_EQ(summary.governing.reliability.estimate, c <= 1 ? 1 : 0) << c;
    EXPECT_EQ(summary.governing.damage.percentiles[0], c);
    EXPECT_EQ(summary.governing.damage.percentiles[4], c);
    EXPECT_EQ(summary.governing.damage.cv, 0);
  }
}

}  // namespace
}  // namespace lamso5::reliability
