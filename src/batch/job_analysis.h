// One job of the analyze command analysed: its input by the engine asked
// for, its block in the output format, and the messages of a refusal or of
// doubtful results.
#pragma once

#include "batch/command_line.h"
#include "batch/job.h"
#include "classic/work_area.h"

namespace lamso5::batch {

// Fills job.output (or job.status and job.message) from job.input, with the
// worker's work area for the classic engine; the input is dropped then.
void analyseJob(Job& job, const BatchOptions& options, classic::AnalysisWorkArea& work);

}  // namespace lamso5::batch
