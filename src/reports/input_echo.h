// The input echo: the accepted and completed data set written at the head
// of the results output, before any result.
#pragma once

#include "analysis/work_area.h"
#include "model/problem_data.h"
#include "textio/record_writer.h"

namespace lamso5::reports {

// Writes the layers, the load with its derived value, the load positions,
// the sorted and trimmed depths and the X-Y positions. Needs the data set
// and the work area of an accepted validateInput: the counts, the completed
// load and the depths come from the work area, the title, the thicknesses
// and the total load from the data set.
void writeInputEcho(textio::RecordWriter& out, const ProblemDataSet& dataSet,
                    const analysis::AnalysisWorkArea& work);

}  // namespace lamso5::reports
