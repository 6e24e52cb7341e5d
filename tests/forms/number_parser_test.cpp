// ATOB, XREAL and INT on a table of texts: values, flags and error values.
#include "forms/number_parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace lamso5::forms {
namespace {

struct RealCase {
  std::string text;
  float value;  // expected XREAL value (the error value when a flag is set)
  bool syntaxError;
};

class XrealTable : public ::testing::TestWithParam<RealCase> {};

TEST_P(XrealTable, ConvertsOrFlags) {
  const RealCase& c = GetParam();
  const RealConversion r = XREAL(c.text);
  EXPECT_EQ(r.syntaxError, c.syntaxError) << '"' << c.text << '"';
  EXPECT_FALSE(r.overflow) << "a real field never overflows";
  EXPECT_EQ(r.value, c.value) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, XrealTable,
    ::testing::Values(RealCase{"5.", 5.0f, false}, RealCase{".5", 0.5f, false},
                      RealCase{"-.5", -0.5f, false}, RealCase{"+12.25", 12.25f, false},
                      RealCase{"   7", 7.0f, false}, RealCase{"0", 0.0f, false},
                      RealCase{"30000", 30000.0f, false}, RealCase{"-", XrealErrorValue, true},
                      RealCase{"+", XrealErrorValue, true}, RealCase{".", XrealErrorValue, true},
                      RealCase{"-.", XrealErrorValue, true}, RealCase{"1-2", XrealErrorValue, true},
                      RealCase{"1.2.", XrealErrorValue, true},
                      RealCase{"1.2.3", XrealErrorValue, true}, RealCase{"", XrealErrorValue, true},
                      RealCase{"    ", XrealErrorValue, true},
                      RealCase{"12 ", XrealErrorValue, true}, RealCase{"1E5", XrealErrorValue, true},
                      RealCase{"--1", XrealErrorValue, true},
                      RealCase{std::string("1\0", 2), XrealErrorValue, true}));

// The fraction is summed digit by digit in single precision, so the result
// is the float sum of the digit terms, not the nearest float to the text.
TEST(Xreal, AccumulatesInSinglePrecision) {
  float scale = 1.0f, frac = 0.0f;
  for (int d : {1, 2, 3, 4, 5, 6, 7}) {
    scale = scale * 10.0f;
    frac = static_cast<float>(static_cast<double>(frac) + d / static_cast<double>(scale));
  }
  const float expected = static_cast<float>(123.0 + frac);
  EXPECT_EQ(XREAL("123.1234567").value, expected);
  EXPECT_EQ(XREAL("-0.1").value, -0.1f);
  // Twenty nines: the whole part rounds to a float after every digit.
  float whole = 0.0f;
  for (int i = 0; i < 20; ++i) whole = static_cast<float>(whole * 10.0 + 9);
  EXPECT_EQ(XREAL("99999999999999999999").value, whole);
}

struct IntCase {
  std::string text;
  int value;
  bool overflow;
  bool syntaxError;
};

class IntTable : public ::testing::TestWithParam<IntCase> {};

TEST_P(IntTable, ConvertsOrFlags) {
  const IntCase& c = GetParam();
  const IntConversion r = INT(c.text);
  EXPECT_EQ(r.value, c.value) << '"' << c.text << '"';
  EXPECT_EQ(r.overflow, c.overflow) << '"' << c.text << '"';
  EXPECT_EQ(r.syntaxError, c.syntaxError) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, IntTable,
    ::testing::Values(IntCase{"-0", 0, false, false}, IntCase{"7", 7, false, false},
                      IntCase{"+10", 10, false, false}, IntCase{"-12", -12, false, false},
                      IntCase{" 5", 5, false, false}, IntCase{"32767", 32767, false, false},
                      IntCase{"-32767", -32767, false, false},
                      IntCase{"32768", IntErrorValue, true, false},
                      IntCase{"40000", IntErrorValue, true, false},
                      IntCase{"999999999999", IntErrorValue, true, false},
                      IntCase{"-", IntErrorValue, false, true},
                      IntCase{"5.", IntErrorValue, false, true},
                      IntCase{"1-", IntErrorValue, false, true},
                      IntCase{"", IntErrorValue, false, true},
                      IntCase{"  ", IntErrorValue, false, true},
                      IntCase{"x", IntErrorValue, false, true}));

TEST(Atob, GivesOnlyTheValueOfItsKind) {
  const AtobResult real = ATOB("42", true);
  EXPECT_EQ(real.realValue, 42.0f);
  const AtobResult integer = ATOB("42", false);
  EXPECT_EQ(integer.intValue, 42);
  EXPECT_TRUE(ATOB("4.2", false).syntaxError);
  EXPECT_FALSE(ATOB("4.2", true).syntaxError);
}

TEST(Atob, SurvivesArbitraryBytes) {
  std::string text;
  for (int c = 0; c < 256; ++c) text.push_back(static_cast<char>(c));
  EXPECT_TRUE(ATOB(text, true).syntaxError);
  EXPECT_TRUE(ATOB(text, false).syntaxError);
  const std::string manyDigits(400, '9');
  EXPECT_TRUE(std::isinf(XREAL(manyDigits).value));
  EXPECT_TRUE(INT(manyDigits).overflow);
  EXPECT_EQ(XREAL("." + manyDigits).syntaxError, false);
}

}  // namespace
}  // namespace lamso5::forms
