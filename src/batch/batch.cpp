// The batch command's driver: a reader thread streams data sets through a
// bounded reorder queue to the analysis workers, and the calling thread
// writes their results in input order as soon as each one's turn comes.
#include "batch/batch.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <memory>
#include <optional>
#include <thread>

#include "analysis/engine.h"
#include "batch/output_file.h"
#include "batch/reorder_queue.h"
#include "datafile/data_set_reader.h"
#include "reports/depth_report.h"
#include "reports/input_echo.h"
#include "reports/results_formats.h"
#include "textio/file_channel.h"

namespace lamso5::batch {
namespace {

int processorCount() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// ---------------------------------------------------------------------------
// The items

// One data set on its way through, or the report of something that could
// not be read (then there is nothing to analyse).
struct BatchItem {
  long sequence = 0;
  int fileIndex = 0;
  int number = 0;  // from 1 within its file
  bool toAnalyse = false;
  ProblemDataSet dataSet;
  int status = BatchAllAnalysed;
  std::string output;   // complete lines
  std::string message;  // for diagnostics, without its line end
};

using BatchQueue = ReorderQueue<BatchItem>;

// ---------------------------------------------------------------------------
// Reading

std::string describeDataSet(const std::string& file, int number, const ProblemDataSet& dataSet) {
  return "lamso5: " + file + ": data set " + std::to_string(number) + " \"" +
         reports::titleText(dataSet.runTitle) + "\": ";
}

// Why the reader stopped inside a data set; the rest of its file cannot be
// located after it.
std::string unreadableReason(const textio::FileChannel& channel, datafile::ReadOutcome outcome) {
  if (outcome == datafile::ReadOutcome::EndOfFile) return "the file ends inside the data set";
  const auto line = [](long number) { return " (line " + std::to_string(number) + ")"; };
  // A line that would not convert has been read; a failed read has not.
  const textio::ChannelStatus& status = channel.status();
  switch (status.condition()) {
    case textio::ChannelCondition::UnconvertibleLine:
      return "DATA UNSUCCESSFULLY READ" + line(channel.position()) + "; the rest of the file is skipped";
    case textio::ChannelCondition::OverlongLine:
      return "line " + std::to_string(channel.position() + 1) + " is longer than " +
             std::to_string(textio::MaxLineLength) + " characters; the rest of the file is skipped";
    default:
      return "FILE ERROR " + std::to_string(status.shownNumber()) + ", " + status.text() +
             line(channel.position() + 1) + "; the rest of the file is skipped";
  }
}

// Every data set of one file into the queue; false once it is stopping.
bool readFile(BatchQueue& queue, const std::string& file, int fileIndex) {
  textio::FileChannel channel("batchInput", textio::DeviceContext{});
  if (const int status = channel.openForReading(file); status != 0) {
    BatchItem item;
    item.fileIndex = fileIndex;
    item.status = BatchFailed;
    item.message = "lamso5: cannot open " + file + ": " + textio::errorText(status);
    return queue.admit(std::move(item));
  }
  for (int number = 1;; ++number) {
    BatchItem item;
    item.fileIndex = fileIndex;
    item.number = number;
    const datafile::ReadOutcome outcome = datafile::readDataSetQuietly(channel, item.dataSet);
    if (outcome == datafile::ReadOutcome::Read) {
      item.toAnalyse = true;
      if (!queue.admit(std::move(item))) return false;
      continue;
    }
    // Blank lines after the last data set hold nothing: they are the end.
    if (outcome == datafile::ReadOutcome::EndOfFile && item.dataSet == ProblemDataSet{}) return true;
    item.status = BatchSomeRejected;
    item.message = describeDataSet(file, number, item.dataSet) + unreadableReason(channel, outcome);
    return queue.admit(std::move(item));
  }
}

void readInputs(BatchQueue& queue, const std::vector<std::string>& files) {
  for (std::size_t f = 0; f < files.size(); ++f)
    if (!readFile(queue, files[f], static_cast<int>(f))) break;
  queue.finishInput();
}

// ---------------------------------------------------------------------------
// Analysing

class StringSink : public textio::ByteSink {
 public:
  explicit StringSink(std::string& text) : text_(text) {}
  bool writeBytes(std::string_view bytes) override {
    text_ += bytes;
    return true;
  }

