// The per-depth report of the results output.
#include "reports/depth_report.h"

#include <string>

#include "text/record.h"

namespace lamso5::reports {

using text::Record;

const std::array<std::string_view, results::reportGroupCount> resultGroupTitles = {
    "NORMAL STRESSES", "SHEAR STRESSES", "PRINCIPAL STRESSES", "PRINCIPAL SHEAR STRESSES",
    "DISPLACEMENTS",   "NORMAL STRAINS", "SHEAR STRAINS",      "PRINCIPAL STRAINS",
    "PRINCIPAL SHEAR STRAINS"};

namespace {

// A blank-padded table entry in w columns: the entry is padded to its
// stored length first, then its first w characters are written.
Record& paddedText(Record& record, std::string_view text, int storedLength, int w) {
  std::string padded(text);
  padded.resize(static_cast<std::size_t>(storedLength), ' ');
  return record.a(padded, w);
}

void writeDepthLine(text::RecordWriter& out, const results::DepthResults& depth) {
  out.emptyRecord();
  out.emptyRecord();
  // The text after the depth is ten characters, " LAYER NO," with its
  // comma, then the layer number in three columns: "Z=   5.00 LAYER NO,  2".
  out.write(Record().x(6).text("Z=").f(depth.z, 7, 2).text(" LAYER NO,").i(depth.layer, 3));
}

void writePositions(text::RecordWriter& out, const results::AnalysisResults& results, std::size_t points) {
  out.emptyRecord();
  out.write(Record().x(6).text("X          Y"));
  for (std::size_t p = 0; p < points; ++p)
    out.write(Record().x(4).f(results.points[p].x, 7, 2).x(2).f(results.points[p].y, 7, 2));
  out.emptyRecord();
}

void writeGroup(text::RecordWriter& out, const results::DepthResults& depth, int group) {
  out.emptyRecord();
  out.emptyRecord();
  Record title = Record().x(4);
  out.write(paddedText(title, resultGroupTitles[group], 30, 30));
  for (int k = 0; k < results::reportGroupSize; ++k) {
    const results::QuantityInfo& quantity = results::infoOf(results::quantityInGroup(group, k));
    Record line = Record().x(4);
    paddedText(line, quantity.reportName, 10, 5);
    for (const results::QuantityValues& values : depth.values) line.e(values.at(quantity.quantity), 11, 4);
    out.write(line);
  }
}

}  // namespace

void writeDepthReport(text::RecordWriter& out, const results::AnalysisResults& results, int depthIndex) {
  const results::DepthResults& depth = results.depths[depthIndex];
  writeDepthLine(out, depth);
  writePositions(out, results, depth.values.size());
  for (int group = 0; group < results::reportGroupCount; ++group) writeGroup(out, depth, group);
}

}  // namespace lamso5::reports
