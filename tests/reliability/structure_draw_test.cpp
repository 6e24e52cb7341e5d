// The draws of the structure: sample moments against the lognormal's and
// the truncated normal's closed forms within their standard errors, the
// correlation between seasons, no draw where nothing varies, and each
// input's draws unchanged when another input is made to vary.
#include "reliability/structure_draw.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace lamso5::reliability {
namespace {

// Draws structures for many sample indices under one fixed seed and compares their moments with
// theory. Each test fills a Variability, drawn turns it and an index into a StructureDraw, and
// momentsOf reduces one figure of the draws to a mean and a variance. Tolerances are mostly four
// standard errors, so they tighten as sampleCount grows. Other tests compare single draws exactly,
// which works because the same index gives the same draw again.
constexpr int sampleCount = 40000;
// One entry per layer; the three entries are why the tests without variability expect three rows
// of modulus factors.
const std::vector<double> thicknesses{100, 250, 0};

struct Moments {
  double mean = 0;
  double variance = 0;
};

// The value is evaluated twice for each index, first for the mean and then for the squared
// deviations, so it must return the same number both times. Dividing by n - 1 keeps the variance
// unbiased.
template <class Value>
Moments momentsOf(Value value) {
  double sum = 0, squares = 0;
  for (int i = 0; i < sampleCount; ++i) sum += value(i);
  const double mean = sum / sampleCount;
  for (int i = 0; i < sampleCount; ++i) squares += (value(i) - mean) * (value(i) - mean);
  return {mean, squares / (sampleCount - 1)};
}

StructureDraw drawn(const Variability& variability, int index, int seasons = 4) {
  return drawStructure(variability, thicknesses, seasons, SampleStream(11, index));
}

struct LognormalCase {
  double cv;
  int layer;
};

class LognormalModulus : public testing::TestWithParam<LognormalCase> {};

TEST_P(LognormalModulus, FactorMomentsMatchTheLognormalWithinTheirStandardErrors) {
  const auto [cv, layer] = GetParam();
  Variability variability;
  variability.layers.resize(3);
  variability.layers[layer].modulusCv = cv;
  // Season 0 stands for all seasons, since without a lower season correlation one draw scales them
  // all.
  const auto factor = [&](int i) { return drawn(variability, i).modulusFactors[layer][0]; };
  const Moments moments = momentsOf(factor);
  // The lognormal of mean 1 and variance cv^2; the variance's estimator has
  // the standard error sqrt((mu4 - sigma^4) / n), mu4 from the kurtosis.
  const double s2 = std::log1p(cv * cv);
  // With cv = 0.1, exp(s2) is 1.01 and the kurtosis is 1.0406 + 2.0606 + 3.0603 - 3 = 3.16, a
  // little above the normal's 3. The error below needs it, as mu4 - sigma^4 is variance^2 x
  // (kurtosis - 1).
  const double kurtosis = std::exp(4 * s2) + 2 * std::exp(3 * s2) + 3 * std::exp(2 * s2) - 3;
  const double variance = cv * cv;
  EXPECT_NEAR(moments.mean, 1, 4 * std::sqrt(variance / sampleCount));
  EXPECT_NEAR(moments.variance, variance, 4 * variance * std::sqrt((kurtosis - 1) / sampleCount));
  const Moments logs = momentsOf([&](int i) { return std::log(factor(i)); });
  // The logarithm is centred at -s2 / 2 rather than 0 because exp of a normal has the mean
  // exp(mean + s2 / 2), which must be 1.
  EXPECT_NEAR(logs.mean, -s2 / 2, 4 * std::sqrt(s2 / sampleCount));
  // Logarithms of a lognormal are normal, with kurtosis 3, so kurtosis - 1 becomes the 2 here.
  EXPECT_NEAR(logs.variance, s2, 4 * s2 * std::sqrt(2.0 / sampleCount));
}

INSTANTIATE_TEST_SUITE_P(Cases, LognormalModulus,
                         testing::Values(LognormalCase{0.1, 0}, LognormalCase{0.3, 1}, LognormalCase{0.6, 2}));

TEST(SeasonModuli, OneDrawScalesEverySeasonUnlessTheCorrelationIsLess) {
  Variability variability;
  variability.layers = {{.modulusCv = 0.3}, {.modulusCv = 0.3, .seasonCorrelation = 0.6}};
  const StructureDraw one = drawn(variability, 5);
  for (double factor : one.modulusFactors[0]) EXPECT_EQ(factor, one.modulusFactors[0][0]);
  EXPECT_EQ(one.inputs[0], one.modulusFactors[0][0]);
  // The logarithms of two seasons' factors correlate as the normal scores do.
  double sxy = 0, sxx = 0, syy = 0;
  const Moments first = momentsOf([&](int i) { return std::log(drawn(variability, i).modulusFactors[1][0]); });
  const Moments third = momentsOf([&](int i) { return std::log(drawn(variability, i).modulusFactors[1][2]); });
  for (int i = 0; i < sampleCount; ++i) {
    const StructureDraw d = drawn(variability, i);
    const double x = std::log(d.modulusFactors[1][0]) - first.mean, y = std::log(d.modulusFactors[1][2]) - third.mean;
    sxy += x * y;
    sxx += x * x;
    syy += y * y;
  }
  const double rho = 0.6;
  // The standard error of a correlation is about (1 - rho^2) / sqrt(n) = 0.64 / 200 = 0.0032, so
  // 0.0128 is allowed.
  EXPECT_NEAR(sxy / std::sqrt(sxx * syy), rho, 4 * (1 - rho * rho) / std::sqrt(sampleCount));
  EXPECT_NEAR(first.mean, third.mean, 0.02);  // each season keeps the layer's lognormal
}

TEST(Thickness, DrawsFollowTheNormalTruncatedAboveZero) {
  Variability variability;
  variability.layers = {{.thicknessSd = 40}};  // the largest deviation taken: 0.4 of the thickness
  const auto thickness = [&](int i) { return drawn(variability, i).thicknesses[0]; };
  for (int i = 0; i < 2000; ++i) ASSERT_GT(thickness(i), 0);
  const double alpha = -100.0 / 40;  // zero in standard deviations from the mean
  const double density = std::exp(-alpha * alpha / 2) / std::sqrt(2 * std::numbers::pi);
  const double above = 1 - normalProbability(alpha);
  // Cutting off the tail below zero raises the mean: at alpha = -2.5 the density is 0.01753 and
  // the share above is 0.99379, giving 100 + 40 x 0.01764 = 100.71.
  const double mean = 100 + 40 * density / above;
  // The same cut narrows the spread, from 1600 to about 1529; alpha is negative, so both
  // correction terms reduce it.
  const double variance = 1600 * (1 + alpha * density / above - std::pow(density / above, 2));
  const Moments moments = momentsOf(thickness);
  EXPECT_NEAR(moments.mean, mean, 4 * std::sqrt(variance / sampleCount));
  EXPECT_NEAR(moments.variance, variance, 4 * variance * std::sqrt(2.0 / sampleCount));
  // A relative deviation scales with the thickness.
  Variability relative;
  relative.layers = {{.thicknessCv = 0.4}};
  // 0.4 of the first layer's 100 is the same deviation of 40, and index 9 repeats the same draw,
  // so the two results are exactly equal.
  EXPECT_EQ(drawn(relative, 9).thicknesses[0], thickness(9));
}

TEST(Traffic, TheFirstYearFactorIsLognormalOfMeanOne) {
  Variability variability;
  variability.trafficCv = 0.2;
  const Moments moments = momentsOf([&](int i) { return drawn(variability, i).trafficFactor; });
  EXPECT_NEAR(moments.mean, 1, 4 * 0.2 / std::sqrt(sampleCount));
  // Inputs that do not vary are left out, so the traffic factor is the only entry.
  EXPECT_EQ(drawn(variability, 3).inputs, std::vector<double>{drawn(variability, 3).trafficFactor});
}

TEST(Draws, NothingVariesWithoutVariability) {
  const StructureDraw draw = drawn(Variability{}, 17);
  EXPECT_EQ(draw.thicknesses, thicknesses);
  EXPECT_EQ(draw.modulusFactors, std::vector<std::vector<double>>(3, std::vector<double>(4, 1.0)));
  EXPECT_EQ(draw.trafficFactor, 1);
  EXPECT_TRUE(draw.inputs.empty());
}

TEST(Draws, AnInputKeepsItsDrawsWhenAnotherOneVaries) {
  Variability one;
  one.layers = {{.modulusCv = 0.25}};
  Variability more = one;
  more.layers.push_back({.modulusCv = 0.3, .thicknessSd = 10, .seasonCorrelation = 0.5});
  more.layers[0].thicknessSd = 5;
  more.trafficCv = 0.1;
  // Exact equality over all four seasons: draws taken one after another from a shared sequence
  // would shift as soon as the thickness or the second layer began to vary.
  for (int i = 0; i < 50; ++i) EXPECT_EQ(drawn(one, i).modulusFactors[0], drawn(more, i).modulusFactors[0]);
  const std::vector<RandomInput> inputs = randomInputs(more);
  ASSERT_EQ(inputs.size(), 5u);
  // The order is modulus then thickness for each layer, with traffic last. The inputs of a draw
  // follow it too, so names and values can be paired by position.
  EXPECT_EQ(inputs[0].name + inputs[1].name + inputs[2].name + inputs[3].name + inputs[4].name, "E1h1E2h2traffic");
  const StructureDraw d = drawn(more, 4);
  ASSERT_EQ(d.inputs.size(), 5u);
  EXPECT_EQ(d.inputs[0], d.modulusFactors[0][0]);
  EXPECT_EQ(d.inputs[1], d.thicknesses[0]);
  // Entry 2 is not compared: with a season correlation of 0.5 the second layer has a different
  // factor in each season, so no single one stands for it.
  EXPECT_EQ(d.inputs[3], d.thicknesses[1]);
  EXPECT_EQ(d.inputs[4], d.trafficFactor);
}

}  // namespace
}  // namespace lamso5::reliability