 private:
  std::string& text_;
};

// The results file of the interactive analysis: the input echo, then the
// report of every depth.
void appendReport(std::string& out, const ProblemDataSet& dataSet, const analysis::AnalysisWorkArea& work) {
  StringSink sink(out);
  textio::RecordWriter records(sink, textio::Carriage::DiskFile);
  reports::writeInputEcho(records, dataSet, work);
  for (int depth = 0; depth < clampCount(work.depthCount, MaxDepths); ++depth)
    reports::writeDepthReport(records, work, depth);
  records.finish();
}

void analyseItem(BatchItem& item, const BatchOptions& options, analysis::AnalysisWorkArea& work) {
  const std::string& file = options.inputFiles[item.fileIndex];
  if (const int error = analysis::runEngine(item.dataSet, work); error != 0) {
    item.status = BatchSomeRejected;
    item.message = describeDataSet(file, item.number, item.dataSet) +
                   std::string(analysis::inputErrorMessage(error)) + "; skipped";
    return;
  }
  const reports::DataSetOrigin origin{file, item.number};
  switch (options.format) {
    case BatchFormat::Report: appendReport(item.output, item.dataSet, work); break;
    case BatchFormat::Csv: reports::appendCsvRows(item.output, origin, item.dataSet, work); break;
    case BatchFormat::Json: reports::appendJsonDataSet(item.output, origin, item.dataSet, work); break;
  }
}

void analyseItems(BatchQueue& queue, const BatchOptions& options) {
  // Allocated once per worker: it is large and every data set overwrites it.
  const auto work = std::make_unique<analysis::AnalysisWorkArea>();
  while (std::optional<BatchItem> item = queue.takeWork()) {
    analyseItem(*item, options, *work);
    queue.complete(std::move(*item));
  }
}

// ---------------------------------------------------------------------------
// Writing

// The output document: the CSV header or the JSON brackets around the
// blocks of the data sets. Every block given to the writer is whole lines.
class OutputDocument {
 public:
  OutputDocument(textio::RecordWriter& out, BatchFormat format) : out_(out), format_(format) {}

  void begin() {
    if (format_ == BatchFormat::Csv) writeLines(reports::csvHeader());
    if (format_ == BatchFormat::Json) writeLines("[\r\n");
  }
  void add(const std::string& block) {
    if (format_ != BatchFormat::Json) return writeLines(block);
    // The comma after an object is known only when another one follows.
    if (!pendingObject_.empty()) writeLines(pendingObject_ + ",\r\n");
    pendingObject_ = block;
  }
  void end() {
    if (format_ != BatchFormat::Json) return;
    if (!pendingObject_.empty()) writeLines(pendingObject_ + "\r\n");
    writeLines("]\r\n");
  }
  bool failed() const { return out_.failed(); }

 private:
  // The writer ends a record with CR LF, so the block goes as one record
  // without its own last line end: the bytes arrive exactly as formatted.
  void writeLines(std::string_view lines) {
    if (lines.empty()) return;
    lines.remove_suffix(2);
    out_.write(lines);
  }

  textio::RecordWriter& out_;
  BatchFormat format_;
  std::string pendingObject_;
};

void writeText(textio::ByteSink& sink, std::string_view text) { sink.writeBytes(text); }

// "N data sets done, R per second" on one line that is rewritten, at most
// a few times a second; nothing unless enabled.
class ProgressLine {
 public:
  ProgressLine(textio::ByteSink& sink, bool enabled) : sink_(sink), enabled_(enabled) {}

  void update(long done) {
    if (!enabled_) return;
    const Clock::time_point now = Clock::now();
    if (now - shown_ < std::chrono::milliseconds(200)) return;
    shown_ = now;
    const double seconds = std::chrono::duration<double>(now - start_).count();
    char line[96];
    std::snprintf(line, sizeof line, "\rlamso5: %ld data sets done, %.1f per second\x1b[K", done,
                  seconds > 0 ? done / seconds : 0.0);
    writeText(sink_, line);
    visible_ = true;
  }
  void clear() {
    if (visible_) writeText(sink_, "\r\x1b[K");
    visible_ = false;
  }

 private:
  using Clock = std::chrono::steady_clock;
  textio::ByteSink& sink_;
  bool enabled_;
  bool visible_ = false;
  Clock::time_point start_ = Clock::now();
  Clock::time_point shown_{};
};

// Takes the items in order until the last one or a failed write.
int writeResults(BatchQueue& queue, OutputDocument& document, textio::ByteSink& diagnostics,
                 bool showProgress) {
  ProgressLine progress(diagnostics, showProgress);
  int status = BatchAllAnalysed;
  long done = 0;
  document.begin();
  while (std::optional<BatchItem> item = queue.nextInOrder()) {
    if (!item->message.empty()) {
      progress.clear();
      writeText(diagnostics, item->message + "\n");
    }
    status = std::max(status, item->status);
    if (!item->output.empty()) document.add(item->output);
    if (document.failed()) break;
    if (item->toAnalyse) progress.update(++done);
  }
  document.end();
  progress.clear();
  queue.stop();
  return document.failed() ? BatchFailed : status;
}

// ---------------------------------------------------------------------------
// The process's streams and the output file

// Buffered writes to a file descriptor of the process (standard output or
// error); false once the system refused bytes.
class DescriptorSink : public textio::ByteSink {
 public:
  DescriptorSink(int fd, std::size_t bufferSize) : fd_(fd), bufferSize_(bufferSize) {}
  ~DescriptorSink() override { flush(); }

