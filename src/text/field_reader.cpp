// Fixed-column formatted reading: Aw, Iw and Fw.d fields taken from one
// line in order, with the blank, implied-point, exponent and comma rules.
#include "text/field_reader.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cmath>
#include <limits>
#include <optional>

namespace lamso5::text {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }
bool isSign(char c) { return c == '+' || c == '-'; }

// The characters of a numeric field with blanks and tabs removed.
std::string squeeze(std::string_view field) {
  std::string out;
  for (char c : field) {
    if (c != ' ' && c != '\t') out += c;
  }
  return out;
}

// A cursor over a squeezed field.
struct Scanner {
  std::string_view s;
  std::size_t at = 0;

  bool done() const { return at == s.size(); }
  char peek() const { return done() ? '\0' : s[at]; }
  bool take(char c) {
    if (peek() != c) return false;
    ++at;
    return true;
  }
  bool takeSign(bool& negative) {
    if (!isSign(peek())) return false;
    negative = s[at++] == '-';
    return true;
  }
  std::string_view digits() {
    const std::size_t start = at;
    while (!done() && isDigit(s[at])) ++at;
    return s.substr(start, at - start);
  }
};

// The optional exponent of a real: E or D in either case, then an optional
// sign, or a bare sign; then digits. Large exponents are clamped, which
// still sends the value to zero or out of range.
bool readExponent(Scanner& in, long& exponent) {
  exponent = 0;
  if (in.done()) return true;
  const char c = in.peek();
  bool negative = false;
  if (c == 'E' || c == 'e' || c == 'D' || c == 'd') {
    ++in.at;
    in.takeSign(negative);
  } else if (!in.takeSign(negative)) {
    return false;
  }
  const std::string_view digits = in.digits();
  if (digits.empty()) return false;
  for (char d : digits) exponent = std::min(exponent * 10 + (d - '0'), 100000L);
  if (negative) exponent = -exponent;
  return true;
}

constexpr auto kPowersOfTen = [] {
  std::array<double, 23> powers{};
  double power = 1;
  for (double& p : powers) {
    p = power;
    power *= 10;
  }
  return powers;
}();

// The form nearly every real field has: blanks, a sign, digits with or
// without a point, blanks. Its digits as an integer and the power of ten
// are both exact in a double, so the one division rounds the value just as
// reading the text would. Empty for any other form (it goes the long way).
std::optional<double> plainReal(std::string_view field, int d) {
  std::size_t at = 0;
  const auto skipBlanks = [&] {
    while (at < field.size() && field[at] == ' ') ++at;
  };
  skipBlanks();
  bool negative = false;
  if (at < field.size() && isSign(field[at])) negative = field[at++] == '-';
  std::uint64_t digits = 0;
  int count = 0;
  int decimals = 0;
  bool point = false;
  for (; at < field.size(); ++at) {
    const char c = field[at];
    if (isDigit(c)) {
      if (++count > 18) return std::nullopt;
      digits = digits * 10 + static_cast<std::uint64_t>(c - '0');
      decimals += point ? 1 : 0;
    } else if (c == '.' && !point) {
      point = true;
    } else {
      break;
    }
  }
  skipBlanks();
  if (at != field.size() || count == 0) return std::nullopt;
  if (!point) decimals = d;
  constexpr std::uint64_t exactBelow = std::uint64_t{1} << 53;
  if (digits >= exactBelow || decimals < 0 || decimals >= static_cast<int>(kPowersOfTen.size())) return std::nullopt;
  const double value = static_cast<double>(digits) / kPowersOfTen[static_cast<std::size_t>(decimals)];
  return negative ? -value : value;
}

// Any real field, with the rules of the header; false for one that is not
// a number or too large for a double.
bool anyReal(std::string_view field, int d, double& out) {
  const std::string text = squeeze(field);
  if (text.empty()) {
    out = 0.0;
    return true;
  }
  Scanner in{text};
  bool negative = false;
  in.takeSign(negative);
  const std::string_view whole = in.digits();
  const bool hasPoint = in.take('.');
  const std::string_view fraction = hasPoint ? in.digits() : std::string_view{};
  if (whole.empty() && fraction.empty()) return false;
  long exponent = 0;
  if (!readExponent(in, exponent) || !in.done()) return false;

  // The value as an integer of digits and a power of ten; without a point
  // the last d digits are the decimals.
  const std::string digits = std::string(whole) + std::string(fraction);
  const long decimals = hasPoint ? static_cast<long>(fraction.size()) : d;
  const std::string number = digits + "e" + std::to_string(exponent - decimals);
  double value = 0.0;
  const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
  if (result.ec == std::errc::result_out_of_range) {
    // Too small for a double reads as zero; too large is an error.
    const std::size_t first = digits.find_first_not_of('0');
    const long magnitude = static_cast<long>(digits.size() - first) + exponent - decimals;
    if (magnitude > 0) return false;
    value = 0.0;
  } else if (result.ec != std::errc{}) {
    return false;
  }
  out = negative ? -value : value;
  return true;
}

}  // namespace

std::string_view FieldReader::nextField(int w, bool numeric) {
  const std::size_t width = w > 0 ? static_cast<std::size_t>(w) : 0;
  const std::size_t start = std::min(pos_, line_.size());
  std::string_view field = line_.substr(start, width);
  pos_ += width;
  if (numeric) {
    const std::size_t comma = field.find(',');
    if (comma != std::string_view::npos) {
      field = field.substr(0, comma);
      pos_ = start + comma + 1;
    }
  }
  return field;
}

std::string FieldReader::readA(int w) {
  std::string text(nextField(w, false));
  text.resize(w > 0 ? static_cast<std::size_t>(w) : 0, ' ');
  return text;
}

bool FieldReader::readI(int w, std::int32_t& out) {
  const std::string text = squeeze(nextField(w, true));
  if (text.empty()) {
    out = 0;
    return true;
  }
  Scanner in{text};
  bool negative = false;
  in.takeSign(negative);
  const std::string_view digits = in.digits();
  if (digits.empty() || !in.done()) return false;
  long long value = 0;
  for (char d : digits) {
    value = value * 10 + (d - '0');
    if (value > 2147483648LL) return false;
  }
  if (negative) value = -value;
  if (value > std::numeric_limits<std::int32_t>::max()) return false;
  out = static_cast<std::int32_t>(value);
  return true;
}

bool FieldReader::readF(int w, int d, float& out) {
  const std::string_view field = nextField(w, true);
  double value = 0.0;
  if (const std::optional<double> plain = plainReal(field, d)) {
    value = *plain;
  } else if (!anyReal(field, d, value)) {
    return false;
  }
  const float rounded = static_cast<float>(value);
  if (!std::isfinite(rounded)) return false;
  out = rounded;
  return true;
}

}  // namespace lamso5::text
