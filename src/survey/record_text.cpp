// Lines, fields and numbers of deflectometer files.
#include "survey/record_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "survey/survey.h"

namespace lamso5::survey {

// Breaks deflectometer text down into lines, then fields, then numbers, with exactNumber going the
// other way. Splitting into lines drops a UTF-8 byte order mark and the carriage return before a
// line break, and counts blank lines too, so reported line numbers match those of an editor. For
// bad text numberIn returns nothing, while fieldsOf and numberField throw a SurveyRefusal carrying
// the line.
std::vector<TextLine> linesOf(std::string_view text) {
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  std::vector<TextLine> lines;
  int number = 0;
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    lines.push_back({++number, line});
  }
  return lines;
}

bool isBlank(std::string_view text) { return text.find_first_not_of(" \t") == std::string_view::npos; }

std::string_view trimmed(std::string_view text) {
  const std::size_t first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t") - first + 1);
}

// Quotes hide the delimiter, and a doubled quote inside them stands for one: "a ""b"", c" is the
// single field a "b", c.
std::vector<std::string> fieldsOf(std::string_view line, char delimiter, int lineNumber) {
  std::vector<std::string> fields;
  std::string field;
  bool quoted = false, wasQuoted = false;
  std::size_t quotedLength = 0;  // of a quoted field: its text, blanks kept, ends here
  auto finish = [&] {
    if (wasQuoted) {
      const std::size_t end = field.find_last_not_of(" \t");
      // Cuts blanks after the closing quote but none inside it: a quoted ab with one blank after
      // it keeps that blank, as the length never goes below quotedLength.
      field.resize(std::max(quotedLength, end == std::string::npos ? 0 : end + 1));
      fields.push_back(field);
    } else {
      fields.push_back(std::string(delimiter == ' ' || delimiter == '\t' ? field : trimmed(field)));
    }
    field.clear();
    wasQuoted = false;
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
        quotedLength = field.size();
      } else {
        field += c;
      }
    } else if (c == '"' && isBlank(field)) {
      field.clear();
      quoted = wasQuoted = true;
    } else if (c == delimiter) {
      finish();
    } else {
      field += c;
    }
  }
  if (quoted) throw SurveyRefusal{lineNumber, "", "a double quote opens a field that the line does not close"};
  // The last field has no delimiter after it; a line ending in one therefore yields a final empty
  // field.
  finish();
  return fields;
}

std::optional<double> numberIn(std::string_view text, char decimal) {
  std::string plain(text);
  if (!plain.empty() && plain.front() == '+') plain.erase(0, 1);
  if (decimal != '.') {
    // With a decimal comma, a point is refused rather than guessed at: 1.234 might mean a grouped
    // thousand.
    if (plain.find('.') != std::string::npos) return std::nullopt;
    for (char& c : plain)
      if (c == decimal) c = '.';
  }
  double value = 0;
  const auto [end, error] = std::from_chars(plain.data(), plain.data() + plain.size(), value);
  // from_chars stops at the first character it cannot use and accepts inf and nan, so the end and
  // finiteness are checked: 12mm is refused.
  if (plain.empty() || error != std::errc() || end != plain.data() + plain.size() || !std::isfinite(value))
    return std::nullopt;
  return value;
}

std::string exactNumber(double value) {
  char text[400];
  int digits = 1;
  // Seventeen significant digits always read back to the very double.
  for (; digits <= 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*g", digits, value);
    // Leaving at 17 keeps digits from reaching 18, as it is used again below.
    if (std::strtod(text, nullptr) == value || digits == 17) break;
  }
  // Without an exponent, as people write chainages and offsets.
  if (std::string_view(text).find('e') != std::string_view::npos && value != 0 && std::fabs(value) < 1e20) {
    // 1200 first reads back as 1.2e+03 with two digits; its exponent 3 gives max(0, 2 - 1 - 3) = 0
    // decimals, hence "1200".
    const int exponent = static_cast<int>(std::floor(std::log10(std::fabs(value))));
    std::snprintf(text, sizeof text, "%.*f", std::max(0, digits - 1 - exponent), value);
  }
  return text;
}

double numberField(const std::string& text, int line, const std::string& field, char decimal) {
  if (text.empty()) throw SurveyRefusal{line, field, "empty; give a number"};
  if (const std::optional<double> value = numberIn(text, decimal)) return *value;
  throw SurveyRefusal{line, field, "\"" + text + "\" is not a number"};
}

std::optional<double> optionalNumberField(const std::string& text, int line, const std::string& field, char decimal) {
  if (text.empty()) return std::nullopt;
  return numberField(text, line, field, decimal);
}

}  // namespace lamso5::survey
