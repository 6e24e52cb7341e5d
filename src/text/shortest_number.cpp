// The shortest round-trip text: the fewest decimal digits that read back to
// the value (Dragonbox, from the fmt library), laid out as the C++ library's
// to_chars lays them out.
//
// The digits are always made as seventeen (the significand scaled up by a
// power of ten; the zeros it gains are not counted), so that they land in
// the same places whatever their number and every copy has a fixed size:
// the layout costs no loops and few branches, which matters as much as the
// arithmetic when every number differs in size from the one before.
#include "text/shortest_number.h"

// The full table of powers of ten (10 KB) rather than one rebuilt by
// multiplication at every call.
#define FMT_USE_FULL_CACHE_DRAGONBOX 1
#include <fmt/format.h>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// The eight digits of v < 10^8, zeros in front.
void putEight(char* at, std::uint32_t v) {
  // v / 10^6 in the top 16 bits of a 64-bit fraction of 48 bits; each
  // multiplication by 100 brings the next pair up (exact for every v).
  constexpr int shift = 48;
  constexpr std::uint64_t mask = (std::uint64_t{1} << shift) - 1;
  std::uint64_t y = v * ((std::uint64_t{1} << shift) / 1000000 + 1);
  for (int pair = 0; pair < 4; ++pair) {
    putPair(at + 2 * pair, static_cast<std::uint32_t>(y >> shift));
    y = (y & mask) * 100;
  }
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

constexpr int kDigits = 17;  // the most a double needs
constexpr std::uint64_t kTenToThe8 = 100000000;

// A significand of count digits as seventeen: the first apart, then two
// groups of eight.
struct Seventeen {
  std::uint32_t first;
  std::uint32_t middle;
  std::uint32_t last;
};

Seventeen seventeen(std::uint64_t significand, int count) {
  const std::uint64_t scaled = significand * kPowersOf10[static_cast<std::size_t>(kDigits - count)];
  // The first nine below 10^9: the rest of the split in 32 bits.
  const auto high = static_cast<std::uint32_t>(scaled / kTenToThe8);
  constexpr auto tenToThe8 = static_cast<std::uint32_t>(kTenToThe8);
  return {high / tenToThe8, high % tenToThe8, static_cast<std::uint32_t>(scaled % kTenToThe8)};
}

#if defined(__SSE2__)
// The eight digits of v < 10^8 in eight 16-bit lanes, by multiplications
// in every lane at once (SSE2, which every x86-64 has): v divided by 10^4,
// each half by 10^3, 10^2, 10 and 1, and each quotient less ten times the
// one before. Exact for every v below 10^8.
__m128i eightInLanes(std::uint32_t v) {
  const __m128i abcdefgh = _mm_cvtsi32_si128(static_cast<int>(v));
  // 0xd1b71759 / 2^45 is 1 / 10^4 closely enough.
  const __m128i abcd = _mm_srli_epi64(_mm_mul_epu32(abcdefgh, _mm_set1_epi32(static_cast<int>(0xd1b71759U))), 45);
  const __m128i efgh = _mm_sub_epi32(abcdefgh, _mm_mul_epu32(abcd, _mm_set1_epi32(10000)));
  const __m128i halves = _mm_slli_epi64(_mm_unpacklo_epi16(abcd, efgh), 2);
  const __m128i spread = _mm_unpacklo_epi32(_mm_unpacklo_epi16(halves, halves), _mm_unpacklo_epi16(halves, halves));
  const auto lanes = [](int a, int b, int c, int d) {
    return _mm_setr_epi16(static_cast<short>(a), static_cast<short>(b), static_cast<short>(c), static_cast<short>(d),
                          static_cast<short>(a), static_cast<short>(b), static_cast<short>(c), static_cast<short>(d));
  };
  // x / 10^3, x / 10^2, x / 10, x for x = abcd and efgh: a, ab, abc, abcd.
  const __m128i prefixes = _mm_mulhi_epu16(_mm_mulhi_epu16(spread, lanes(8389, 5243, 13108, 32768)),
                                           lanes(1 << 7, 1 << 11, 1 << 13, 1 << 15));
  return _mm_sub_epi16(prefixes, _mm_slli_epi64(_mm_mullo_epi16(prefixes, _mm_set1_epi16(10)), 16));
}

// The sixteen digits after the first, from `at`.
void putSixteen(char* at, const Seventeen& digits) {
  const __m128i text = _mm_add_epi8(_mm_packus_epi16(eightInLanes(digits.middle), eightInLanes(digits.last)),
                                    _mm_set1_epi8('0'));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(at), text);
}
#else
void putSixteen(char* at, const Seventeen& digits) {
  putEight(at, digits.middle);
  putEight(at + 8, digits.last);
}
#endif

