// The number and text forms Iw, Fw.d, Ew.d and Aw. Reals are rounded half
// away from zero on their exact binary value, as a Fortran runtime does.
// The fast forms scale the binary value by a power of ten in 128-bit
// integers; values out of their reach go through the exact decimal expansion.
#include "text/number_format.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <optional>

#include "text/number_field.h"
#include "text/number_format_exact.h"

namespace lamso5::text {
namespace {

// ---- Scaling in 128-bit integers (the fast forms) ----

__extension__ typedef unsigned __int128 Wide;

constexpr int kMaxWideBits = 127;  // one bit spare, so 2 * remainder fits

template <std::size_t Count>
constexpr std::array<Wide, Count> powersOf(unsigned base) {
  std::array<Wide, Count> powers{};
  Wide power = 1;
  for (auto& p : powers) {
    p = power;
    power *= base;
  }
  return powers;
}

constexpr auto kPowersOf5 = powersOf<56>(5);    // 5^55 < 2^128
constexpr auto kPowersOf10 = powersOf<39>(10);  // 10^38 < 2^128

int bitWidth(Wide v) {
  const auto high = static_cast<std::uint64_t>(v >> 64);
  if (high != 0) return 64 + std::bit_width(high);
  return std::bit_width(static_cast<std::uint64_t>(v));
}

// A nonzero finite magnitude as mantissa * 2^exponent with an odd mantissa
// (at most 24 bits for the value of a float, 53 for any double).
struct Binary {
  std::uint64_t mantissa;
  int exponent;
};

Binary binaryOf(double magnitude) {
  int exponent = 0;
  const double fraction = std::frexp(magnitude, &exponent);
  const auto mantissa = static_cast<std::uint64_t>(std::ldexp(fraction, 53));
  const int trailing = std::countr_zero(mantissa);
  return {mantissa >> trailing, exponent - 53 + trailing};
}

// The integer part of magnitude * 10^scale and whether the fraction left
// over is at least one half.
struct Scaled {
  Wide quotient;
  bool roundsUp;
};

// magnitude * 10^scale = numerator / denominator with numerator
// mantissa * 5^a * 2^b and denominator 5^c * 2^d; empty when either does
// not fit in 127 bits.
std::optional<Scaled> scaleByPowerOfTen(Binary b, int scale) {
  const int fives = std::abs(scale);
  if (fives >= static_cast<int>(kPowersOf5.size())) return std::nullopt;
  const int twos = b.exponent + scale;
  Wide numerator = b.mantissa;
  if (scale > 0) {
    if (bitWidth(numerator) + bitWidth(kPowersOf5[fives]) > kMaxWideBits) return std::nullopt;
    numerator *= kPowersOf5[fives];
  }
  if (twos > 0) {
    if (bitWidth(numerator) + twos > kMaxWideBits) return std::nullopt;
    numerator <<= twos;
  }
  const int denominatorTwos = std::max(-twos, 0);
  if (scale >= 0) {
    // A power-of-two denominator: the bits shifted out are the fraction.
    if (denominatorTwos == 0) return Scaled{numerator, false};
    if (denominatorTwos > kMaxWideBits) return Scaled{0, false};  // below 2^-1
    return Scaled{numerator >> denominatorTwos,
                  ((numerator >> (denominatorTwos - 1)) & 1) != 0};
  }
  if (bitWidth(kPowersOf5[fives]) + denominatorTwos > kMaxWideBits) return std::nullopt;
  const Wide denominator = kPowersOf5[fives] << denominatorTwos;
  const Wide remainder = numerator % denominator;
  return Scaled{numerator / denominator, remainder >= denominator - remainder};
}

// Writes the decimal digits of v, at least minDigits of them (zeros in
// front), so that they end just before end; returns where they start.
template <typename Unsigned>
char* writeDigits(Unsigned v, int minDigits, char* end) {
  char* p = end;
  while (v != 0 || end - p < minDigits) {
    *--p = static_cast<char>('0' + static_cast<int>(v % 10));
    v /= 10;
  }
  return p;
}

// 64-bit division is much cheaper than 128-bit, and most values fit.
char* writeNumber(Wide v, int minDigits, char* end) {
  if (v >> 64 == 0) return writeDigits(static_cast<std::uint64_t>(v), minDigits, end);
  return writeDigits(v, minDigits, end);
}

// Writes the exponent as exponentPart does, ending just before end;
// returns where it starts.
char* writeExponent(int exponent, char* end) {
  const int magnitude = std::abs(exponent);
  char* start = writeDigits(static_cast<std::uint64_t>(magnitude), magnitude <= 99 ? 2 : 3, end);
  *--start = exponent < 0 ? '-' : '+';
  if (magnitude <= 99) *--start = 'E';
  return start;
}

// The widest body the fast forms build: sign, 39 digits, point, 38
// decimals and an exponent.
constexpr int kBodyRoom = 96;
constexpr int kMaxFastDecimals = 30;

}  // namespace


std::string formatI(long long value, int width) {
  return fitRight(std::to_string(value), width);
}

std::string formatF(double value, int width, int decimals) {
  if (!std::isfinite(value) || decimals < 0) return stars(width);
  if (decimals > kMaxFastDecimals) return exact::formatF(value, width, decimals);
  Wide rounded = 0;  // |value| * 10^decimals, rounded
  if (value != 0) {
    const auto scaled = scaleByPowerOfTen(binaryOf(std::fabs(value)), decimals);
    if (!scaled) return exact::formatF(value, width, decimals);
    rounded = scaled->quotient + (scaled->roundsUp ? 1 : 0);
  }
  // Digits of the rounded value with at least one before the point; the
  // point goes before the last `decimals` of them.
  char text[kBodyRoom];
  char* const end = text + kBodyRoom;
  char* const digits = writeNumber(rounded, decimals + 1, end - 1);
  char* const point = end - 1 - decimals;
  std::copy_backward(point, end - 1, end);
  *point = '.';
  char* start = digits;
  if (decimals > 0 && point - digits == 1 && *digits == '0') ++start;
  if (std::signbit(value) && rounded != 0) *--start = '-';
  return fitRight(std::string_view(start, end - start), width);
}

std::string formatE(double value, int width, int decimals) {
  if (!std::isfinite(value) || decimals < 1) return stars(width);
  if (decimals > kMaxFastDecimals) return exact::formatE(value, width, decimals);
  Wide mantissa = 0;
  int exponent = 0;  // value = .mantissa * 10^exponent
  if (value != 0) {
    const double magnitude = std::fabs(value);
    const Binary b = binaryOf(magnitude);
    exponent = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    // The estimate may be one off near a power of ten: the integer part of
    // the scaled value must have exactly `decimals` digits.
    std::optional<Scaled> scaled;
    for (int attempt = 0;; ++attempt) {
      if (attempt == 4) return exact::formatE(value, width, decimals);
      scaled = scaleByPowerOfTen(b, decimals - exponent);
      if (!scaled) return exact::formatE(value, width, decimals);
      if (scaled->quotient >= kPowersOf10[decimals]) {
        ++exponent;
      } else if (scaled->quotient < kPowersOf10[decimals - 1]) {
        --exponent;
      } else {
        break;
      }
    }
    mantissa = scaled->quotient + (scaled->roundsUp ? 1 : 0);
    if (mantissa == kPowersOf10[decimals]) {  // .999.. rounded up to 1.000..
      mantissa = kPowersOf10[decimals - 1];
      ++exponent;
    }
  }
  if (std::abs(exponent) > 999) return stars(width);

  char text[kBodyRoom];
  char* const end = text + kBodyRoom;
  char* start = writeNumber(mantissa, decimals, writeExponent(exponent, end));
  *--start = '.';
  if (std::signbit(value) && mantissa != 0) *--start = '-';
  return fitRight(std::string_view(start, end - start), width);
}

std::string formatA(std::string_view text, int width) {
  if (width <= 0) return {};
  const auto w = static_cast<std::size_t>(width);
  if (text.size() >= w) return std::string(text.substr(0, w));
  return std::string(w - text.size(), ' ') + std::string(text);
}

}  // namespace lamso5::text
