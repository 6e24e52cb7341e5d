// The input echo: the accepted and completed problem written at the head
// of the results output, before any result.
#pragma once

#include "classic/work_area.h"
#include "model/problem_data.h"
#include "results/analysis_results.h"
#include "textio/record_writer.h"

namespace lamso5::reports {

// Writes the title, the layers (and any interface that is not bonded), the
// load with its derived value, the load positions, the depths as processed
// and the X-Y positions, with the unit words of the record's units (IN,
// LBS, PSI for US units).
void writeInputEcho(textio::RecordWriter& out, const results::AnalysisResults& results);

// The same for a data set and the work area of an accepted validateInput:
// the counts, the completed load and the depths come from the work area,
// the title, the thicknesses and the total load from the data set.
void writeInputEcho(textio::RecordWriter& out, const ProblemDataSet& dataSet,
                    const classic::AnalysisWorkArea& work);

}  // namespace lamso5::reports
