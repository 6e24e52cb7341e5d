// The traffic factor and the life against year-by-year sums.
#include "design/traffic.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lamso5::design {
namespace {

TEST(Traffic, CumulativeFactorIsTheSumOfTheYears) {
  for (double rate : {0.0, 0.01, 0.035, 0.08, -0.02})
    for (int years : {1, 7, 20, 40}) {
      double sum = 0;
      for (int k = 0; k < years; ++k) sum += std::pow(1 + rate, k);
      EXPECT_NEAR(cumulativeTrafficFactor(rate, years) / sum, 1, 1e-12) << rate << " " << years;
    }
}

TEST(Traffic, LifeIsWhereTheYearByYearDamageReachesOne) {
  for (double rate : {0.0, 0.02, 0.05})
    for (double firstYear : {0.3, 0.05, 0.011}) {
      const double life = lifeYears(firstYear, rate);
      // The damage summed year by year passes 1 during the year the life ends in.
      double before = 0;
      int year = 0;
      while (before + firstYear * std::pow(1 + rate, year) < 1) before += firstYear * std::pow(1 + rate, year++);
      EXPECT_GE(life, year) << rate << " " << firstYear;
      EXPECT_LE(life, year + 1) << rate << " " << firstYear;
      EXPECT_NEAR(firstYear * cumulativeTrafficFactor(rate, life), 1, 1e-12);
    }
}

TEST(Traffic, LifeWithoutDamageOrWithTrafficDyingAwayIsEndless) {
  EXPECT_TRUE(std::isinf(lifeYears(0, 0.03)));
  // Falling by 10 % a year, a first year's damage of 0.05 sums to 0.5 at most.
  EXPECT_TRUE(std::isinf(lifeYears(0.05, -0.1)));
  EXPECT_NEAR(lifeYears(0.2, -0.1), std::log1p(-0.1 / 0.2) / std::log1p(-0.1), 1e-12);
}

}  // namespace
}  // namespace lamso5::design
