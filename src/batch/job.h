// One input on its way through the batch command, from the reader by a
// worker to the writer, and the queue that carries it.
#pragma once

#include <optional>
#include <string>

#include "batch/command_line.h"
#include "batch/reorder_queue.h"
#include "problem/units.h"
#include "results/analysis_results.h"
#include "results/input.h"

namespace lamso5::batch {

// An input to analyse, or the report of something that could not be read
// (then there is nothing to analyse).
struct Job {
  long sequence = 0;  // set by the queue
  int fileIndex = 0;
  bool toAnalyse = false;
  std::optional<results::Input> input;  // dropped once analysed
  // The units of the first data set or problem read, which every CSV row
  // is given in.
  problem::Units outputUnits = problem::usUnits;
  int status = BatchAllAnalysed;
  std::string output;   // complete lines
  // A format with a header (CSV): the results in their own units and where
  // they came from, kept until written, so that the block can be made again
  // in the units of the first data set actually analysed when those are not
  // outputUnits (the first one read may not have been analysed).
  struct KeptResults {
    results::AnalysisResults results;
    std::string file;
    int number = 0;
  };
  std::optional<KeptResults> kept;
  // False once the header is known to be in outputUnits: then nothing
  // needs to be kept.
  bool keepResults = true;
  std::string message;  // for diagnostics, without its line end
};

using JobQueue = ReorderQueue<Job>;

}  // namespace lamso5::batch
