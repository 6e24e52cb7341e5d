// The circular load rule: each of the three derived from the other two is
// pi a^2 q = F to the precision of 1/pi as a float, in either arithmetic,
// and the given two are kept as they are.
#include "model/circle_load.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace lamso5 {
namespace {

struct Case {
  double force, pressure, radius;  // pi a^2 q = F
};

class CircleLoadTest : public testing::TestWithParam<Case> {};

// 1/pi as a float is within 3e-8 of 1/pi: each derived value within that
// (relative), and a little more for the float arithmetic's own roundings.
TEST_P(CircleLoadTest, EachQuantityFollowsFromTheOtherTwo) {
  const Case& c = GetParam();
  const CircleLoad<double> given{c.force, c.pressure, c.radius};
  for (const LoadQuantity missing : {LoadQuantity::Force, LoadQuantity::Pressure, LoadQuantity::Radius}) {
    CircleLoad<double> asked = given;
    (missing == LoadQuantity::Force ? asked.force : missing == LoadQuantity::Pressure ? asked.pressure : asked.radius) = 0;
    const CircleLoad<double> done = completedCircleLoad(asked, missing, classicInversePi);
    EXPECT_NEAR(done.force, c.force, 1e-7 * c.force);
    EXPECT_NEAR(done.pressure, c.pressure, 1e-7 * c.pressure);
    EXPECT_NEAR(done.radius, c.radius, 1e-7 * c.radius);
    if (missing != LoadQuantity::Force) {
      EXPECT_EQ(done.force, c.force);
    }
    if (missing != LoadQuantity::Pressure) {
      EXPECT_EQ(done.pressure, c.pressure);
    }
    if (missing != LoadQuantity::Radius) {
      EXPECT_EQ(done.radius, c.radius);
    }

    const CircleLoad<float> inFloats = completedCircleLoad<float>(
        {static_cast<float>(asked.force), static_cast<float>(asked.pressure), static_cast<float>(asked.radius)}, missing,
        0.3183099f);
    EXPECT_NEAR(inFloats.force, c.force, 1e-6 * c.force);
    EXPECT_NEAR(inFloats.pressure, c.pressure, 1e-6 * c.pressure);
    EXPECT_NEAR(inFloats.radius, c.radius, 1e-6 * c.radius);
  }
}

constexpr double pi = std::numbers::pi;
INSTANTIATE_TEST_SUITE_P(Loads, CircleLoadTest,
                         testing::Values(Case{pi * 36 * 100, 100, 6},      // 11309.73 lb at 100 psi
                                         Case{pi * 0.0225 * 0.7, 0.7, 0.15},  // below 1 in every quantity
                                         Case{pi * 1e-4 * 5e5, 5e5, 1e-2}, Case{pi, 1, 1}));

TEST(CircleLoadTest, TheClassicInversePiIsTheFloatOfOneOverPi) {
  EXPECT_EQ(classicInversePi, static_cast<double>(static_cast<float>(1 / std::numbers::pi)));
  EXPECT_NEAR(classicInversePi, 1 / std::numbers::pi, 3e-8);
}

}  // namespace
}  // namespace lamso5
