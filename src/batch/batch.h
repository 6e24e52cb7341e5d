// The batch command's driver: every data set of the named data files
// analysed without the keyboard, written as the results file, as CSV or as
// JSON (the options: command_line.h).
#pragma once

#include <string>
#include <vector>

#include "batch/command_line.h"
#include "textio/byte_sink.h"
#include "textio/record_writer.h"

namespace lamso5::batch {

// Analyses every data set of every input file in input order with
// options.jobs workers. The output is written to output as complete disk
// records; the reasons for unreadable or rejected data sets and files that
// would not open go to diagnostics, one line each. With showProgress a
// line of data sets done and their rate is kept up to date on diagnostics.
// Returns the exit status; stops early, with BatchFailed, once a write to
// output fails.
int analyzeFiles(const BatchOptions& options, textio::RecordWriter& output, textio::ByteSink& diagnostics,
                 bool showProgress);

// The whole command on the process's standard output and error: help,
// version, usage errors, and the analysis into standard output or, with
// --output, into a temporary file beside OUT that is renamed to OUT when
// complete (and removed on failure or on SIGINT, SIGTERM or SIGHUP).
int runBatchCommand(const std::vector<std::string>& words);

}  // namespace lamso5::batch
