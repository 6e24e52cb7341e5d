// The formats the analyze command writes analysed problems in, one entry
// each: its name, the frame of the document and the block of one problem.
// A new format is a writer of its block and one row of this table.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "problem/units.h"
#include "reports/results_formats.h"
#include "results/analysis_results.h"

namespace lamso5::reports {

// How a format's lines end: as the classic results files' records (CR LF),
// or with LF alone (CSV and JSON, which are no classic files).
enum class LineEnds { Records, LineFeeds };

struct OutputFormat {
  std::string_view name;  // the command line's --format value
  // The document: opening, then header (given the units of the first
  // problem analysed), then the blocks with the separator between two,
  // afterLast after the last one, and closing; nothing at all when no
  // problem was analysed.
  std::string_view opening;
  std::string (*header)(const problem::Units& units);  // nullptr: none
  // One problem's block, complete lines unless a separator must follow it;
  // the results may be converted to the output's units on the way.
  void (*block)(std::string& out, const DataSetOrigin& origin, results::AnalysisResults& results,
                const problem::Units& outputUnits);
  std::string_view separator;
  std::string_view afterLast;
  std::string_view closing;
  LineEnds lineEnds;
};

// Every format, the default (report) first.
std::span<const OutputFormat> outputFormats();
const OutputFormat& defaultOutputFormat();
// The format of that name; nullptr for none.
const OutputFormat* outputFormatNamed(std::string_view name);

// The report format's block: what the interactive analysis saves in a
// results file, the input echo and every depth's tables with the classic
// self-check's warnings.
void appendReport(std::string& out, const results::AnalysisResults& results);

}  // namespace lamso5::reports
