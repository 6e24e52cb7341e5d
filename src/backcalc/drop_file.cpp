// The test file reader: lines split into fields (double quotes may enclose a
// field with commas), the header checked column by column, then each row.
#include "backcalc/drop_file.h"

#include <charconv>
#include <cmath>
#include <numbers>

namespace lamso5::backcalc {
namespace {

// Reads comma-separated text into drops, all or nothing. readDropFile cuts the text into lines and
// has fieldsOf split each one; the first line becomes a Header, and readRow matches every later
// row against it by position. The helpers report a fault by throwing a Refusal, which readDropFile
// catches and turns into the file's error. The Header must exist before a row is read, because it
// gives the offsets, the kind of load and the column names used in messages.
const std::string headerHint =
    "; the header names station, force or pressure, radius, then each sensor by its offset (d0, d200, ...)";

struct Refusal {
  int line;
  std::string column;
  std::string what;
};

// One line's fields, blanks around each removed.
std::vector<std::string> fieldsOf(std::string_view line, int lineNumber) {
  std::vector<std::string> fields;
  std::string field;
  // quoted is true between the quotes; wasQuoted lasts until the field ends and tells finish not
  // to trim, so blanks inside the quotes survive.
  bool quoted = false, wasQuoted = false;
  auto finish = [&] {
    const std::size_t first = field.find_first_not_of(" \t");
    const std::size_t last = field.find_last_not_of(" \t");
    fields.push_back(wasQuoted || first == std::string::npos ? field : field.substr(first, last - first + 1));
    field.clear();
    wasQuoted = false;
  };
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted) {
      // The doubled quote must be tested before the closing one, or it would end the field early:
      // "K 1, ""left""" reads as K 1, "left".
      if (c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
        field += '"';
        ++i;
      } else if (c == '"') {
        quoted = false;
      } else {
        field += c;
      }
    } else if (c == '"' && field.find_first_not_of(" \t") == std::string::npos) {
      field.clear();
      quoted = wasQuoted = true;
    } else if (c == ',') {
      finish();
    } else {
      field += c;
    }
  }
  if (quoted) throw Refusal{lineNumber, "", "a double quote opens a field that the line does not close"};
  // The last field has no comma after it, so it is closed here; a line ending in a comma thus
  // yields an empty last field.
  finish();
  return fields;
}

