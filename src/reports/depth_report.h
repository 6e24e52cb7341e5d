// The results of one depth in the results output: the depth and its layer,
// the X-Y positions and the nine groups of three components in exponent
// form; with the group titles the reports use.
#pragma once

#include <array>
#include <string_view>

#include "results/analysis_results.h"
#include "text/record_writer.h"

namespace lamso5::reports {

// Titles of the nine result groups (30 columns in the report).
extern const std::array<std::string_view, results::reportGroupCount> resultGroupTitles;

// Writes the report of results.depths[depthIndex] (0-based) for its
// positions: the "Z=" line with the layer number, the positions, and per
// group its title and one line per component holding the value at every
// position.
void writeDepthReport(text::RecordWriter& out, const results::AnalysisResults& results, int depthIndex);

}  // namespace lamso5::reports
