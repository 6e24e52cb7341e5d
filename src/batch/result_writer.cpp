// The batch command's writer: blocks of whole lines as records, the JSON
// commas once the next object is known.
#include "batch/result_writer.h"

#include <algorithm>

#include "batch/say.h"


namespace lamso5::batch {

ResultWriter::ResultWriter(textio::RecordWriter& output, const reports::OutputFormat& format,
                           textio::ByteSink& diagnostics, bool showProgress)
    : output_(output), format_(format), diagnostics_(diagnostics), progress_(diagnostics, showProgress) {}

void ResultWriter::begin() { writeLines(format_.opening); }

// The header gives the units of the blocks, known with the first job that
// has any.
void ResultWriter::writeHeader(const problem::Units& units) {
  if (format_.header == nullptr || headerWritten_) return;
  headerWritten_ = true;
  writeLines(format_.header(units));
}

bool ResultWriter::take(const Job& job) {
  if (!job.message.empty()) {
    progress_.clear();
    say(diagnostics_, job.message);
  }
  status_ = std::max(status_, job.status);
  outputUnits_ = job.outputUnits;
  if (!job.output.empty()) {
    writeHeader(job.outputUnits);
    add(job.output);
  }
  if (output_.failed()) return false;
  if (job.toAnalyse) progress_.update(++done_);
  return true;
}

int ResultWriter::finish() {
  writeHeader(outputUnits_);
  if (heldBlock_) writeLines(*heldBlock_ + std::string(format_.afterLast));
  writeLines(format_.closing);
  progress_.clear();
  return output_.failed() ? BatchFailed : status_;
}

// A block that a separator must follow when another comes is held until
// it is known which; the others go at once.
void ResultWriter::add(const std::string& block) {
  if (format_.separator.empty() && format_.afterLast.empty()) return writeLines(block);
  if (heldBlock_) writeLines(*heldBlock_ + std::string(format_.separator));
  heldBlock_ = block;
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
