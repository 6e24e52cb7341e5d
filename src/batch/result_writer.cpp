// The batch command's writer: blocks of whole lines as records, the JSON
// commas once the next object is known.
#include "batch/result_writer.h"

#include <algorithm>

#include "reports/results_formats.h"

namespace lamso5::batch {

ResultWriter::ResultWriter(textio::RecordWriter& output, BatchFormat format, textio::ByteSink& diagnostics,
                           bool showProgress)
    : output_(output), format_(format), diagnostics_(diagnostics), progress_(diagnostics, showProgress) {}

void ResultWriter::begin() {
  if (format_ == BatchFormat::Json) writeLines("[\r\n");
}

// The CSV header gives the units of the rows, known with the first item
// that has any.
void ResultWriter::writeCsvHeader(const problem::Units& units) {
  if (format_ != BatchFormat::Csv || headerWritten_) return;
  headerWritten_ = true;
  writeLines(reports::csvHeader(units));
}

bool ResultWriter::take(const Job& job) {
  if (!job.message.empty()) {
    progress_.clear();
    diagnostics_.writeBytes(job.message + "\n");
  }
  status_ = std::max(status_, job.status);
  outputUnits_ = job.outputUnits;
  if (!job.output.empty()) {
    writeCsvHeader(job.outputUnits);
    add(job.output);
  }
  if (output_.failed()) return false;
  if (job.toAnalyse) progress_.update(++done_);
  return true;
}

int ResultWriter::finish() {
  writeCsvHeader(outputUnits_);
  if (format_ == BatchFormat::Json) {
    if (!pendingObject_.empty()) writeLines(pendingObject_ + "\r\n");
    writeLines("]\r\n");
  }
  progress_.clear();
  return output_.failed() ? BatchFailed : status_;
}

void ResultWriter::add(const std::string& block) {
  if (format_ != BatchFormat::Json) return writeLines(block);
  // The comma after an object is known only when another one follows.
  if (!pendingObject_.empty()) writeLines(pendingObject_ + ",\r\n");
  pendingObject_ = block;
}

// The record writer ends a record with CR LF, so the block goes as one
// record without its own last line end: the bytes arrive exactly as
// formatted.
void ResultWriter::writeLines(std::string_view lines) {
  if (lines.empty() || output_.failed()) return;
  lines.remove_suffix(2);
  output_.write(lines);
}

}  // namespace lamso5::batch
