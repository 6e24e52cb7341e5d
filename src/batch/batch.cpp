// The batch command: a reader thread streams data sets through a bounded
// pipeline to the analysis workers, and the calling thread writes their
// results in input order as soon as each one's turn comes.
#include "batch/batch.h"

#include <pthread.h>
#include <sched.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <thread>

#include "analysis/engine.h"
#include "datafile/data_set_reader.h"
#include "reports/depth_report.h"
#include "reports/input_echo.h"
#include "reports/results_formats.h"
#include "textio/file_channel.h"

namespace lamso5::batch {
namespace {

constexpr std::string_view helpText =
    "Analyses every data set of the data files without the keyboard.\n"
    "\n"
    "  --analyze FILE...  the data files, each holding one or more data sets\n"
    "  --output OUT       write to OUT (complete or not at all) instead of standard output\n"
    "  --format FORMAT    report: the results file of the interactive analysis (default)\n"
    "                     csv: one row per data set, depth and position\n"
    "                     json: one object per data set with its completed input\n"
    "  --jobs N           analyse N data sets at a time (default: one per processor)\n"
    "  --help, --version\n"
    "\n"
    "Exit status: 0 every data set analysed, 1 some were unreadable or rejected by\n"
    "the input check (see standard error), 2 a file would not open, the output\n"
    "could not be written, or the arguments are wrong.\n"
    "Without options lamso5 is the interactive program.\n";

constexpr int maxJobs = 1024;

// ---------------------------------------------------------------------------
// Command line

bool isOption(std::string_view word) { return word.size() >= 2 && word.substr(0, 2) == "--"; }

std::optional<BatchFormat> formatNamed(std::string_view name) {
  if (name == "report") return BatchFormat::Report;
  if (name == "csv") return BatchFormat::Csv;
  if (name == "json") return BatchFormat::Json;
  return std::nullopt;
}

std::optional<int> jobCount(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > maxJobs)
    return std::nullopt;
  return value;
}

// Walks the words; options take their value as the next word or after "=".
class CommandParser {
 public:
  explicit CommandParser(const std::vector<std::string>& words) : words_(words) {}

  BatchCommand parse() {
    BatchCommand command{BatchRequest::Analyze, {}, {}};
    for (at_ = 0; at_ < words_.size(); ++at_) {
      const std::string& word = words_[at_];
      if (!isOption(word)) return invalid("unexpected argument \"" + word + "\"");
      const std::size_t equals = word.find('=');
      const std::string name = word.substr(0, equals);
      inlineValue_ = equals == std::string::npos ? std::nullopt : std::optional(word.substr(equals + 1));
      if (name == "--help" || name == "--version") {
        if (inlineValue_) return invalid(name + " takes no value");
        return {name == "--help" ? BatchRequest::Help : BatchRequest::Version, {}, {}};
      }
      if (!seen_.insert(name).second) return invalid(name + " given twice");
      if (const std::string error = takeOption(name, command.options); !error.empty()) return invalid(error);
    }
    if (seen_.count("--analyze") == 0) return invalid("--analyze FILE... is required");
    return command;
  }

 private:
  static BatchCommand invalid(std::string error) { return {BatchRequest::Invalid, {}, std::move(error)}; }

  // One option and its value into options; what is wrong with it, or empty.
  std::string takeOption(const std::string& name, BatchOptions& options) {
    if (name == "--analyze") {
      if (inlineValue_) options.inputFiles.push_back(*inlineValue_);
      while (at_ + 1 < words_.size() && !isOption(words_[at_ + 1])) options.inputFiles.push_back(words_[++at_]);
      return options.inputFiles.empty() ? "--analyze needs at least one file" : "";
    }
    if (name != "--output" && name != "--format" && name != "--jobs") return "unknown option \"" + name + "\"";
    const std::optional<std::string> value = takeValue();
    if (name == "--output") {
      if (!value || value->empty()) return "--output needs one file name";
      options.outputFile = *value;
    } else if (name == "--format") {
      const std::optional<BatchFormat> format = value ? formatNamed(*value) : std::nullopt;
      if (!format) return "--format needs one of report, csv, json";
      options.format = *format;
    } else {
      const std::optional<int> jobs = value ? jobCount(*value) : std::nullopt;
      if (!jobs) return "--jobs needs one whole number from 1 to " + std::to_string(maxJobs);
      options.jobs = *jobs;
    }
    return "";
  }

  std::optional<std::string> takeValue() {
    if (inlineValue_) return inlineValue_;
    if (at_ + 1 < words_.size() && !isOption(words_[at_ + 1])) return words_[++at_];
    return std::nullopt;
  }

