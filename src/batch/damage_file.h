// The damage command: a design file read and checked, its design analysis
// (and, with a reliability block, its Monte Carlo simulation), written as
// a report, CSV or JSON.
#pragma once

#include "batch/command_line.h"
#include "text/byte_sink.h"
#include "text/record_writer.h"

namespace lamso5::batch {

// Writes the analysis to output; messages to diagnostics, one line each.
// Writes nothing and returns BatchFailed when the file would not open,
// BatchSomeRejected when it has a fault or its structure is refused by the
// engine (named with the file and the key path or season); else
// BatchAllAnalysed, a thickness that the range does not bracket included
// (the report says why).
int damageFile(const DamageOptions& options, text::RecordWriter& output, text::ByteSink& diagnostics, bool progress);

}  // namespace lamso5::batch
