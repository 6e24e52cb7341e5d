// The warning that follows a depth's results when the classic engine's
// check of its own results failed: on the screen, in the results file and,
// as one line, in the batch command's diagnostics. Read from the record's
// SelfCheck.
#pragma once

#include <string>
#include <vector>

#include "results/analysis_results.h"
#include "text/record_writer.h"

namespace lamso5::reports {

// The lines of the warning for results.depths[depthIndex] (0-based), each
// "RESULTS MAY BE INACCURATE: " and a reason, then the advice; none when
// the check found nothing.
std::vector<std::string> resultWarningLines(const results::AnalysisResults& results, int depthIndex);

// The warning lines, each as a record with one leading blank; nothing when
// the check found nothing.
void writeResultWarning(text::RecordWriter& out, const results::AnalysisResults& results, int depthIndex);

// The report of a depth as a results file holds it: its tables, then the
// warnings of the self-check and of the referee.
void writeCheckedDepthReport(text::RecordWriter& out, const results::AnalysisResults& results, int depthIndex);

// Every reason of a run in one line ("RESULTS MAY BE INACCURATE: " and the
// reasons, the depths whose values are not numbers named, and the advice);
// empty when the check found nothing.
std::string resultWarningSummary(const results::AnalysisResults& results);

// The referee's lines for depth depthIndex (0-based): where the converged
// engine disagrees beyond the classic algorithm's ordinary error, the
// quantity, the point and both values; where it could not
// take the structure, that the results were not refereed and why; none
// when it agrees. The points and units are those of results.
std::vector<std::string> refereeLines(const results::Refereeing& referee, const results::AnalysisResults& results,
                                      int depthIndex);
// The referee's lines, each as a record with one leading blank, and the
// advice to use the converged engine unless the self-check's warning of the
// depth gave it.
void writeRefereeWarning(text::RecordWriter& out, const results::Refereeing& referee,
                         const results::AnalysisResults& results, int depthIndex);
// The flagged depths in one line ("RESULTS MAY BE INACCURATE: THE
// CONVERGED ENGINE DISAGREES AT Z = ..."); empty when none is flagged.
std::string refereeSummary(const results::AnalysisResults& results);

}  // namespace lamso5::reports
