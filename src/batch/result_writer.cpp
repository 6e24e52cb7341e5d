// The batch command's writer: the document's frame once a data set has been
// analysed, the blocks (made again in the header's units where needed), the
// JSON commas once the next object is known.
#include "batch/result_writer.h"

#include <algorithm>

#include "batch/say.h"


namespace lamso5::batch {

ResultWriter::ResultWriter(text::RecordWriter& output, const reports::OutputFormat& format,
                           text::ByteSink& diagnostics, bool showProgress)
    : output_(output), format_(format), diagnostics_(diagnostics), progress_(diagnostics, showProgress) {}

void ResultWriter::begin() {}

bool ResultWriter::take(const Job& job) {
  if (!job.message.empty()) {
    progress_.clear();
    say(diagnostics_, job.message);
  }
  status_ = std::max(status_, job.status);
  if (!job.output.empty()) {
    if (!opened_) open(job);
    if (job.kept && job.outputUnits != headerUnits_) add(remadeBlock(job));
    else add(job.output);
  }
  if (output_.failed()) return false;
  if (job.toAnalyse) progress_.update(++done_);
  return true;
}

int ResultWriter::finish() {
  if (opened_) {
    if (heldBlock_) writeLines(*heldBlock_ + std::string(format_.afterLast));
    writeLines(format_.closing);
  }
  progress_.clear();
  return output_.failed() ? BatchFailed : status_;
}

// The opening and the header, in the units of the first data set analysed.
void ResultWriter::open(const Job& job) {
  opened_ = true;
  headerUnits_ = job.kept ? job.kept->results.units : job.outputUnits;
  headerOut_.store(true, std::memory_order_release);
  writeLines(format_.opening);
  if (format_.header != nullptr) writeLines(format_.header(headerUnits_));
}

// The job's block made again in the header's units, the worker's having
// been others.
std::string ResultWriter::remadeBlock(const Job& job) const {
  results::AnalysisResults results = job.kept->results;
  std::string block;
  format_.block(block, {job.kept->file, job.kept->number}, results, headerUnits_);
  return block;
}

// A block that a separator must follow when another comes is held until
// it is known which; the others go at once, without a copy.
void ResultWriter::add(std::string_view block) {
  if (format_.separator.empty() && format_.afterLast.empty()) return writeLines(block);
  if (heldBlock_) writeLines(*heldBlock_ + std::string(format_.separator));
  heldBlock_.emplace(block);
}

// Records (the report) go as one record without their own last line end,
// as the record writer ends a record with CR LF, so the bytes arrive
// exactly as formatted; lines ended by LF go as they are.
void ResultWriter::writeLines(std::string_view lines) {
  if (lines.empty() || output_.failed()) return;
  if (format_.lineEnds == reports::LineEnds::LineFeeds) return output_.writeBytes(lines);
  lines.remove_suffix(2);
  output_.write(lines);
}

}  // namespace lamso5::batch
