// The backcalc command: the structure file and the test file read and
// checked, every drop fitted (in parallel), the fits written as CSV or JSON.
#pragma once

#include "batch/command_line.h"
#include "text/byte_sink.h"
#include "text/record_writer.h"

namespace lamso5::batch {

// Writes the fits to output, the drops in the test file's order; messages
// to diagnostics, one line each. Writes nothing and returns BatchFailed when
// a file would not open, BatchSomeRejected when the structure or a drop
// cannot be fitted (the message names the file, line or field); else
// BatchAllAnalysed, whatever the fits' flags say.
// With `progress`, "N drops done, R per second" is kept on one line of
// diagnostics while the drops are fitted, and cleared at the end.
int backcalcFiles(const BackcalcOptions& options, text::RecordWriter& output, text::ByteSink& diagnostics,
                  bool progress = false);

}  // namespace lamso5::batch
