// The input echo: the accepted and completed problem written at the head
// of the results output, before any result.
#pragma once

#include "results/analysis_results.h"
#include "text/record_writer.h"

namespace lamso5::reports {

// Writes the title, the layers (and any interface that is not bonded), the
// load with its derived value, the load positions, the depths as processed
// and the X-Y positions, with the unit words of the record's units (IN,
// LBS, PSI for US units).
void writeInputEcho(text::RecordWriter& out, const results::AnalysisResults& results);

}  // namespace lamso5::reports
