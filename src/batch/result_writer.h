// The writing end of the batch command: the output document (the CSV
// header, the JSON brackets) around the data sets' blocks, taken in input
// order, their messages on standard error and the progress line. Nothing
// is written until a data set has been analysed.
#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <string_view>

#include "batch/command_line.h"
#include "batch/progress_line.h"
#include "batch/job.h"
#include "problem/units.h"
#include "reports/output_formats.h"
#include "text/byte_sink.h"
#include "text/record_writer.h"

namespace lamso5::batch {

class ResultWriter {
 public:
  ResultWriter(text::RecordWriter& output, const reports::OutputFormat& format, text::ByteSink& diagnostics,
               bool showProgress);

  // The document's beginning: nothing yet, the opening comes with the
  // first block.
  void begin();
  // The next job in input order: its message, its output; false once a
  // write has failed, when nothing more should be given.
  bool take(const Job& job);
  // The document's end; the run's exit status so far.
  int finish();
  // Whether the header is out in these units, so that a block made in them
  // will go as it is and its results need not be kept to make it again.
  // Any thread may ask.
  bool headerIsIn(const problem::Units& units) const {
    return headerOut_.load(std::memory_order_acquire) && headerUnits_ == units;
  }

 private:
  void open(const Job& job);
  std::string remadeBlock(const Job& job) const;
  void add(std::string_view block);
  void writeLines(std::string_view lines);

  text::RecordWriter& output_;
  const reports::OutputFormat& format_;
  text::ByteSink& diagnostics_;
  ProgressLine progress_;
  std::optional<std::string> heldBlock_;
  bool opened_ = false;
  problem::Units headerUnits_ = problem::usUnits;  // of the first data set analysed
  std::atomic<bool> headerOut_{false};             // headerUnits_ set for good
  int status_ = BatchAllAnalysed;
  long done_ = 0;
};

}  // namespace lamso5::batch
