// parseNumber, parseReal and parseInteger on tables of texts: values,
// flags and error values.
#include "forms/number_parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

namespace lamso5::forms {
namespace {

struct RealCase {
  std::string text;
  float value;  // expected parseReal value (the error value when a flag is set)
  bool syntaxError;
};

class RealTable : public ::testing::TestWithParam<RealCase> {};

TEST_P(RealTable, ConvertsOrFlags) {
  const RealCase& c = GetParam();
  const RealConversion r = parseReal(c.text);
  EXPECT_EQ(r.syntaxError, c.syntaxError) << '"' << c.text << '"';
  EXPECT_FALSE(r.overflow) << "a real field never overflows";
  EXPECT_EQ(r.value, c.value) << '"' << c.text << '"';
}

INSTANTIATE_TEST_SUITE_P(
    Texts, RealTable,
    ::testing::Values(RealCase{"5.", 5.0f, false}, RealCase{".5", 0.5f, false},
                      RealCase{"-.5", -0.5f, false}, RealCase{"+12.25", 12.25f, false},
                      RealCase{"   7", 7.0f, false}, RealCase{"0", 0.0f, false},
                      RealCase{"30000", 30000.0f, false}, RealCase{"-", RealErrorValue, true},
                      RealCase{"+", RealErrorValue, true}, RealCase{".", RealErrorValue, true},
                      RealCase{"-.", RealErrorValue, true}, RealCase{"1-2", RealErrorValue, true},
                      RealCase{"1.2.", RealErrorValue, true},
                      RealCase{"1.2.3", RealErrorValue, true}, RealCase{"", RealErrorValue, true},
                      RealCase{"    ", RealErrorValue, true},
                      RealCase{"12 ", RealErrorValue, true}, RealCase{"1E5", RealErrorValue, true},
                      RealCase{"--1", RealErrorValue, true},
                      RealCase{std::string("1\0", 2), RealErrorValue, true}));

// The fraction is summed digit by digit in single precision and the whole
// part rounded to a float after every digit, so the result is not always
// the float nearest to the text. Expected values are exact float literals.
struct AccumulationCase {
  std::string text;
  float value;
  float nearest;  // the float nearest to the text, for contrast
};

TEST(ParseReal, AccumulatesInSinglePrecision) {
  const AccumulationCase cases[] = {
      // 0.3 rounds up to 0x1.333334p-2; adding 0.05 then rounds up once more.
      {"0.35", 0x1.666668p-2f, 0x1.666666p-2f},
      {".12", 0x1.eb8520p-4f, 0x1.eb851ep-4f},
      {"0.999", 0x1.ff7cecp-1f, 0x1.ff7ceep-1f},
      // Twenty nines: the whole part rounds after every digit.
      {"99999999999999999999", 0x1.5af1dap+66f, 0x1.5af1d8p+66f},
      {"123.1234567", 0x1.ec7e6cp+6f, 0x1.ec7e6cp+6f},
      {"-0.1", -0x1.99999ap-4f, -0x1.99999ap-4f},
  };
  for (const AccumulationCase& c : cases) {
    EXPECT_EQ(parseReal(c.text).value, c.value) << c.text;
    EXPECT_EQ(std::strtof(c.text.c_str(), nullptr), c.nearest) << c.text;
  }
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
  const IntegerConversion r = parseInteger(c.text);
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
                      IntCase{"32768", IntegerErrorValue, true, false},
                      IntCase{"40000", IntegerErrorValue, true, false},
                      IntCase{"999999999999", IntegerErrorValue, true, false},
                      IntCase{"-", IntegerErrorValue, false, true},
                      IntCase{"5.", IntegerErrorValue, false, true},
                      IntCase{"1-", IntegerErrorValue, false, true},
                      IntCase{"", IntegerErrorValue, false, true},
                      IntCase{"  ", IntegerErrorValue, false, true},
                      IntCase{"x", IntegerErrorValue, false, true}));

TEST(ParseNumber, GivesOnlyTheValueOfItsKind) {
  const ParsedNumber real = parseNumber("42", true);
  EXPECT_EQ(real.realValue, 42.0f);
  const ParsedNumber integer = parseNumber("42", false);
  EXPECT_EQ(integer.integerValue, 42);
  EXPECT_TRUE(parseNumber("4.2", false).syntaxError);
  EXPECT_FALSE(parseNumber("4.2", true).syntaxError);
}

TEST(ParseNumber, SurvivesArbitraryBytes) {
  std::string text;
  for (int c = 0; c < 256; ++c) text.push_back(static_cast<char>(c));
  EXPECT_TRUE(parseNumber(text, true).syntaxError);
  EXPECT_TRUE(parseNumber(text, false).syntaxError);
  const std::string manyDigits(400, '9');
  EXPECT_TRUE(std::isinf(parseReal(manyDigits).value));
  EXPECT_TRUE(parseInteger(manyDigits).overflow);
  EXPECT_EQ(parseReal("." + manyDigits).syntaxError, false);
}

}  // namespace
}  // namespace lamso5::forms
