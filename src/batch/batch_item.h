// One data set on its way through the batch command, from the reader by a
// worker to the writer, and the queue that carries it.
#pragma once

#include <optional>
#include <string>

#include "batch/command_line.h"
#include "batch/reorder_queue.h"
#include "model/problem_data.h"
#include "problem/problem_description.h"
#include "problem/units.h"

namespace lamso5::batch {

// A data set or a problem file's problem to analyse, or the report of something that could not be read
// (then there is nothing to analyse).
struct BatchItem {
  long sequence = 0;  // set by the queue
  int fileIndex = 0;
  int number = 0;  // from 1 within its file
  bool toAnalyse = false;
  ProblemDataSet dataSet;                      // from a data file
  std::optional<problem::ProblemDescription> problem;  // from a problem file
  // The units of the first data set or problem read, which every CSV row
  // is given in.
  problem::Units outputUnits = problem::usUnits;
  int status = BatchAllAnalysed;
  std::string output;   // complete lines
  std::string message;  // for diagnostics, without its line end
};

using BatchQueue = ReorderQueue<BatchItem>;

}  // namespace lamso5::batch
