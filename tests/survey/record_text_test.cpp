// The text of survey files: numbers written in their shortest form that
// reads back to the very double, numbers read with a declared decimal
// symbol, and fields split at a delimiter.
#include "survey/record_text.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "survey/survey.h"

namespace lamso5::survey {
namespace {

TEST(RecordTextTest, ExactNumbersAreShortAndReadBackToTheVeryDouble) {
  const struct {
    double value;
    const char* text;  // nullptr: only that it reads back
  } cases[] = {
      {50, "50"},          {1250, "1250"},     {100.5, "100.5"},  {0.0311, "0.0311"}, {0.00001, "0.00001"},
      {-0.12, "-0.12"},    {0, "0"},           {0.1 + 0.2, "0.30000000000000004"},
      {31.1 / 1000, nullptr},  // a fraction of a micrometre in millimetres: 17 digits may be needed
      {1e300, nullptr},    {5e-324, nullptr},  {123456789012345678.0, nullptr},
  };
  for (const auto& c : cases) {
    const std::string text = exactNumber(c.value);
    EXPECT_EQ(std::strtod(text.c_str(), nullptr), c.value) << text;
    if (c.text) {
      EXPECT_EQ(text, c.text);
    }
  }
}

TEST(RecordTextTest, NumbersAndFieldsFollowTheDeclaredSymbols) {
  EXPECT_EQ(numberIn("12,5", ','), 12.5);
  EXPECT_EQ(numberIn("+3", '.'), 3.0);
  EXPECT_FALSE(numberIn("12.5", ','));  // a point where a comma is declared
  EXPECT_FALSE(numberIn("inf"));
  EXPECT_FALSE(numberIn(""));
  EXPECT_EQ(fieldsOf(" a ; \"b;c\" ;", ';', 1), (std::vector<std::string>{"a", "b;c", ""}));
  EXPECT_EQ(fieldsOf("1\t 2", '\t', 1), (std::vector<std::string>{"1", " 2"}));
  EXPECT_THROW(fieldsOf("\"open", ',', 3), SurveyRefusal);
}

}  // namespace
}  // namespace lamso5::survey
