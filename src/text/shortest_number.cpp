// The shortest round-trip text: the fewest decimal digits that read back to
// the value (Dragonbox, from the fmt library), laid out as the C++ library's
// to_chars lays them out.
#include "text/shortest_number.h"

// The full table of powers of ten (10 KB) rather than one rebuilt by
// multiplication at every call.
#define FMT_USE_FULL_CACHE_DRAGONBOX 1
#include <fmt/format.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace lamso5::text {
namespace {

__extension__ typedef unsigned __int128 Wide;

// "00" to "99", two characters a pair.
constexpr char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

void putPair(char* at, std::uint32_t pair) { std::memcpy(at, kPairs + 2 * pair, 2); }

// The eight digits of v < 10^8, zeros in front: two halves of four, each two
// pairs, so that the divisions do not wait on one another.
void putEight(char* at, std::uint32_t v) {
  // v / 10^6 in the top 16 bits of a 64-bit fraction of 48 bits; each
  // multiplication by 100 brings the next pair up.
  constexpr int shift = 48;
  constexpr std::uint64_t mask = (std::uint64_t{1} << shift) - 1;
  std::uint64_t y = v * ((std::uint64_t{1} << shift) / 1000000 + 1);
  for (int pair = 0; pair < 4; ++pair) {
    putPair(at + 2 * pair, static_cast<std::uint32_t>(y >> shift));
    y = (y & mask) * 100;
  }
}

// Exactly count decimal digits of v (zeros in front where it has fewer)
// ending just before end: eight at a time from the right, then pairs.
void putDigits(std::uint64_t v, int count, char* end) {
  constexpr std::uint64_t tenToThe8 = 100000000;
  for (; count >= 8; count -= 8) {
    end -= 8;
    putEight(end, static_cast<std::uint32_t>(v % tenToThe8));
    v /= tenToThe8;
  }
  auto rest = static_cast<std::uint32_t>(v);
  for (; count >= 2; count -= 2) {
    end -= 2;
    putPair(end, rest % 100);
    rest /= 100;
  }
  if (count == 1) end[-1] = static_cast<char>('0' + rest);
}

constexpr auto kPowersOf10 = [] {
  std::array<std::uint64_t, 20> powers{};
  std::uint64_t power = 1;
  for (auto& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// log10(2) is about 1233 / 4096: the estimate is the count or one more.
int digitCount(std::uint64_t v) {
  const int estimate = (std::bit_width(v | 1) * 1233) >> 12;
  return estimate + 1 - (v < kPowersOf10[static_cast<std::size_t>(estimate)] ? 1 : 0);
}

// The digits of an integer beyond 64 bits, from `at`; returns their end.
char* putWide(char* at, Wide v) {
  constexpr std::uint64_t tenToThe19 = 10000000000000000000ULL;
  if (v >> 64 == 0) {
    const auto narrow = static_cast<std::uint64_t>(v);
    const int count = digitCount(narrow);
    putDigits(narrow, count, at + count);
    return at + count;
  }
  // Below 2^127: at most two 19-digit parts after the first.
  at = putWide(at, v / tenToThe19);
  putDigits(static_cast<std::uint64_t>(v % tenToThe19), 19, at + 19);
  return at + 19;
}

// The exact integer value of a finite magnitude of at least 1 with no
// fraction, below 2^127.
template <typename Float>
Wide exactInteger(Float magnitude) {
  int exponent = 0;
  const Float fraction = std::frexp(magnitude, &exponent);
  constexpr int bits = std::numeric_limits<Float>::digits;
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, bits));
  const int shift = exponent - bits;
  return shift >= 0 ? Wide{mantissa} << shift : Wide{mantissa >> -shift};
}

// d.ddde+XX: the first digit, a point when more follow, and an exponent of
// at least two digits with its sign.
char* putExponentForm(char* at, std::uint64_t significand, int count, int exponent) {
  // The digits go one place to the right; the first comes back before the point.
  putDigits(significand, count, at + 1 + count);
  at[0] = at[1];
  if (count > 1) {
    at[1] = '.';
    at += count + 1;
  } else {
    at += 1;
  }
  *at++ = 'e';
  *at++ = exponent < 0 ? '-' : '+';
  const auto magnitude = static_cast<std::uint32_t>(exponent < 0 ? -exponent : exponent);
  if (magnitude >= 100) {
    *at++ = static_cast<char>('0' + magnitude / 100);
    putPair(at, magnitude % 100);
  } else {
    putPair(at, magnitude);
  }
  return at + 2;
}

// The digits times 10^exponent in fixed form; an integer that the shortest
// digits only approach (beyond the float's exact integers) is written with
// its exact digits, as the C++ library does.
template <typename Float>
char* putFixedForm(char* at, Float magnitude, std::uint64_t significand, int count, int exponent) {
  if (exponent >= 0) {
    constexpr Float exactBelow = static_cast<Float>(std::uint64_t{1} << std::numeric_limits<Float>::digits);
    if (magnitude >= exactBelow) return putWide(at, exactInteger(magnitude));
    putDigits(significand, count, at + count);
    std::memset(at + count, '0', static_cast<std::size_t>(exponent));
    return at + count + exponent;
  }
  const int decimals = -exponent;
  if (decimals >= count) {  // 0.000ddd
    at[0] = '0';
    at[1] = '.';
    std::memset(at + 2, '0', static_cast<std::size_t>(decimals - count));
    putDigits(significand, count, at + 2 + decimals);
    return at + 2 + decimals;
  }
  // ddd.ddd: the digits one place to the right, then the whole part moved
  // back before the point.
  const int whole = count - decimals;
  putDigits(significand, count, at + 1 + count);
  for (int i = 0; i < whole; ++i) at[i] = at[i + 1];
  at[whole] = '.';
  return at + count + 1;
}

template <typename Float>
char* putShortestOf(char* at, Float value) {
  if (std::signbit(value)) *at++ = '-';
  if (std::isnan(value)) return static_cast<char*>(std::memcpy(at, "nan", 3)) + 3;
  const Float magnitude = std::fabs(value);
  if (std::isinf(magnitude)) return static_cast<char*>(std::memcpy(at, "inf", 3)) + 3;
  if (magnitude == 0) {
    *at = '0';
    return at + 1;
  }
  const auto decimal = fmt::detail::dragonbox::to_decimal(magnitude);
  const auto significand = static_cast<std::uint64_t>(decimal.significand);
  const int exponent = decimal.exponent;  // value = significand * 10^exponent
  const int count = digitCount(significand);
  const int scientific = exponent + count - 1;
  const int exponentLength = 2 + (scientific >= 100 || scientific <= -100 ? 3 : 2);
  const int exponentFormLength = count + (count > 1 ? 1 : 0) + exponentLength;
  const int fixedFormLength = exponent >= 0 ? count + exponent : -exponent >= count ? 2 - exponent : count + 1;
  if (fixedFormLength <= exponentFormLength) return putFixedForm(at, magnitude, significand, count, exponent);
  return putExponentForm(at, significand, count, scientific);
}

}  // namespace

char* putShortest(char* at, double value) { return putShortestOf(at, value); }
char* putShortest(char* at, float value) { return putShortestOf(at, value); }

}  // namespace lamso5::text
