// The reference forms of Fw.d and Ew.d, from the exact decimal expansion of
// the binary value, rounded digit by digit.
#include "text/number_format_exact.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "text/number_field.h"

namespace lamso5::text::exact {
namespace {

// The exact decimal expansion of a finite, non-negative double: every
// binary fraction has a finite decimal one, and printf prints it exactly
// when asked for enough digits.
struct ExactDecimal {
  std::string whole;     // digits before the point, at least "0"
  std::string fraction;  // every digit after the point
};

ExactDecimal exactDecimal(double magnitude) {
  int exponent = 0;
  std::frexp(magnitude, &exponent);
  // magnitude = M * 2^(exponent - 53) with an integer M: that many digits.
  const int fractionDigits = std::max(0, 53 - exponent);
  std::vector<char> text(static_cast<std::size_t>(fractionDigits) + 330);
  std::snprintf(text.data(), text.size(), "%.*f", fractionDigits, magnitude);
  std::string all(text.data());
  const auto point = all.find('.');
  if (point == std::string::npos) return {all, {}};
  return {all.substr(0, point), all.substr(point + 1)};
}

// Adds one to a string of decimal digits, growing it on a carry out.
void incrementDigits(std::string& digits) {
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    if (*it != '9') {
      ++*it;
      return;
    }
    *it = '0';
  }
  digits.insert(digits.begin(), '1');
}

// Keeps the first count digits of digits, rounding half away from zero on
// the digit that follows (the expansion is exact, so ">= 5" is the rule).
std::string roundDigits(const std::string& digits, std::size_t count) {
  std::string kept = digits.substr(0, std::min(count, digits.size()));
  kept.resize(count, '0');
  if (count < digits.size() && digits[count] >= '5') incrementDigits(kept);
  return kept;
}

bool allZero(const std::string& digits) {
  return std::all_of(digits.begin(), digits.end(), [](char c) { return c == '0'; });
}

std::string exponentPart(int exponent) {
  const char sign = exponent < 0 ? '-' : '+';
  const int magnitude = std::abs(exponent);
  char text[16];  // room for any int exponent
  if (magnitude <= 99) {
    std::snprintf(text, sizeof text, "E%c%02d", sign, magnitude);
  } else {
    // Fortran drops the letter to make room for a third exponent digit.
    std::snprintf(text, sizeof text, "%c%03d", sign, magnitude);
  }
  return text;
}

}  // namespace

std::string formatF(double value, int width, int decimals) {
  if (!std::isfinite(value) || decimals < 0) return stars(width);
  const ExactDecimal exact = exactDecimal(std::fabs(value));
  const std::size_t wholeCount = exact.whole.size();
  std::string digits =
      roundDigits(exact.whole + exact.fraction, wholeCount + static_cast<std::size_t>(decimals));
  const std::size_t split = digits.size() - static_cast<std::size_t>(decimals);
  std::string whole = digits.substr(0, split);
  const std::string fraction = digits.substr(split);
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size() - 1));

  std::string body;
  if (std::signbit(value) && !allZero(digits)) body += '-';
  if (!(whole == "0" && decimals > 0)) body += whole;
  body += '.';
  body += fraction;
  return fitRight(body, width);
}

std::string formatE(double value, int width, int decimals) {
  if (!std::isfinite(value) || decimals < 1) return stars(width);
  const ExactDecimal exact = exactDecimal(std::fabs(value));
  const std::string all = exact.whole + exact.fraction;
  const std::size_t first = all.find_first_not_of('0');
  const std::size_t count = static_cast<std::size_t>(decimals);

  std::string mantissa(count, '0');
  int exponent = 0;
  if (first != std::string::npos) {
    // value = 0.d1 d2 ... * 10^exponent with d1 the first nonzero digit.
    exponent = static_cast<int>(exact.whole.size()) - static_cast<int>(first);
    mantissa = roundDigits(all.substr(first), count);
    if (mantissa.size() > count) {  // 0.999.. rounded up to 1.000..
      mantissa.resize(count);
      ++exponent;
    }
  }
  if (std::abs(exponent) > 999) return stars(width);

  std::string body;
  if (std::signbit(value) && !allZero(mantissa)) body += '-';
  body += '.';
  body += mantissa;
  body += exponentPart(exponent);
  return fitRight(body, width);
}

}  // namespace lamso5::text::exact
