// The table of output formats and the report format's block.
#include "reports/output_formats.h"

#include <array>

#include "reports/depth_report.h"
#include "reports/input_echo.h"
#include "reports/result_warning.h"
#include "text/record_writer.h"
#include "text/string_sink.h"

namespace lamso5::reports {
namespace {

// Maps format names to the functions that append one data set to an output string. The three block
// functions share a signature so that they fit the same table column, and each ignores the
// arguments it has no use for. Callers pick a row by name or take the default, while appendReport
// builds the fixed-layout text itself.
void reportBlock(std::string& out, const DataSetOrigin&, results::AnalysisResults& results, const problem::Units&) {
  appendReport(out, results);
}

// Every row in the units of the first problem analysed.
void csvBlock(std::string& out, const DataSetOrigin& origin, results::AnalysisResults& results,
              const problem::Units& outputUnits) {
  // Converts the caller's results in place, so they stay in the output units afterwards. It must
  // come before the rows are appended.
  results::convertResultUnits(results, outputUnits);
  appendCsvRows(out, origin, results);
}

// Each object in its own units, which it names.
void jsonBlock(std::string& out, const DataSetOrigin& origin, results::AnalysisResults& results, const problem::Units&) {
  appendJsonDataSet(out, origin, results);
}

// The first row is the default format, so the order matters.
constexpr std::array<OutputFormat, 3> formats = {{
    {"report", "", nullptr, reportBlock, "", "", "", LineEnds::Records},
    {"csv", "", csvHeader, csvBlock, "", "", "", LineEnds::LineFeeds},
    {"json", "[\n", nullptr, jsonBlock, ",\n", "\n", "]\n", LineEnds::LineFeeds},
}};

}  // namespace

std::span<const OutputFormat> outputFormats() { return formats; }

const OutputFormat& defaultOutputFormat() { return formats.front(); }

const OutputFormat* outputFormatNamed(std::string_view name) {
  // Names must match exactly, including case; an unknown one gives nullptr. The pointer refers to
  // the static table and stays valid.
  for (const OutputFormat& format : formats)
    if (format.name == name) return &format;
  return nullptr;
}

void appendReport(std::string& out, const results::AnalysisResults& results) {
  text::StringSink sink(out);
  text::RecordWriter records(sink, text::Carriage::DiskFile);
  writeInputEcho(records, results);
  // The depth sections follow the echo in the order of results.depths, and finish() comes after
  // the last record.
  for (int depth = 0; depth < static_cast<int>(results.depths.size()); ++depth)
    writeCheckedDepthReport(records, results, depth);
  records.finish();
}

}  // namespace lamso5::reports
