// CSV and JSON text of analysed data sets.
#include "reports/results_formats.h"

#include <charconv>
#include <cmath>

#include "textio/cp437.h"

namespace lamso5::reports {

const std::array<std::string_view, analysis::ResultGroupCount * analysis::ResultComponentCount> resultColumnNames = {
    "SXX", "SYY", "SZZ", "SXY", "SXZ", "SYZ", "PS1", "PS2", "PS3",
    "PSS1", "PSS2", "PSS3", "UX", "UY", "UZ", "EXX", "EYY", "EZZ",
    "EXY", "EXZ", "EYZ", "PE1", "PE2", "PE3", "PSE1", "PSE2", "PSE3"};

namespace {

constexpr std::string_view lineEnd = "\r\n";

float resultValue(const analysis::DepthResult& result, int point, int column) {
  return result.values[point][column / analysis::ResultComponentCount][column % analysis::ResultComponentCount];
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

void appendJsonNumber(std::string& out, float value) {
  out += std::isfinite(value) ? floatText(value) : "null";
}

// "name": value
void appendMember(std::string& out, std::string_view name, float value) {
  appendJsonString(out, name);
  out += ':';
  appendJsonNumber(out, value);
}

void appendPosition(std::string& out, float x, float y) {
  out += '{';
  appendMember(out, "x", x);
  out += ',';
  appendMember(out, "y", y);
}

void appendPositions(std::string& out, std::string_view name, const std::array<float, MaxPoints>& x,
                     const std::array<float, MaxPoints>& y, int count) {
  appendJsonString(out, name);
  out += ":[";
  for (int i = 0; i < count; ++i) {
    if (i > 0) out += ',';
    appendPosition(out, x[i], y[i]);
    out += '}';
  }
  out += ']';
}

void appendLayers(std::string& out, const ProblemDataSet& dataSet, const analysis::AnalysisWorkArea& work) {
  out += "\"layers\":[";
  for (int i = 0; i < clampCount(work.layerCount, MaxLayers); ++i) {
    out += i > 0 ? ",{" : "{";
    appendMember(out, "thickness", dataSet.thickness[i]);
    out += ',';
    appendMember(out, "poissonRatio", work.poissonRatio[i]);
    out += ',';
    appendMember(out, "modulus", work.modulus[i]);
    out += '}';
  }
  out += "],\"rigidBase\":";
  if (work.baseKind != 2) {
    out += "null";
  } else {
    out += '{';
    appendMember(out, "depth", work.bottomDepth[work.finiteLayerCount - 1]);
    out += ",\"interface\":";
    appendJsonString(out, work.baseFriction == 1 ? "FF" : "NF");
    out += '}';
  }
}

void appendInput(std::string& out, const ProblemDataSet& dataSet, const analysis::AnalysisWorkArea& work) {
  out += " \"input\":{";
  appendLayers(out, dataSet, work);
  out += ",";
  out += lineEnd;
  out += "  \"load\":{";
  appendMember(out, "totalLoad", dataSet.totalLoad);
  out += ',';
  appendMember(out, "contactPressure", work.contactPressure);
  out += ',';
  appendMember(out, "loadRadius", work.loadRadius);
  out += "},";
  out += lineEnd;
  out += "  ";
  appendPositions(out, "loadPositions", work.loadX, work.loadY, clampCount(work.loadCount, MaxLoads));
  out += ",";
  out += lineEnd;
  out += "  ";
  appendPositions(out, "points", work.pointX, work.pointY, clampCount(work.pointCount, MaxPoints));
  out += ",";
  out += lineEnd;
  out += "  \"depths\":[";
  for (int d = 0; d < clampCount(work.depthCount, MaxDepths); ++d) {
    if (d > 0) out += ',';
    appendJsonNumber(out, work.depthZ[d]);
  }
  out += "]},";
  out += lineEnd;
}

void appendDepthResults(std::string& out, const analysis::AnalysisWorkArea& work, int depth) {
  const analysis::DepthResult& result = work.depthResults[depth];
  out += "  {";
  appendMember(out, "z", result.depth);
  out += ",\"layer\":" + std::to_string(result.layerNumber) + ",\"positions\":[";
  const int points = clampCount(work.pointCount, MaxPoints);
  for (int p = 0; p < points; ++p) {
    out += lineEnd;
    out += "   ";
    appendPosition(out, work.pointX[p], work.pointY[p]);
    for (int column = 0; column < static_cast<int>(resultColumnNames.size()); ++column) {
      out += ',';
      appendMember(out, resultColumnNames[column], resultValue(result, p, column));
    }
    out += p + 1 < points ? "}," : "}";
  }
  out += "]}";
}

}  // namespace

std::string titleText(const FixedText<20>& title) { return textio::cp437FieldToUtf8(title.view()); }

std::string floatText(float value) {
  char buffer[32];
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::string csvHeader() {
  std::string header = "file,dataset,title,z,layer,x,y";
  for (std::string_view name : resultColumnNames) {
    header += ',';
    header += name;
  }
  header += lineEnd;
  return header;
}

void appendCsvRows(std::string& out, const DataSetOrigin& origin, const ProblemDataSet& dataSet,
                   const analysis::AnalysisWorkArea& work) {
  std::string prefix;
  appendQuoted(prefix, origin.file);
  prefix += ',' + std::to_string(origin.number) + ',';
  appendQuoted(prefix, titleText(dataSet.runTitle));
  for (int d = 0; d < clampCount(work.depthCount, MaxDepths); ++d) {
    const analysis::DepthResult& result = work.depthResults[d];
    for (int p = 0; p < clampCount(work.pointCount, MaxPoints); ++p) {
      out += prefix;
      out += ',' + floatText(result.depth) + ',' + std::to_string(result.layerNumber);
      out += ',' + floatText(work.pointX[p]) + ',' + floatText(work.pointY[p]);
      for (int column = 0; column < static_cast<int>(resultColumnNames.size()); ++column)
        out += ',' + floatText(resultValue(result, p, column));
      out += lineEnd;
    }
  }
}

void appendJsonDataSet(std::string& out, const DataSetOrigin& origin, const ProblemDataSet& dataSet,
                       const analysis::AnalysisWorkArea& work) {
  out += "{\"file\":";
  appendJsonString(out, origin.file);
  out += ",\"number\":" + std::to_string(origin.number) + ",\"title\":";
  appendJsonString(out, titleText(dataSet.runTitle));
  out += ',';
  out += lineEnd;
  appendInput(out, dataSet, work);
  out += " \"results\":[";
  for (int d = 0; d < clampCount(work.depthCount, MaxDepths); ++d) {
    out += d > 0 ? "," : "";
    out += lineEnd;
    appendDepthResults(out, work, d);
  }
  out += "]}";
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