  bool writeBytes(std::string_view bytes) override {
    buffer_ += bytes;
    return buffer_.size() < bufferSize_ ? error_ == 0 : flush();
  }
  bool flush() {
    std::size_t done = 0;
    while (error_ == 0 && done < buffer_.size()) {
      const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
      if (n >= 0) {
        done += static_cast<std::size_t>(n);
      } else if (errno != EINTR) {
        error_ = errno;
      }
    }
    buffer_.clear();
    return error_ == 0;
  }
  int error() const { return error_; }

 private:
  int fd_;
  std::size_t bufferSize_;
  std::string buffer_;
  int error_ = 0;
};

int reportWriteFailure(textio::ByteSink& diagnostics, const std::string& name, int error) {
  writeText(diagnostics, "lamso5: cannot write " + name + ": " + textio::errorText(error) + "\n");
  return BatchFailed;
}

int analyzeIntoStandardOutput(const BatchOptions& options, DescriptorSink& diagnostics) {
  DescriptorSink standardOutput(STDOUT_FILENO, 1 << 16);
  textio::RecordWriter records(standardOutput, textio::Carriage::DiskFile);
  int status = analyzeFiles(options, records, diagnostics, ::isatty(STDERR_FILENO) == 1);
  if (!standardOutput.flush() || records.failed())
    status = reportWriteFailure(diagnostics, "standard output", standardOutput.error() ? standardOutput.error() : EIO);
  return status;
}

int analyzeIntoFile(const BatchOptions& options, DescriptorSink& diagnostics) {
  OutputFile file(options.outputFile);
  if (const int error = file.open(); error != 0) return reportWriteFailure(diagnostics, options.outputFile, error);
  int status = analyzeFiles(options, file.records(), diagnostics, ::isatty(STDERR_FILENO) == 1);
  if (const int error = file.commit(); error != 0) status = reportWriteFailure(diagnostics, options.outputFile, error);
  return status;
}

}  // namespace

int analyzeFiles(const BatchOptions& options, textio::RecordWriter& output, textio::ByteSink& diagnostics,
                 bool showProgress) {
  const int jobs = options.jobs > 0 ? options.jobs : processorCount();
  // Enough items in flight to keep every worker busy while the writer waits
  // for the oldest one; bounded, however large the input.
  BatchQueue queue(4L * jobs + 4);
  std::thread reader([&] { readInputs(queue, options.inputFiles); });
  std::vector<std::thread> workers;
  for (int i = 0; i < jobs; ++i) workers.emplace_back([&] { analyseItems(queue, options); });
  OutputDocument document(output, options.format);
  const int status = writeResults(queue, document, diagnostics, showProgress);
  reader.join();
  for (std::thread& worker : workers) worker.join();
  return status;
}

int runBatchCommand(const std::vector<std::string>& words) {
  DescriptorSink diagnostics(STDERR_FILENO, 0);
  const BatchCommand command = parseBatchCommand(words);
  switch (command.request) {
    case BatchRequest::Help: {
      DescriptorSink standardOutput(STDOUT_FILENO, 0);
      const std::string text = std::string(batchUsage) + "\n       lamso5 --help | --version\n\n" + std::string(batchHelp);
      return standardOutput.writeBytes(text) ? BatchAllAnalysed : BatchFailed;
    }
    case BatchRequest::Version: {
      DescriptorSink standardOutput(STDOUT_FILENO, 0);
      return standardOutput.writeBytes("lamso5 " LAMSO5_VERSION "\n") ? BatchAllAnalysed : BatchFailed;
    }
    case BatchRequest::Invalid:
      writeText(diagnostics, "lamso5: " + command.error + "\n" + std::string(batchUsage) + "\n");
      return BatchFailed;
    case BatchRequest::Analyze: break;
  }
  if (command.options.outputFile.empty()) return analyzeIntoStandardOutput(command.options, diagnostics);
  return analyzeIntoFile(command.options, diagnostics);
}

}  // namespace lamso5::batch
