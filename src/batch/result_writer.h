// The writing end of the batch command: the output document (the CSV
// header, the JSON brackets) around the data sets' blocks, taken in input
// order, their messages on standard error and the progress line.
#pragma once

#include <string>

#include "batch/command_line.h"
#include "batch/progress_line.h"
#include "batch/job.h"
#include "problem/units.h"
#include "textio/byte_sink.h"
#include "textio/record_writer.h"

namespace lamso5::batch {

class ResultWriter {
 public:
  ResultWriter(textio::RecordWriter& output, BatchFormat format, textio::ByteSink& diagnostics, bool showProgress);

  // The document's beginning.
  void begin();
  // The next job in input order: its message, its output; false once a
  // write has failed, when nothing more should be given.
  bool take(const Job& job);
  // The document's end; the run's exit status so far.
  int finish();

 private:
  void writeCsvHeader(const problem::Units& units);
  void add(const std::string& block);
  void writeLines(std::string_view lines);

  textio::RecordWriter& output_;
  BatchFormat format_;
  textio::ByteSink& diagnostics_;
  ProgressLine progress_;
  std::string pendingObject_;
  bool headerWritten_ = false;
  problem::Units outputUnits_ = problem::usUnits;
  int status_ = BatchAllAnalysed;
  long done_ = 0;
};

}  // namespace lamso5::batch
