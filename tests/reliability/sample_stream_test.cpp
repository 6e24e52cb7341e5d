// The counter-based generator: Philox's published known answers, numbers
// that depend on the seed, the sample and the slot alone, and the normal
// quantile against its distribution function.
#include "reliability/sample_stream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace lamso5::reliability {
namespace {

// Checks the random numbers from the block function up to the normal scores. Fixed counter and key
// pairs pin philox4x32 bit for bit; streams built from a seed and a sample index are then asked
// for uniforms by slot, and normalQuantile is checked against normalProbability. Streams are made
// afresh for nearly every number, so no test depends on the order of earlier draws. Seeds are
// fixed, which makes the statistical checks repeatable.
struct KnownAnswer {
  PhiloxBlock counter;
  PhiloxKey key;
  PhiloxBlock expected;
};

TEST(Philox, GivesTheKnownAnswersOfItsAuthors) {
  const KnownAnswer answers[] = {
      {{0, 0, 0, 0}, {0, 0}, {0x6627e8d5, 0xe169c58d, 0xbc57ac4c, 0x9b00dbd8}},
      {{0xffffffff, 0xffffffff, 0xffffffff, 0xffffffff}, {0xffffffff, 0xffffffff},
       {0x408f276d, 0x41c83b0e, 0xa20bc7c6, 0x6d5451fd}},
      {{0x243f6a88, 0x85a308d3, 0x13198a2e, 0x03707344}, {0xa4093822, 0x299f31d0},
       {0xd16cfe09, 0x94fdcceb, 0x5001e420, 0x24126ea1}},
  };
  for (const KnownAnswer& answer : answers) EXPECT_EQ(philox4x32(answer.counter, answer.key), answer.expected);
}

TEST(SampleStream, NumbersDependOnSeedSampleAndSlotOnly) {
  const DrawSlot slot{DrawKind::Thickness, 2, 0};
  const double value = SampleStream(7, 1234).uniform(slot);
  EXPECT_EQ(SampleStream(7, 1234).uniform(slot), value);  // a stream made again
  std::set<double> others{value};
  others.insert(SampleStream(8, 1234).uniform(slot));
  others.insert(SampleStream(7, 1235).uniform(slot));
  // Adding 2^32 leaves the low 32 bits at 1234, so a stream that dropped the high word would
  // repeat the first value.
  others.insert(SampleStream(7, 1234 + (std::uint64_t{1} << 32)).uniform(slot));  // the index's high word counts
  others.insert(SampleStream(7 + (std::uint64_t{1} << 32), 1234).uniform(slot));  // so does the seed's
  for (const DrawSlot other : {DrawSlot{DrawKind::Thickness, 3, 0}, DrawSlot{DrawKind::Modulus, 2, 0},
                               DrawSlot{DrawKind::SeasonModulus, 2, 1}, DrawSlot{DrawKind::SeasonModulus, 2, 2}})
    others.insert(SampleStream(7, 1234).uniform(other));
  // The set drops duplicates, so nine entries mean that all values differ: the first, four from
  // changed seeds or indices, and four from changed slots.
  EXPECT_EQ(others.size(), 9u);
}

TEST(SampleStream, UniformsLieInsideTheUnitIntervalWithTheRightMeanAndVariance) {
  const int count = 100000;
  double sum = 0, squares = 0;
  for (int i = 0; i < count; ++i) {
    const double u = SampleStream(3, i).uniform({DrawKind::Traffic, 0, 0});
    // Both ends are excluded because the normal quantile is infinite at 0 and at 1.
    ASSERT_GT(u, 0);
    ASSERT_LT(u, 1);
    sum += u;
    squares += u * u;
  }
  const double mean = sum / count;
  const double variance = squares / count - mean * mean;
  // The bound is four standard errors of the mean: sqrt(1 / 12 / 100000) is about 0.00091, so
  // 0.0037 is allowed.
  EXPECT_NEAR(mean, 0.5, 4 * std::sqrt(1.0 / 12 / count));
  EXPECT_NEAR(variance, 1.0 / 12, 4 * std::sqrt(1.0 / 180 / count));  // the variance of (u - 1/2)^2 is 1/180
}

TEST(NormalQuantile, InvertsTheDistributionFunction) {
  EXPECT_NEAR(normalQuantile(0.975), 1.959963984540054, 1e-14);
  EXPECT_EQ(normalQuantile(0.5), 0);
  for (double p : {1e-300, 1e-12, 0.01, 0.3, 0.7, 0.99, 1 - 1e-12})
    EXPECT_NEAR(normalProbability(normalQuantile(p)) / p, 1, 1e-9) << p;
  EXPECT_NEAR(normalQuantile(0.2), -normalQuantile(0.8), 1e-15);
}

}  // namespace
}  // namespace lamso5::reliability
