// Fuzz target: parseNumber, parseReal and parseInteger on arbitrary text. Besides not failing,
// the flags must agree with the number syntax, the error values must come
// with the flags, and an accepted value must be close to the decimal value.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "forms/number_parser.h"
#include "fuzz_console.h"

namespace {

using lamso5::fuzz::require;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Leading blanks, an optional sign, whole digits and, for a real, an
// optional point with fraction digits; at least one digit; nothing after.
bool wellFormed(std::string_view text, bool isReal) {
  std::size_t at = 0;
  while (at < text.size() && text[at] == ' ') ++at;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) ++at;
  std::size_t digits = 0;
  while (at < text.size() && isDigit(text[at])) ++at, ++digits;
  if (isReal && at < text.size() && text[at] == '.') {
    ++at;
    while (at < text.size() && isDigit(text[at])) ++at, ++digits;
  }
  return digits > 0 && at == text.size();
}

// The typed fields hold at most 20 characters.
constexpr std::size_t FieldCapacity = 20;

void checkReal(std::string_view text) {
  const auto parsed = lamso5::forms::parseNumber(text, true);
  const auto real = lamso5::forms::parseReal(text);
  require(!parsed.overflow && !real.overflow);  // a real field never overflows
  require(real.syntaxError == !wellFormed(text, true));
  if (real.syntaxError) {
    require(real.value == lamso5::forms::RealErrorValue);
    return;
  }
  require(real.value == parsed.realValue);
  if (text.size() > FieldCapacity) return;
  require(std::isfinite(real.value));
  const double exact = std::strtod(std::string(text).c_str(), nullptr);
  require(std::fabs(real.value - exact) <= 1e-5 * std::fabs(exact) + 1e-6);
}

void checkInteger(std::string_view text) {
  const auto value = lamso5::forms::parseInteger(text);
  require(value.syntaxError == !wellFormed(text, false));
  if (value.syntaxError || value.overflow) {
    require(value.value == lamso5::forms::IntegerErrorValue);
    return;
  }
  const double exact = std::strtod(std::string(text).c_str(), nullptr);
  require(exact >= -32767 && exact <= 32767 && value.value == exact);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  checkReal(text);
  checkInteger(text);
  return 0;
}
