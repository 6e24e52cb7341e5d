// The batch analysis proper: each worker reads its next data set, analyses
// it and, when its turn in input order comes, writes it and the ones done
// after it; the calling thread waits for the workers.
#pragma once

#include "batch/command_line.h"
#include "text/byte_sink.h"
#include "text/record_writer.h"

namespace lamso5::batch {

// Analyses every data set of every input file in input order with
// options.jobs workers. The output is written to output as complete disk
// records; the reasons for unreadable or rejected data sets and files that
// would not open go to diagnostics, one line each. With showProgress a
// line of data sets done and their rate is kept up to date on diagnostics.
// Returns the exit status; stops early, with BatchFailed, once a write to
// output fails. Workers that cannot be started are reported on diagnostics
// and the run goes on with the others, or in the calling thread alone. An
// exception in any thread (memory running out) stops the run and is raised
// again here once every thread has ended.
int analyzeFiles(const BatchOptions& options, text::RecordWriter& output, text::ByteSink& diagnostics,
                 bool showProgress);

}  // namespace lamso5::batch