  const std::vector<std::string>& words_;
  std::size_t at_ = 0;
  std::optional<std::string> inlineValue_;
  std::set<std::string> seen_;
};

int processorCount() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

// ---------------------------------------------------------------------------
// The pipeline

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

// A bounded reorder buffer: at most `capacity` items between the reader
// and the writer, handed out to the writer strictly in sequence.
class Pipeline {
 public:
  explicit Pipeline(long capacity) : capacity_(capacity) {}

  // Reader: false once the pipeline is stopping.
  bool admit(BatchItem item) {
    std::unique_lock lock(mutex_);
    space_.wait(lock, [&] { return stopping_ || admitted_ - written_ < capacity_; });
    if (stopping_) return false;
    item.sequence = admitted_++;
    if (item.toAnalyse) {
      work_.push_back(std::move(item));
      workReady_.notify_one();
    } else {
      done_.emplace(item.sequence, std::move(item));
      doneReady_.notify_one();
    }
    return true;
  }

  void finishInput() {
    std::lock_guard lock(mutex_);
    inputFinished_ = true;
    workReady_.notify_all();
    doneReady_.notify_all();
  }

  // Worker: the next data set to analyse, or nothing when there will be none.
  std::optional<BatchItem> takeWork() {
    std::unique_lock lock(mutex_);
    workReady_.wait(lock, [&] { return stopping_ || inputFinished_ || !work_.empty(); });
    if (stopping_ || work_.empty()) return std::nullopt;
    BatchItem item = std::move(work_.front());
    work_.pop_front();
    return item;
  }

  void complete(BatchItem item) {
    std::lock_guard lock(mutex_);
    const long sequence = item.sequence;
    done_.emplace(sequence, std::move(item));
    if (sequence == written_) doneReady_.notify_one();
  }

  // Writer: the next item in input order, or nothing after the last.
  std::optional<BatchItem> nextInOrder() {
    std::unique_lock lock(mutex_);
    doneReady_.wait(lock, [&] {
      return stopping_ || done_.count(written_) > 0 || (inputFinished_ && written_ == admitted_);
    });
    const auto found = done_.find(written_);
    if (stopping_ || found == done_.end()) return std::nullopt;
    BatchItem item = std::move(found->second);
    done_.erase(found);
    ++written_;
    space_.notify_one();
    return item;
  }

  void stop() {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    space_.notify_all();
    workReady_.notify_all();
    doneReady_.notify_all();
  }

 private:
  const long capacity_;
  std::mutex mutex_;
  std::condition_variable space_;
  std::condition_variable workReady_;
  std::condition_variable doneReady_;
  std::deque<BatchItem> work_;
  std::map<long, BatchItem> done_;
  long admitted_ = 0;
  long written_ = 0;
  bool inputFinished_ = false;
  bool stopping_ = false;
};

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
  if (channel.errorStatus() == datafile::ConversionErrorStatus)
    return "DATA UNSUCCESSFULLY READ" + line(channel.position()) + "; the rest of the file is skipped";
  return "FILE ERROR " + std::to_string(channel.errorStatus()) + ", " + textio::errorText(channel.errorStatus()) +
         line(channel.position() + 1) + "; the rest of the file is skipped";
}

// Every data set of one file into the pipeline; false once it is stopping.
bool readFile(Pipeline& pipeline, const std::string& file, int fileIndex) {
  textio::FileChannel channel("batchInput", textio::DeviceContext{});
  if (const int status = channel.openForReading(file); status != 0) {
    BatchItem item;
    item.fileIndex = fileIndex;
    item.status = BatchFailed;
    item.message = "lamso5: cannot open " + file + ": " + textio::errorText(status);
    return pipeline.admit(std::move(item));
  }
  for (int number = 1;; ++number) {
    BatchItem item;
    item.fileIndex = fileIndex;
    item.number = number;
    const datafile::ReadOutcome outcome = datafile::readDataSetQuietly(channel, item.dataSet);
    if (outcome == datafile::ReadOutcome::Read) {
      item.toAnalyse = true;
      if (!pipeline.admit(std::move(item))) return false;
      continue;
    }
    // Blank lines after the last data set hold nothing: they are the end.
    if (outcome == datafile::ReadOutcome::EndOfFile && item.dataSet == ProblemDataSet{}) return true;
    item.status = BatchSomeRejected;
    item.message = describeDataSet(file, number, item.dataSet) + unreadableReason(channel, outcome);
    return pipeline.admit(std::move(item));
  }
}