// The seventeen digits from `at`.
void putSeventeen(char* at, const Seventeen& digits) {
  at[0] = static_cast<char>('0' + digits.first);
  putSixteen(at + 1, digits);
}

// The digits of an integer, from `at`; returns their end.
char* putInteger(char* at, Wide v) {
  if (v >> 64 == 0) {
    const auto narrow = static_cast<std::uint64_t>(v);
    const int count = digitCount(narrow);
    // Room for seventeen is there; more go in two parts.
    if (count <= kDigits) {
      putSeventeen(at, seventeen(narrow, count));
      return at + count;
    }
  }
  constexpr std::uint64_t tenToThe9 = 1000000000;
  const auto low = static_cast<std::uint32_t>(v % tenToThe9);
  at = putInteger(at, v / tenToThe9);
  at[0] = static_cast<char>('0' + low / static_cast<std::uint32_t>(kTenToThe8));
  putEight(at + 1, low % static_cast<std::uint32_t>(kTenToThe8));
  return at + 9;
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
char* putExponentForm(char* at, const Seventeen& digits, int count, int exponent) {
  at[0] = static_cast<char>('0' + digits.first);
  at[1] = '.';
  putSixteen(at + 2, digits);
  at += count > 1 ? count + 1 : 1;
  at[0] = 'e';
  at[1] = exponent < 0 ? '-' : '+';
  const auto magnitude = static_cast<std::uint32_t>(exponent < 0 ? -exponent : exponent);
  if (magnitude < 100) {
    putPair(at + 2, magnitude);
    return at + 4;
  }
  at[2] = static_cast<char>('0' + magnitude / 100);
  putPair(at + 3, magnitude % 100);
  return at + 5;
}

// The digits times 10^exponent in fixed form; an integer that the shortest
// digits only approach (beyond the float's exact integers) is written with
// its exact digits, as the C++ library does.
template <typename Float>
char* putFixedForm(char* at, Float magnitude, const Seventeen& digits, int count, int exponent) {
  if (exponent >= 0) {
    constexpr Float exactBelow = static_cast<Float>(std::uint64_t{1} << std::numeric_limits<Float>::digits);
    if (magnitude >= exactBelow) return putInteger(at, exactInteger(magnitude));
    // The zeros the fixed form has after the digits: at most five.
    putSeventeen(at, digits);
    std::memcpy(at + count, "00000000", 8);
    return at + count + exponent;
  }
  const int decimals = -exponent;
  if (decimals >= count) {  // 0.000ddd, with at most four zeros
    std::memcpy(at, "0.000000", 8);
    putSeventeen(at + 2 + decimals - count, digits);
    return at + 2 + decimals;
  }
  // ddd.ddd: the digits made apart, the whole part and the decimals then
  // copied to either side of the point, sixteen at most each.
  char made[32];
  putSeventeen(made, digits);
  const int whole = count - decimals;
  std::memcpy(at, made, 16);
  at[whole] = '.';
  std::memcpy(at + whole + 1, made + whole, 16);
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
  const Seventeen digits = seventeen(significand, count);
  const int scientific = exponent + count - 1;
  const int exponentLength = 2 + (scientific >= 100 || scientific <= -100 ? 3 : 2);
  const int exponentFormLength = count + (count > 1 ? 1 : 0) + exponentLength;
  const int fixedFormLength = exponent >= 0 ? count + exponent : -exponent >= count ? 2 - exponent : count + 1;
  if (fixedFormLength <= exponentFormLength) return putFixedForm(at, magnitude, digits, count, exponent);
  return putExponentForm(at, digits, count, scientific);
}

}  // namespace

char* putShortest(char* at, double value) { return putShortestOf(at, value); }
char* putShortest(char* at, float value) { return putShortestOf(at, value); }

}  // namespace lamso5::text
