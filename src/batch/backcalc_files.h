// The backcalc command: the structure file and the test file read and
// checked, every drop fitted (in parallel), the fits written as CSV or JSON.
#pragma once

#include "batch/command_line.h"
#include "textio/byte_sink.h"
#include "textio/record_writer.h"

namespace lamso5::batch {

// Writes the fits to output, the drops in the test file's order; messages
// to diagnostics, one line each. Writes nothing and returns BatchFailed when
// a file would not open, BatchSomeRejected when the structure or a drop
// cannot be fitted (the message names the file, line or field); else
// BatchAllAnalysed, whatever the fits' flags say.
int backcalcFiles(const BackcalcOptions& options, textio::RecordWriter& output, textio::ByteSink& diagnostics);

}  // namespace lamso5::batch
