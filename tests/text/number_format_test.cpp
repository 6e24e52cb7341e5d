// The number forms Iw, Fw.d, Ew.d and Aw, field by field.
#include "text/number_format.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace lamso5::text {
namespace {

struct RealCase {
  double value;
  int width;
  int decimals;
  const char* expected;
};

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();

TEST(FormatF, FixedPointForms) {
  const RealCase cases[] = {
      {0.35f, 10, 2, "       .35"},      // no digit before the point
      {0.0, 10, 2, "       .00"},
      {-0.35f, 10, 2, "      -.35"},
      {1234.5678f, 12, 3, "    1234.568"},
      {-1234.5678f, 12, 3, "   -1234.568"},
      {12345678.0f, 12, 3, "12345678.000"},  // exactly 12 columns
      {100000000.0f, 12, 3, "************"},
      {-10000000.0f, 12, 3, "************"},
      {-9999999.0f, 12, 3, "-9999999.000"},
      {0.125, 5, 2, "  .13"},    // a tie rounds away from zero
      {-0.125, 5, 2, " -.13"},
      {2.5, 4, 0, "  3."},
      {-2.5, 4, 0, " -3."},
      {0.005, 5, 2, "  .01"},    // the double 0.005 lies just above the tie
      {0.005f, 5, 2, "  .00"},   // the float 0.005 lies just below it
      {-0.005f, 5, 2, "  .00"},  // all printed digits zero: no minus sign
      {-0.001, 10, 2, "       .00"},
      {-0.0, 5, 2, "  .00"},
      {9.996, 5, 2, "10.00"},  // carry into a new digit
      {0.996, 4, 2, "1.00"},
      {0.996, 3, 2, "***"},
      {12345.0, 14, 0, "        12345."},
      {0.4, 5, 0, "   0."},
      {0.6, 5, 0, "   1."},
      {1.2345f, 5, 3, "1.235"},
      {0.5, 5, 3, " .500"},
      {-0.5, 5, 3, "-.500"},
      {12.5, 5, 3, "*****"},
      {kNaN, 6, 2, "******"},
      {kInf, 6, 2, "******"},
      {-kInf, 6, 2, "******"},
      {1e30f, 12, 3, "************"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatF(c.value, c.width, c.decimals), c.expected)
        << "value " << c.value << " in F" << c.width << "." << c.decimals;
  }
}

TEST(FormatE, ExponentForms) {
  const RealCase cases[] = {
      {-12.34f, 11, 4, " -.1234E+02"},
      {12.34f, 11, 4, "  .1234E+02"},
      {0.0, 11, 4, "  .0000E+00"},
      {-0.0, 11, 4, "  .0000E+00"},
      {1.0, 11, 4, "  .1000E+01"},
      {0.99996, 11, 4, "  .1000E+01"},  // rounding carries into the exponent
      {123456.0, 11, 4, "  .1235E+06"},
      {0.125, 8, 2, " .13E+00"},
      {1e-5f, 11, 4, "  .1000E-04"},
      {-3.4028235e38f, 11, 4, " -.3403E+39"},
      {1.4e-45f, 11, 4, "  .1401E-44"},  // smallest float denormal
      {1e-100, 11, 4, "  .1000E-99"},
      {1e-101, 11, 4, "  .1000-100"},  // third exponent digit replaces the E
      {1e200, 11, 4, "  .1000+201"},
      {12.34, 8, 4, "********"},
      {kNaN, 11, 4, "***********"},
      {-kInf, 11, 4, "***********"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatE(c.value, c.width, c.decimals), c.expected)
        << "value " << c.value << " in E" << c.width << "." << c.decimals;
  }
}

TEST(FormatI, RightJustifiedOrStars) {
  const struct {
    long long value;
    int width;
    const char* expected;
  } cases[] = {
      {0, 3, "  0"},     {5, 3, "  5"},     {-5, 3, " -5"},   {-99, 3, "-99"},
      {-100, 3, "***"},  {999, 3, "999"},   {1000, 3, "***"}, {42, 1, "*"},
      {-2147483648LL, 11, "-2147483648"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(formatI(c.value, c.width), c.expected) << c.value << " in I" << c.width;
  }
}

TEST(FormatA, CutOrRightJustified) {
  EXPECT_EQ(formatA("AB", 4), "  AB");
  EXPECT_EQ(formatA("ABCDEF", 4), "ABCD");
  EXPECT_EQ(formatA("ABCD", 4), "ABCD");
  EXPECT_EQ(formatA("", 2), "  ");
}

}  // namespace
}  // namespace lamso5::text
