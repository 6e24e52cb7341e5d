// The batch command's command line: its options, usage and help texts, exit
// statuses, and the parser that turns the words into a request. Pure: it
// reads no file and writes nothing.
//
//   lamso5 --analyze FILE... [--output OUT] [--format report|csv|json] [--jobs N]
//   lamso5 --help
//   lamso5 --version
#pragma once

#include <string>
#include <string_view>
#include <vector>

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

// What --help prints after the usage lines.
extern const std::string_view batchHelp;

// A command line asks for the batch command when a word starts with "--",
// which no DOS file name can; plain words alone are the interactive
// program's fallback file names.
bool isBatchCommandLine(const std::vector<std::string>& words);
BatchCommand parseBatchCommand(const std::vector<std::string>& words);

}  // namespace lamso5::batch