void readInputs(Pipeline& pipeline, const std::vector<std::string>& files) {
  for (std::size_t f = 0; f < files.size(); ++f)
    if (!readFile(pipeline, files[f], static_cast<int>(f))) break;
  pipeline.finishInput();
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

void analyseItems(Pipeline& pipeline, const BatchOptions& options) {
  // Allocated once per worker: it is large and every data set overwrites it.
  const auto work = std::make_unique<analysis::AnalysisWorkArea>();
  while (std::optional<BatchItem> item = pipeline.takeWork()) {
    analyseItem(*item, options, *work);
    pipeline.complete(std::move(*item));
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
int writeResults(Pipeline& pipeline, OutputDocument& document, textio::ByteSink& diagnostics,
                 bool showProgress) {
  ProgressLine progress(diagnostics, showProgress);
  int status = BatchAllAnalysed;
  long done = 0;
  document.begin();
  while (std::optional<BatchItem> item = pipeline.nextInOrder()) {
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
  pipeline.stop();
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

// While it lives, SIGINT, SIGTERM and SIGHUP are blocked in the calling
// thread and in the threads it starts; a watcher thread takes them,
// removes the temporary output file and ends the process by the signal.
class TemporaryFileGuard {
 public:
  explicit TemporaryFileGuard(std::string path) : path_(std::move(path)) {
    sigemptyset(&signals_);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals_, s);
    pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
    watcher_ = std::thread([this] { watch(); });
  }
  ~TemporaryFileGuard() {
    finished_ = true;
    pthread_kill(watcher_.native_handle(), SIGTERM);
    watcher_.join();
    // A signal that came meanwhile is still pending and acts now.
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  TemporaryFileGuard(const TemporaryFileGuard&) = delete;
  TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;

 private:
  void watch() {
    int received = 0;
    while (sigwait(&signals_, &received) != 0) {
    }
    if (finished_) return;
    ::unlink(path_.c_str());
    ::signal(received, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, received);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(received);
    ::_exit(128 + received);
  }

  std::string path_;
  sigset_t signals_;
  sigset_t previous_;
  std::atomic<bool> finished_{false};
  std::thread watcher_;
};

// A name the channel takes as a path, never as a DOS device or a name to
// match in another letter case.
std::string pathForChannel(const std::string& path) {
  return path.find('/') == std::string::npos ? "./" + path : path;
}

// The mode a newly created file gets: read and write for all, less the
// process's umask.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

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
  const std::string& target = options.outputFile;
  std::string temporary = target + ".XXXXXX";
  // mkstemp creates a name no one else has, beside the target so that the
  // rename stays within one file system.
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return reportWriteFailure(diagnostics, target, errno);
  ::close(fd);
  const mode_t mode = newFileMode();
  TemporaryFileGuard guard(temporary);
  textio::FileChannel channel("batchOutput", textio::DeviceContext{});
  if (const int error = channel.openForWriting(pathForChannel(temporary)); error != 0) {
    ::unlink(temporary.c_str());
    return reportWriteFailure(diagnostics, target, error);
  }
  int status = analyzeFiles(options, channel.records(), diagnostics, ::isatty(STDERR_FILENO) == 1);
  const bool written = channel.writesSucceeded();
  const int closeError = channel.close();
  int error = !written ? (closeError != 0 ? closeError : EIO) : closeError;
  if (error == 0 && ::chmod(temporary.c_str(), mode) != 0) error = errno;
  if (error == 0 && ::rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary.c_str());
    status = reportWriteFailure(diagnostics, target, error);
  }
  return status;
}

}  // namespace

bool isBatchCommandLine(const std::vector<std::string>& words) {
  return std::any_of(words.begin(), words.end(), [](const std::string& w) { return isOption(w); });
}

BatchCommand parseBatchCommand(const std::vector<std::string>& words) { return CommandParser(words).parse(); }

int analyzeFiles(const BatchOptions& options, textio::RecordWriter& output, textio::ByteSink& diagnostics,
                 bool showProgress) {
  const int jobs = options.jobs > 0 ? options.jobs : processorCount();
  // Enough items in flight to keep every worker busy while the writer waits
  // for the oldest one; bounded, however large the input.
  Pipeline pipeline(4L * jobs + 4);
  std::thread reader([&] { readInputs(pipeline, options.inputFiles); });
  std::vector<std::thread> workers;
  for (int i = 0; i < jobs; ++i) workers.emplace_back([&] { analyseItems(pipeline, options); });
  OutputDocument document(output, options.format);
  const int status = writeResults(pipeline, document, diagnostics, showProgress);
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
      const std::string text = std::string(batchUsage) + "\n       lamso5 --help | --version\n\n" + std::string(helpText);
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
