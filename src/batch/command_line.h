// The command line: the interactive program with its options, and the
// non-interactive commands (analyze, convert, backcalc, damage, help), each with its options,
// parsed into one request. Pure: it reads no file and writes nothing.
//
//   lamso5 [--engine classic|converged] [--tolerance T] [NAME...]
//   lamso5 analyze FILE... [--output OUT] [--format report|csv|json] [--jobs N]
//                          [--engine classic|converged] [--tolerance T]
//   lamso5 convert IN OUT
//   lamso5 backcalc STRUCTURE TESTS [--output OUT] [--format csv|json] [--jobs N]
//                   [--drops all|last|mean] [--normalize-load F]
//   lamso5 damage DESIGN [--output OUT] [--format report|csv|json] [--jobs N]
//   lamso5 help [COMMAND] | --help | --version
//
// `--analyze FILE...` anywhere stands for `analyze FILE...`. "-" as an input
// is standard input, "--output -" standard output.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "reports/output_formats.h"
#include "results/analysis_results.h"
#include "results/analyze_problem.h"
#include "survey/drop_choice.h"

namespace lamso5::batch {

// The formats of the backcalc and damage commands; analyze writes the
// formats of reports::outputFormats().
enum class BatchFormat { Report, Csv, Json };

// "report", "csv", "json".
std::string_view formatName(BatchFormat format);

// How the problems are analysed, in the interactive program and in batch.
struct EngineOptions {
  std::optional<results::Engine> engine;  // not given: classic for data files, the file's or converged for problem files
  double tolerance = results::defaultTolerance;
};

struct BatchOptions {
  std::vector<std::string> inputFiles;  // "-": standard input, at most once
  std::string outputFile;  // empty: standard output
  const reports::OutputFormat* format = &reports::defaultOutputFormat();
  int jobs = 0;            // workers; 0: one per processor
  EngineOptions engine;
  bool strict = false;     // implausible values refuse a problem instead of a warning
};

struct ConvertOptions {
  std::string inputFile;   // "-": standard input
  std::string outputFile;  // empty ("-" on the command line): standard output
};

struct BackcalcOptions {
  std::string structureFile;  // a problem file read as a structure for backcalculation
  std::string testsFile;      // the drops: F25, PDDX or the drops CSV
  std::string outputFile;     // empty: standard output
  BatchFormat format = BatchFormat::Csv;  // Csv or Json
  int jobs = 0;               // drops fitted at a time; 0: one per processor
  survey::DropChoice drops = survey::DropChoice::All;
  std::optional<double> normalizeLoad;  // the target force, in the structure's force unit
  bool strict = false;        // implausible values are faults instead of warnings
};

struct DamageOptions {
  std::string designFile;  // a design file (lamso5-design/1)
  std::string outputFile;  // empty: standard output
  BatchFormat format = BatchFormat::Report;
  int jobs = 0;  // seasons and reliability samples at a time; 0: one per processor
  std::string samplesFile;  // the reliability samples' CSV, a row each; empty: none
};

enum class CommandKind { Interactive, Analyze, Convert, Backcalc, Damage, Help, Version, Invalid };

struct Command {
  CommandKind kind = CommandKind::Invalid;
  std::vector<std::string> fallbackNames;  // Interactive: the plain words, the fallback file names
  EngineOptions engine;                    // Interactive
  BatchOptions analyze;                    // Analyze
  ConvertOptions convert;                  // Convert
  BackcalcOptions backcalc;                // Backcalc
  DamageOptions damage;                    // Damage
  std::string text;  // Help: the text to show; Invalid: what is wrong, naming the option
  std::string usage;  // Invalid: the usage lines of the command concerned
};

// Exit statuses of the commands.
inline constexpr int BatchAllAnalysed = 0;
inline constexpr int BatchSomeRejected = 1;  // a data set or problem was unreadable, rejected or would not fit
inline constexpr int BatchFailed = 2;        // a file would not open, the output failed, bad arguments

Command parseCommandLine(const std::vector<std::string>& words);

}  // namespace lamso5::batch
