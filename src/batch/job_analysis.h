// One job of the analyze command analysed: its input by the engine asked
// for, its block in the output format, and the messages of a refusal or of
// doubtful results.
#pragma once

#include "batch/command_line.h"
#include "batch/job.h"
#include "classic/work_area.h"
#include "converged/work_area.h"

namespace lamso5::batch {

// What a worker analyses in: each engine's work area, large and kept from
// one job to the next.
struct WorkAreas {
  classic::AnalysisWorkArea classic;
  converged::WorkArea converged;
};

// Fills job.output (or job.status and job.message) from job.input, in the
// worker's work areas; the input is dropped then.
void analyseJob(Job& job, const BatchOptions& options, WorkAreas& work);

}  // namespace lamso5::batch
