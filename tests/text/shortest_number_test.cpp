// The shortest round-trip texts against the C++ library's std::to_chars,
// whose bytes the CSV and JSON files have always had, over random bit
// patterns and the values where digit choice and layout are most delicate.
#include "text/shortest_number.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace lamso5::text {
namespace {

template <typename Float>
std::string ours(Float value) {
  char buffer[shortestWritingRoom];
  return std::string(buffer, putShortest(buffer, value));
}

template <typename Float>
std::string library(Float value) {
  char buffer[64];
  return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
}

// The values of a family that differ from std::to_chars, a few of them
// named with their bits.
template <typename Float>
std::string mismatches(const std::vector<Float>& values) {
  std::string found;
  int count = 0;
  for (Float value : values) {
    const std::string expected = library(value);
    const std::string got = ours(value);
    if (got == expected) continue;
    if (++count <= 5) {
      char bits[32];
      using Bits = std::conditional_t<sizeof(Float) == 8, std::uint64_t, std::uint32_t>;
      std::snprintf(bits, sizeof bits, "%#llx", static_cast<unsigned long long>(std::bit_cast<Bits>(value)));
      found += std::string(bits) + ": to_chars " + expected + ", ours " + got + "\n";
    }
  }
  if (count > 5) found += "... " + std::to_string(count) + " in all\n";
  return found;
}

// A value and its neighbours on both sides.
template <typename Float>
void addWithNeighbours(std::vector<Float>& values, Float value) {
  constexpr Float infinity = std::numeric_limits<Float>::infinity();
  values.push_back(value);
  values.push_back(std::nextafter(value, infinity));
  values.push_back(std::nextafter(value, -infinity));
}

template <typename Float>
std::vector<Float> withNegatives(std::vector<Float> values) {
  const std::size_t count = values.size();
  for (std::size_t i = 0; i < count; ++i) values.push_back(-values[i]);
  return values;
}

template <typename Float>
Float parsed(const std::string& text) {
  if constexpr (sizeof(Float) == 8) return std::strtod(text.c_str(), nullptr);
  else return std::strtof(text.c_str(), nullptr);
}

// Every bit pattern equally likely: all exponents, subnormals, NaNs.
template <typename Float>
std::vector<Float> randomBitPatterns(int count) {
  using Bits = std::conditional_t<sizeof(Float) == 8, std::uint64_t, std::uint32_t>;
  std::mt19937_64 random(20261225);
  std::vector<Float> values;
  for (int i = 0; i < count; ++i) values.push_back(std::bit_cast<Float>(static_cast<Bits>(random())));
  return values;
}

// Values of the size of results, with every number of significant digits:
// the fixed and the exponent forms and the point at every place.
template <typename Float>
std::vector<Float> resultSizedValues(int count) {
  std::mt19937_64 random(7);
  std::uniform_real_distribution<double> mantissa(1, 10);
  std::uniform_int_distribution<int> exponent(-25, 25);
  std::uniform_int_distribution<int> digits(1, 17);
  std::vector<Float> values;
  for (int i = 0; i < count; ++i) {
    const double full = mantissa(random) * std::pow(10.0, exponent(random));
    char text[40];
    std::snprintf(text, sizeof text, "%.*e", digits(random) - 1, full);
    values.push_back(parsed<Float>(text));
  }
  return withNegatives(values);
}

// Short decimals m * 10^k over the whole range and the values beside them:
// where a bound of a rounding interval is itself a short decimal (it
// belongs to the interval only for an even mantissa) and where two
// doubles lie equally near one (1e23 lies halfway between two).
template <typename Float>
std::vector<Float> nearShortDecimals() {
  constexpr int lowest = std::numeric_limits<Float>::min_exponent10 - 20;
  constexpr int highest = std::numeric_limits<Float>::max_exponent10 + 1;
  std::vector<Float> values;
  for (int k = lowest; k <= highest; ++k)
    for (int m : {1, 2, 3, 5, 9, 11, 25, 99, 125, 999, 4999, 12345, 99999999})
      addWithNeighbours(values, parsed<Float>(std::to_string(m) + "e" + std::to_string(k)));
  return withNegatives(values);
}

// Powers of two from the least subnormal to the greatest exponent, the
// subnormals' edges and the ends of the range, each with its neighbours.
template <typename Float>
std::vector<Float> powersOfTwoAndEdges() {
  using Limits = std::numeric_limits<Float>;
  std::vector<Float> values;
  for (int e = Limits::min_exponent - Limits::digits; e < Limits::max_exponent; ++e)
    addWithNeighbours(values, std::ldexp(Float{1}, e));
  for (Float v : {Limits::denorm_min(), Limits::min(), std::nextafter(Limits::min(), Float{0}), Limits::max(),
                  Limits::lowest(), Limits::epsilon()})
    addWithNeighbours(values, v);
  return withNegatives(values);
}

// Integers around the last exact one (2^53 for a double, 2^24 for a float)
// and up to where the fixed form gives way: the fixed form writes an
// integer's own digits, not the shortest ones padded with zeros.
template <typename Float>
std::vector<Float> largeIntegers() {
  std::vector<Float> values;
  for (int e = std::numeric_limits<Float>::digits - 3; e <= 80; ++e) {
    const Float power = std::ldexp(Float{1}, e);
    addWithNeighbours(values, power);
    addWithNeighbours(values, power * Float{1.5});
  }
  for (int k = 5; k <= 24; ++k) {
    const Float power = parsed<Float>("1e" + std::to_string(k));
    for (Float m : {Float{1}, Float{1.2345678}, Float{9.87654321}, Float{9.99999}})
      addWithNeighbours(values, power * m);
  }
  return withNegatives(values);
}

template <typename Float>
std::vector<Float> specials() {
  using Limits = std::numeric_limits<Float>;
  return {Float{0}, -Float{0}, Limits::infinity(), -Limits::infinity(), Limits::quiet_NaN(),
          -Limits::quiet_NaN()};
}

template <typename Float>
void expectSameTextsAsTheLibrary() {
  const struct {
    const char* family;
    std::vector<Float> values;
  } families[] = {
      {"random bit patterns", randomBitPatterns<Float>(400000)},
      {"values the size of results", resultSizedValues<Float>(200000)},
      {"near short decimals", nearShortDecimals<Float>()},
      {"powers of two and the range's edges", powersOfTwoAndEdges<Float>()},
      {"large integers", largeIntegers<Float>()},
      {"zeros, infinities and NaNs", specials<Float>()},
  };
  for (const auto& family : families) EXPECT_EQ(mismatches(family.values), "") << family.family;
}

TEST(ShortestNumber, DoublesHaveTheLibrarysTexts) { expectSameTextsAsTheLibrary<double>(); }

TEST(ShortestNumber, FloatsHaveTheLibrarysTexts) { expectSameTextsAsTheLibrary<float>(); }

// The layout worked by hand: the fewest digits, then the shorter of the two
// forms, fixed on a tie; at least two digits in an exponent.
TEST(ShortestNumber, LayoutOfTheDigits) {
  const struct {
    double value;
    const char* text;
  } cases[] = {
      {0.1, "0.1"},                  // not 0.1000000000000000055511151231257827
      {-0.0, "-0"},
      {100, "100"},
      {10000, "10000"},              // 5 characters either way: fixed
      {100000, "1e+05"},             // 5 against 6
      {123000, "123000"},            // 6 against 8 (1.23e+05)
      {0.001, "0.001"},              // 5 against 5 (1e-03)
      {0.0001, "1e-04"},             // 6 against 5
      {0.00012, "0.00012"},          // 7 against 7 (1.2e-04)
      {1.5e-7, "1.5e-07"},
      {1e22, "1e+22"},
      {1e100, "1e+100"},
      {5e-324, "5e-324"},            // the least subnormal
      {2.2250738585072014e-308, "2.2250738585072014e-308"},
      {-208.92384066678295, "-208.92384066678295"},
      {1152921504606846976.0, "1152921504606846976"},  // 2^60: its own digits, 19 against 21
      {1e23, "1e+23"},               // halfway between two doubles; the even one is read
  };
  for (const auto& c : cases) EXPECT_EQ(ours(c.value), c.text) << c.text;
  EXPECT_EQ(ours(16777217.0f), "16777216");  // 2^24 + 1 is no float
  EXPECT_EQ(ours(3.4028235e38f), "3.4028235e+38");
}

}  // namespace
}  // namespace lamso5::text
