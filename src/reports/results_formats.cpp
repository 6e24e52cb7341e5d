// CSV and JSON text of analysed data sets.
#include "reports/results_formats.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <vector>

#include "problem/problem_reader.h"
#include "results/analysis_results.h"
#include "results/conventions.h"
#include "text/cp437.h"
#include "text/control_characters.h"
#include "text/shortest_number.h"

namespace lamso5::reports {

namespace {

// CSV and JSON are no classic files: their lines end with LF.
constexpr std::string_view lineEnd = "\n";

constexpr std::size_t longestNumber = text::longestShortestDouble;
// Where a number is written: its writing may use more room than its text.
constexpr std::size_t numberRoom = text::shortestWritingRoom;

char* putFloat(char* at, float value) {
  // The sign of a value that is not a number means nothing.
  if (std::isnan(value)) return std::copy_n("nan", 3, at);
  return text::putShortest(at, value);
}

char* putNumber(char* at, double value, results::Precision precision) {
  if (precision == results::Precision::Single) return putFloat(at, static_cast<float>(value));
  if (std::isnan(value)) return std::copy_n("nan", 3, at);
  return text::putShortest(at, value);
}

// The number appended to out.
void appendNumber(std::string& out, double value, results::Precision precision) {
  char buffer[numberRoom];
  out.append(buffer, putNumber(buffer, value, precision));
}

// A CSV field in quotes, its own quotes doubled.
void appendQuoted(std::string& out, std::string_view text) {
  out += '"';
  for (char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

// The length of the UTF-8 sequence starting at text[at], or 0 when the
// bytes there are not one.
std::size_t utf8Length(std::string_view text, std::size_t at) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(at);
  std::size_t length = lead < 0x80 ? 1 : lead >= 0xC2 && lead <= 0xDF ? 2 : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xF0 && lead <= 0xF4 ? 4 : 0;
  if (length == 0 || at + length > text.size()) return 0;
  for (std::size_t i = 1; i < length; ++i)
    if ((byte(at + i) & 0xC0) != 0x80) return 0;
  // Overlong forms, surrogates and values beyond U+10FFFF.
  if (length == 3 && ((lead == 0xE0 && byte(at + 1) < 0xA0) || (lead == 0xED && byte(at + 1) > 0x9F))) return 0;
  if (length == 4 && ((lead == 0xF0 && byte(at + 1) < 0x90) || (lead == 0xF4 && byte(at + 1) > 0x8F))) return 0;
  return length;
}

// A JSON writer for one results record: its numbers in their precision.
class JsonRecord {
 public:
  JsonRecord(std::string& out, const results::AnalysisResults& results) : out_(out), results_(results) {}

  void write(const DataSetOrigin& origin) {
    out_ += "{\"file\":";
    appendJsonString(out_, origin.file);
    out_ += ",\"number\":" + std::to_string(origin.number) + ',';
    titleEngineAndUnits();
    conventions();
    writeInput();
    out_ += " \"results\":[";
    for (std::size_t d = 0; d < results_.depths.size(); ++d) {
      out_ += d > 0 ? "," : "";
      out_ += lineEnd;
      writeDepth(results_.depths[d]);
    }
    out_ += "]";
    writeReferee();
    out_ += "}";
  }

 private:
  // Only when the referee has something to say: the classic engine's
  // results that the converged engine could not referee, and why, or the
  // depths where it disagrees.
  void writeReferee() {
    if (!results_.referee) return;
    const results::Refereeing& referee = *results_.referee;
    if (referee.notRefereed.empty() && !referee.flagged()) return;
    out_ += ',';
    out_ += lineEnd;
    out_ += " \"referee\":{\"refereed\":";
    if (!referee.notRefereed.empty()) {
      out_ += "false,\"why\":";
      appendJsonString(out_, referee.notRefereed);
      out_ += '}';
      return;
    }
    out_ += "true,\"flags\":[";
    bool first = true;
    for (std::size_t d = 0; d < referee.flags.size() && d < results_.depths.size(); ++d) {
      if (!referee.flags[d]) continue;
      const results::RefereeFlag& flag = *referee.flags[d];
      out_ += first ? "{" : ",{";
      first = false;
      member("z", results_.depths[d].z, results_.inputPrecision);
      out_ += ",\"quantity\":";
      appendJsonString(out_, results::nameOf(flag.quantity));
      const problem::PointDescription& point = results_.points.at(flag.point);
      out_ += ',';
      member("x", point.x, results_.inputPrecision);
      out_ += ',';
      member("y", point.y, results_.inputPrecision);
      out_ += ',';
      member("classic", flag.classic, results_.valuePrecision);
      out_ += ',';
      member("converged", flag.converged, results::Precision::Double);
      out_ += ',';
      member("share", flag.share, results::Precision::Double);
      out_ += ",\"of\":";
      appendJsonString(out_, flag.ofDepth ? "depth" : "all");
      out_ += '}';
    }
    out_ += "]}";
  }

  void number(double value, results::Precision precision) {
    if (std::isfinite(value)) return appendNumber(out_, value, precision);
    out_ += "null";
  }
  // "name": value
  void member(std::string_view name, double value, results::Precision precision) {
    appendJsonString(out_, name);
    out_ += ':';
    number(value, precision);
  }
  void inputMember(std::string_view name, double value) { member(name, value, results_.inputPrecision); }
  void textMember(std::string_view name, std::string_view text) {
    appendJsonString(out_, name);
    out_ += ':';
    appendJsonString(out_, text);
  }

  // {"x":X,"y":Y without the closing brace
  void position(double x, double y) {
    out_ += '{';
    inputMember("x", x);
    out_ += ',';
    inputMember("y", y);
  }

  // "title":..,"engine":..,"units":{..}, and the line's end: the record's
  // and its input's alike.
  void titleEngineAndUnits() {
    textMember("title", results_.title);
    out_ += ',';
    textMember("engine", results::engineName(results_.engine));
    out_ += ",\"units\":";
    units();
    out_ += ',';
    out_ += lineEnd;
  }

  void units() {
    out_ += '{';
    textMember("length", problem::unitName(results_.units.length));
    out_ += ',';
    textMember("stress", problem::unitName(results_.units.stress));
    out_ += ',';
    textMember("force", problem::unitName(results_.units.force));
    out_ += '}';
  }

  // The signs and directions of the results, in the words Python gives.
  void conventions() {
    out_ += " \"conventions\":{";
    bool first = true;
    for (const results::Convention& convention : results::conventions()) {
      if (!first) out_ += ',';
      first = false;
      textMember(convention.key, convention.text);
    }
    out_ += "},";
    out_ += lineEnd;
  }

  // The input as a problem file gives it, so that the output reads back as
  // the problems it came from: the layers (the semi-infinite last one
  // without a thickness), the base and interfaces where they are not the
  // default, every load with its three quantities, the points and depths.
  void writeInput() {
    out_ += " \"input\":{";
    textMember("format", problem::formatVersion);
    out_ += ',';
    titleEngineAndUnits();
    layers();
    loads();
    out_ += "  \"points\":[";
    for (std::size_t i = 0; i < results_.points.size(); ++i) {
      if (i > 0) out_ += ',';
      position(results_.points[i].x, results_.points[i].y);
      out_ += '}';
    }
    out_ += "],";
    out_ += lineEnd;
    depths();
    out_ += "},";
    out_ += lineEnd;
  }

  void layers() {
    out_ += "  \"layers\":[";
    for (std::size_t i = 0; i < results_.layers.size(); ++i) {
      out_ += i > 0 ? ",{" : "{";
      if (results_.base || i + 1 < results_.layers.size()) {
        inputMember("thickness", results_.layers[i].thickness);
        out_ += ',';
      }
      inputMember("modulus", results_.layers[i].modulus);
      out_ += ',';
      inputMember("poisson", results_.layers[i].poisson);
      out_ += '}';
    }
    out_ += ']';
    if (results_.base) {
      out_ += ",\"base\":{\"rigid\":true,";
      textMember("friction", results_.base->friction == problem::BaseFriction::Full ? "full" : "none");
      out_ += '}';
    }
    if (!results_.interfaces.empty()) {
      out_ += ",\"interfaces\":[";
      for (std::size_t i = 0; i < results_.interfaces.size(); ++i) {
        const problem::InterfaceDescription& interface = results_.interfaces[i];
        out_ += i > 0 ? ",{" : "{";
        textMember("bond", bondName(interface.bond));
        if (interface.bond == problem::BondKind::Slip) {
          out_ += ',';
          inputMember("stiffness", interface.stiffness);
        }
        out_ += '}';
      }
      out_ += ']';
    }
    out_ += ',';
    out_ += lineEnd;
  }

  void loads() {
    out_ += "  \"loads\":[";
    for (std::size_t i = 0; i < results_.loads.size(); ++i) {
      if (i > 0) out_ += ',';
      const problem::LoadTriple& load = results_.loads[i].load;
      position(results_.loads[i].x, results_.loads[i].y);
      out_ += ',';
      inputMember("force", load.force);
      out_ += ',';
      inputMember("pressure", load.pressure);
      out_ += ',';
      inputMember("radius", load.radius);
      out_ += '}';
    }
    out_ += "],";
    out_ += lineEnd;
  }

  // A depth as a number, unless it lies at the top of a layer below the
  // first and was evaluated there: a number on an interface is evaluated in
  // the layer above, so that depth is named by its layer.
  void depths() {
    out_ += "  \"depths\":[";
    for (std::size_t d = 0; d < results_.depths.size(); ++d) {
      if (d > 0) out_ += ',';
      const results::DepthResults& depth = results_.depths[d];
      if (atTopOfItsLayer(depth)) {
        out_ += "{\"layer\":" + std::to_string(depth.layer) + ",\"at\":\"top\"}";
      } else {
        number(depth.z, results_.inputPrecision);
      }
    }
    out_ += ']';
  }

  bool atTopOfItsLayer(const results::DepthResults& depth) const {
    if (depth.layer < 2 || depth.layer > static_cast<int>(results_.layers.size())) return false;
    double top = 0;
    for (int i = 0; i + 1 < depth.layer; ++i) top += results_.layers[static_cast<std::size_t>(i)].thickness;
    return std::abs(depth.z - top) <= 1e-9 * std::max(1.0, top);
  }

  void writeDepth(const results::DepthResults& depth) {
    out_ += "  {";
    inputMember("z", depth.z);
    out_ += ",\"layer\":" + std::to_string(depth.layer) + ",\"positions\":[";
    for (std::size_t p = 0; p < depth.values.size(); ++p) {
      out_ += lineEnd;
      out_ += "   ";
      position(results_.points[p].x, results_.points[p].y);
      for (const results::QuantityInfo& quantity : results::quantities) {
        out_ += ',';
        member(quantity.name, depth.values[p].at(quantity.quantity), results_.valuePrecision);
      }
      out_ += p + 1 < depth.values.size() ? "}," : "}";
    }
    out_ += "]}";
  }

  static std::string_view bondName(problem::BondKind bond) {
    switch (bond) {
      case problem::BondKind::Bonded: return "bonded";
      case problem::BondKind::Frictionless: return "frictionless";
      case problem::BondKind::Slip: return "slip";
    }
    return "bonded";
  }

  std::string& out_;
  const results::AnalysisResults& results_;
};

// The unit of a quantity's column; a strain has none.
std::string_view columnUnit(const results::QuantityInfo& quantity, const problem::Units& units) {
  switch (quantity.unit) {
    case results::UnitKind::Stress: return problem::unitName(units.stress);
    case results::UnitKind::Length: return problem::unitName(units.length);
    case results::UnitKind::None: break;
  }
  return {};
}

std::string withUnit(std::string_view name, std::string_view unit) {
  std::string text(name);
  if (!unit.empty()) text += " [" + std::string(unit) + "]";
  return text;
}

}  // namespace

std::string titleText(const FixedText<20>& title) { return text::cp437FieldToUtf8(title.view()); }

std::string floatText(float value) {
  char buffer[numberRoom];
  return std::string(buffer, putFloat(buffer, value));
}

std::string numberText(double value, results::Precision precision) {
  char buffer[numberRoom];
  return std::string(buffer, putNumber(buffer, value, precision));
}

std::string csvHeader(const problem::Units& units) {
  const std::string_view length = problem::unitName(units.length);
  std::string header = "file,dataset,title," + withUnit("z", length) + ",layer," + withUnit("x", length) + "," +
                       withUnit("y", length);
  for (const results::QuantityInfo& quantity : results::quantities) {
    header += ',';
    header += withUnit(quantity.name, columnUnit(quantity, units));
  }
  header += lineEnd;
  return header;
}

// The CSV rows are written straight into out: room for the longest row is
// made once per row, every field put in place and the rest cut off, so a
// row costs no text of its own. A depth's z and layer and a point's x and y
// are formatted once for all their rows.
void appendCsvRows(std::string& out, const DataSetOrigin& origin, const results::AnalysisResults& results) {
  std::string prefix;
  appendQuoted(prefix, origin.file);
  prefix += ',' + std::to_string(origin.number) + ',';
  appendQuoted(prefix, text::escapedControls(results.title));
  const auto field = [](char* at, double value, results::Precision precision) {
    *at++ = ',';
    return putNumber(at, value, precision);
  };
  std::vector<std::string> positions;  // ",x,y" of each point
  positions.reserve(results.points.size());
  for (const problem::PointDescription& point : results.points) {
    char buffer[1 + longestNumber + 1 + numberRoom];
    char* at = field(buffer, point.x, results.inputPrecision);
    positions.emplace_back(buffer, field(at, point.y, results.inputPrecision));
  }
  constexpr std::size_t longestLayer = 12;  // ',' and an int
  constexpr std::size_t longestValues = results::QuantityValues::Array{}.size() * (1 + longestNumber);
  std::size_t longestPosition = 0;
  for (const std::string& position : positions) longestPosition = std::max(longestPosition, position.size());
  const std::size_t longestRow =
      prefix.size() + 1 + longestNumber + longestLayer + longestPosition + longestValues + lineEnd.size();
  std::size_t rows = 0;
  for (const results::DepthResults& depth : results.depths) rows += depth.values.size();
  out.reserve(out.size() + rows * longestRow + numberRoom);
  for (const results::DepthResults& depth : results.depths) {
    char depthText[1 + std::max(longestNumber + longestLayer, numberRoom)];  // ",z,layer"
    char* depthEnd = field(depthText, depth.z, results.inputPrecision);
    *depthEnd++ = ',';
    depthEnd = std::to_chars(depthEnd, depthEnd + longestLayer, depth.layer).ptr;
    for (std::size_t p = 0; p < depth.values.size(); ++p) {
      const std::size_t start = out.size();
      out.resize(start + longestRow + numberRoom);  // the last number's writing room
      char* at = std::copy(prefix.begin(), prefix.end(), out.data() + start);
      at = std::copy(depthText, depthEnd, at);
      at = std::copy(positions[p].begin(), positions[p].end(), at);
      for (double value : depth.values[p].inOrder()) at = field(at, value, results.valuePrecision);
      at = std::copy(lineEnd.begin(), lineEnd.end(), at);
      out.resize(static_cast<std::size_t>(at - out.data()));
    }
  }
}

void appendJsonDataSet(std::string& out, const DataSetOrigin& origin, const results::AnalysisResults& results) {
  JsonRecord(out, results).write(origin);
}

void appendJsonString(std::string& out, std::string_view text) {
  static constexpr char hex[] = "0123456789abcdef";
  out += '"';
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = utf8Length(text, at);
    if (length == 0) {
      out += "\xEF\xBF\xBD";  // U+FFFD
      ++at;
      continue;
    }
    const auto byte = static_cast<unsigned char>(text[at]);
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += text[at];
    } else if (byte < 0x20) {
      out += "\\u00";
      out += hex[byte >> 4];
      out += hex[byte & 0xF];
    } else {
      out.append(text, at, length);
    }
    at += length;
  }
  out += '"';
}

}  // namespace lamso5::reports
