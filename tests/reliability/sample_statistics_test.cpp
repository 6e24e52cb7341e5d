// Statistics against values worked by hand and closed forms: moments and
// interpolated percentiles, the Clopper-Pearson ends as the binomial tails
// they solve, and rank correlations with ties.
#include "reliability/sample_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace lamso5::reliability {
namespace {

// Checks the sample statistics by working back from their results. Small literal samples go
// through describe, proportion and rankCorrelation, and the returned figures are compared with
// hand arithmetic. The interval ends are instead put back into atLeast, an independent sum of
// binomial terms, which must return the tail probability that defines them. The tests share no
// state, and undefined results are expected as NaN rather than as an error.
TEST(Describe, MomentsAndPercentilesOfFiveValues) {
  const std::vector<double> values{4, 1, 5, 3, 2};  // sorted 1..5; percentile p at position p / 25
  const Distribution d = describe(values);
  EXPECT_EQ(d.mean, 3);
  EXPECT_DOUBLE_EQ(d.cv, std::sqrt(2.5) / 3);
  const std::array<double, 5> expected{1.2, 1.6, 3, 4.4, 4.8};
  for (std::size_t k = 0; k < expected.size(); ++k) EXPECT_DOUBLE_EQ(d.percentiles[k], expected[k]) << k;
}

TEST(Describe, OneValueAndAnInfiniteLife) {
  const Distribution one = describe(std::vector<double>{7});
  EXPECT_EQ(one.mean, 7);
  // The deviation divides by n - 1, as the 2.5 = 10 / 4 of the five values shows, so a single
  // value has no cv.
  EXPECT_TRUE(std::isnan(one.cv));
  EXPECT_EQ(one.percentiles, (std::array<double, 5>{7, 7, 7, 7, 7}));
  const double infinite = std::numeric_limits<double>::infinity();
  const Distribution lives = describe(std::vector<double>{10, 20, infinite});
  EXPECT_EQ(lives.mean, infinite);
  EXPECT_TRUE(std::isnan(lives.cv));
  // The median falls exactly on the second of three values. Interpolating towards the infinite
  // neighbour with weight 0 would give 0 x infinity, a NaN, and fail here.
  EXPECT_EQ(lives.percentiles[2], 20);
}

// The binomial probability of at least k successes in n trials at p.
double atLeast(int k, int n, double p) {
  double sum = 0;
  // Terms are formed as logarithms because a factorial such as 500! overflows a double. p must lie
  // strictly between 0 and 1, or a logarithm is infinite.
  for (int j = k; j <= n; ++j) sum += std::exp(std::lgamma(n + 1) - std::lgamma(j + 1) - std::lgamma(n - j + 1) +
                                               j * std::log(p) + (n - j) * std::log1p(-p));
  return sum;
}

TEST(Proportion, ClopperPearsonEndsLeaveTwoAndAHalfPercentInEachTail) {
  struct Case {
    int successes, trials;
  };
  for (const Case c : {Case{5, 10}, Case{1, 40}, Case{97, 100}, Case{480, 500}}) {
    const Proportion p = proportion(c.successes, c.trials);
    EXPECT_EQ(p.estimate, double(c.successes) / c.trials);
    EXPECT_NEAR(atLeast(c.successes, c.trials, p.low), 0.025, 1e-9) << c.successes << "/" << c.trials;
    // At most s successes is the complement of at least s + 1: for 5 of 10, one minus the
    // probability of 6 or more.
    EXPECT_NEAR(1 - atLeast(c.successes + 1, c.trials, p.high), 0.025, 1e-9) << c.successes << "/" << c.trials;
  }
}

TEST(Proportion, NoneOrAllSuccessesHaveTheClosedFormEnds) {
  const Proportion none = proportion(0, 200);
  EXPECT_EQ(none.low, 0);
  // No success in 200 trials has probability (1 - p)^200; setting that to 0.025 gives an upper end
  // of about 0.0183.
  EXPECT_NEAR(none.high, 1 - std::pow(0.025, 1.0 / 200), 1e-12);
  const Proportion all = proportion(200, 200);
  EXPECT_EQ(all.high, 1);
  EXPECT_NEAR(all.low, std::pow(0.025, 1.0 / 200), 1e-12);
}

TEST(RankCorrelation, MonotoneReversedTiedAndConstantSeries) {
  const std::vector<double> x{1, 2, 3, 4, 5};
  EXPECT_DOUBLE_EQ(rankCorrelation(x, std::vector<double>{1, 8, 27, 64, 125}), 1);
  EXPECT_DOUBLE_EQ(rankCorrelation(x, std::vector<double>{9, 7, 5, 3, 1e-3}), -1);
  // Ranks 1, 2.5, 2.5, 4 against 1..4: 4.5 / sqrt(4.5 x 5).
  EXPECT_DOUBLE_EQ(rankCorrelation(std::vector<double>{1, 2, 2, 3}, std::vector<double>{1, 2, 3, 4}),
                   4.5 / std::sqrt(22.5));
  // Equal values all share rank 3, so the ranks have no spread and the correlation is 0 / 0.
  EXPECT_TRUE(std::isnan(rankCorrelation(x, std::vector<double>(5, 2.0))));
}

}  // namespace
}  // namespace lamso5::reliability
