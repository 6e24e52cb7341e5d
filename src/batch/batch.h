// The batch command: every data set of the named data files analysed
// without the keyboard, written as the results file, as CSV or as JSON.
//
//   lamso5 --analyze FILE... [--output OUT] [--format report|csv|json] [--jobs N]
//   lamso5 --help
//   lamso5 --version
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "textio/byte_sink.h"
#include "textio/record_writer.h"

namespace lamso5::batch {

enum class BatchFormat { Report, Csv, Json };

struct BatchOptions {
  std::vector<std::string> inputFiles;
  std::string outputFile;  // empty: standard output
  BatchFormat format = BatchFormat::Report;
  int jobs = 0;            // workers; 0: one per processor
};

enum class BatchRequest { Analyze, Help, Version, Invalid };

struct BatchCommand {
  BatchRequest request = BatchRequest::Invalid;
  BatchOptions options;
  std::string error;  // what is wrong with an Invalid command line
};

// Exit statuses of the batch command.
inline constexpr int BatchAllAnalysed = 0;
inline constexpr int BatchSomeRejected = 1;  // a data set was unreadable or rejected
inline constexpr int BatchFailed = 2;        // a file would not open, the output failed, bad arguments

inline constexpr std::string_view batchUsage =
    "usage: lamso5 --analyze FILE... [--output OUT] [--format report|csv|json] [--jobs N]";

// A command line asks for the batch command when a word starts with "--",
// which no DOS file name can; plain words alone are the interactive
// program's fallback file names.
bool isBatchCommandLine(const std::vector<std::string>& words);
BatchCommand parseBatchCommand(const std::vector<std::string>& words);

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
