// The convert command: a classic data file (every data set) to a problem
// file, or a problem file back to a classic data file where each of its
// problems fits the classic layout.
#pragma once

#include "batch/command_line.h"
#include "text/byte_sink.h"
#include "text/record_writer.h"

namespace lamso5::batch {

// Reads options.inputFile, told apart by its contents, and writes the other
// kind to output; messages to diagnostics, one line each. Writes nothing
// and returns BatchSomeRejected when a data set cannot be read or a problem
// does not fit, BatchFailed when the input would not open; else
// BatchAllAnalysed.
int convertFile(const ConvertOptions& options, text::RecordWriter& output, text::ByteSink& diagnostics);

}  // namespace lamso5::batch