std::optional<double> numberIn(std::string_view text) {
  double value = 0;
  // std::from_chars does not accept a leading plus sign.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The whole text must be used up, so "12abc" is refused, and the finite test is needed because
  // from_chars also reads "inf" and "nan".
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

double positiveNumber(const std::string& text, int line, const std::string& column, std::string_view unit) {
  if (text.empty()) throw Refusal{line, column, "empty; give a number"};
  const std::optional<double> value = numberIn(text);
  if (!value) throw Refusal{line, column, quoted(text) + " is not a number"};
  if (!(*value > 0)) throw Refusal{line, column, text + " " + std::string(unit) + " is not positive"};
  return *value;
}

// offsets[i] belongs to names[i + 3], as the first three columns are station, load and radius.
struct Header {
  bool byForce = false;
  std::vector<std::string> names;
  std::vector<double> offsets;
};

Header readHeader(const std::vector<std::string>& names) {
  Header header;
  header.names = names;
  auto expect = [&](std::size_t i, std::initializer_list<std::string_view> allowed, const char* role) {
    if (i >= names.size()) throw Refusal{1, "", "no " + std::string(role) + " column" + headerHint};
    for (std::string_view name : allowed)
      if (names[i] == name) return;
    throw Refusal{1, "", "column " + std::to_string(i + 1) + " is " + quoted(names[i]) + ", not " + role + headerHint};
  };
  expect(0, {"station"}, "station");
  expect(1, {"force", "pressure"}, "force or pressure");
  expect(2, {"radius"}, "radius");
  // Reading names[1] relies on the expect calls above, which throw when a column is absent.
  header.byForce = names[1] == "force";
  if (names.size() < 4) throw Refusal{1, "", "no sensor column" + headerHint};
  for (std::size_t i = 3; i < names.size(); ++i) {
    const std::string& name = names[i];
    const std::optional<double> offset = name.size() > 1 && name[0] == 'd' ? numberIn(name.substr(1)) : std::nullopt;
    if (!offset || *offset < 0)
      throw Refusal{1, name, "not a sensor column; name it d and its offset from the plate's centre (d0, d300)"};
    // Offsets are compared as numbers, not as names, so d200 and d200.0 count as the same sensor.
    for (std::size_t j = 0; j < header.offsets.size(); ++j)
      if (header.offsets[j] == *offset) throw Refusal{1, name, "the same offset as " + names[j + 3]};
    header.offsets.push_back(*offset);
  }
  return header;
}

Drop readRow(const Header& header, const std::vector<std::string>& fields, int line, const problem::Units& units) {
  // An equal count keeps every index below within both lists and gives the drop one deflection per
  // offset.
  if (fields.size() != header.names.size())
    throw Refusal{line, "", std::to_string(fields.size()) + " fields where the header has " +
                                std::to_string(header.names.size())};
  Drop drop;
  drop.station = fields[0];
  if (drop.station.empty()) throw Refusal{line, "station", "empty; name the station"};
  const std::string length(problem::unitName(units.length));
  const double load = positiveNumber(fields[1], line, header.names[1],
                                     header.byForce ? problem::unitName(units.force) : problem::unitName(units.stress));
  drop.radius = positiveNumber(fields[2], line, "radius", length);
  const double area = std::numbers::pi * drop.radius * drop.radius;
  drop.pressure = header.byForce ? problem::forceInStressArea(load, units) / area : load;
  // Catches a radius whose square overflows or vanishes: 1e200 gives a pressure of 0, 1e-200 an
  // infinite one.
  if (!(std::isfinite(drop.pressure) && drop.pressure > 0))
    throw Refusal{line, header.names[1], "the load gives a pressure beyond the range of numbers"};
  drop.offsets = header.offsets;
  for (std::size_t i = 3; i < fields.size(); ++i)
    drop.deflections.push_back(positiveNumber(fields[i], line, header.names[i], length));
  return drop;
}

}  // namespace

// Gives, for example, "drops.csv:3: d200: empty; give a number"; the line number and column are
// left out when not set.
std::string DropFileError::message() const {
  std::string text = fileName;
  if (line > 0) text += ":" + std::to_string(line);
  text += ": ";
  if (!column.empty()) text += column + ": ";
  return text + what;
}

DropFile readDropFile(std::string_view text, std::string_view fileName, const problem::Units& units) {
  DropFile file;
  // A UTF-8 byte order mark would otherwise stick to the first column name, and "station" would
  // not match.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  try {
    std::optional<Header> header;
    int lineNumber = 0;
    while (!text.empty()) {
      const std::size_t end = text.find('\n');
      std::string_view line = text.substr(0, end);
      // The last line may lack a newline. Without this test, npos + 1 would wrap to 0 and the loop
      // would read the same text for ever.
      text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
      ++lineNumber;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      // Blank lines are skipped after being counted, so messages keep the file's own line numbers;
      // a blank first line therefore makes the header refused.
      if (line.find_first_not_of(" \t") == std::string_view::npos) continue;
      const std::vector<std::string> fields = fieldsOf(line, lineNumber);
      if (!header) {
        if (lineNumber != 1) throw Refusal{lineNumber, "", "the header must be the first line"};
        header = readHeader(fields);
      } else {
        file.drops.push_back(readRow(*header, fields, lineNumber, units));
      }
    }
    if (!header) throw Refusal{0, "", "empty" + headerHint};
    if (file.drops.empty()) throw Refusal{0, "", "no drops; give one row per drop after the header"};
  } catch (const Refusal& refusal) {
    // Rows before the faulty one are already stored, so they are dropped to keep a failed read
    // from looking like a short file.
    file.drops.clear();
    file.error = DropFileError{std::string(fileName), refusal.line, refusal.column, refusal.what};
  }
  return file;
}

}  // namespace lamso5::backcalc
