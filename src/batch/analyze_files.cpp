// The batch analysis: reading, analysing with a pool of workers, writing
// in input order, with the progress line.
#include "batch/analyze_files.h"

#include <sched.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <mutex>
#include <exception>
#include <system_error>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "analysis/engine.h"
#include "batch/command_line.h"
#include "batch/result_writer.h"
#include "batch/batch_item.h"
#include "datafile/data_set_reader.h"
#include "reports/depth_report.h"
#include "reports/input_echo.h"
#include "reports/results_formats.h"
#include "textio/file_channel.h"
#include "textio/string_sink.h"

namespace lamso5::batch {
namespace {

int processorCount() {
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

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

// The name as the channel takes a plain path, with a "/": never a DOS
// device ("nul.dat"), a drive prefix ("a:b.dat") or a name to match in
// another letter case.
std::string plainPath(const std::string& file) { return file.find('/') == std::string::npos ? "./" + file : file; }

// Where the reader hands each item; false once the run is stopping.
using ItemTaker = std::function<bool(BatchItem)>;

// Every data set of one file to take; false once the run is stopping.
bool readFile(const ItemTaker& take, const std::string& file, int fileIndex) {
  textio::FileChannel channel("batchInput", textio::DeviceContext{});
  if (const int status = channel.openForReading(plainPath(file)); status != 0) {
    BatchItem item;
    item.fileIndex = fileIndex;
    item.status = BatchFailed;
    item.message = "lamso5: cannot open " + file + ": " + textio::errorText(status);
    return take(std::move(item));
  }
  for (int number = 1;; ++number) {
    BatchItem item;
    item.fileIndex = fileIndex;
    item.number = number;
    const datafile::ReadOutcome outcome = datafile::readDataSetQuietly(channel, item.dataSet);
    if (outcome == datafile::ReadOutcome::Read) {
      item.toAnalyse = true;
      if (!take(std::move(item))) return false;
      continue;
    }
    // Blank lines after the last data set hold nothing: they are the end.
    if (outcome == datafile::ReadOutcome::EndOfFile && item.dataSet == ProblemDataSet{}) return true;
    item.status = BatchSomeRejected;
    item.message = describeDataSet(file, number, item.dataSet) + unreadableReason(channel, outcome);
    return take(std::move(item));
  }
}

void readInputs(const ItemTaker& take, const std::vector<std::string>& files) {
  for (std::size_t f = 0; f < files.size(); ++f)
    if (!readFile(take, files[f], static_cast<int>(f))) break;
}

// ---------------------------------------------------------------------------
// Analysing

// The results file of the interactive analysis: the input echo, then the
// report of every depth.
void appendReport(std::string& out, const ProblemDataSet& dataSet, const analysis::AnalysisWorkArea& work) {
  textio::StringSink sink(out);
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

// ---------------------------------------------------------------------------
// Threads

// The first exception that ended a thread's work; the calling thread
// raises it again once every thread is done.
class RunFailure {
 public:
  void note(std::exception_ptr failure) {
    std::lock_guard lock(mutex_);
    if (!failure_) failure_ = std::move(failure);
  }
  void raiseIfAny() {
    std::lock_guard lock(mutex_);
    if (failure_) std::rethrow_exception(failure_);
  }

 private:
  std::mutex mutex_;
  std::exception_ptr failure_;
};

// Runs body; an exception (memory running out) stops the whole run instead
// of ending the process from a thread, which would leave the output half
// made.
template <typename Body>
void guarded(BatchQueue& queue, RunFailure& failure, Body body) {
  try {
    body();
  } catch (...) {
    failure.note(std::current_exception());
    queue.stop();
  }
}

// The reader and the workers, as many of those wanted as the system will
// start, each worker with its own work area (large, and overwritten by
// every data set).
class Crew {
 public:
  Crew(BatchQueue& queue, const BatchOptions& options, RunFailure& failure)
      : queue_(queue), options_(options), failure_(failure) {}
  ~Crew() { join(); }
  Crew(const Crew&) = delete;
  Crew& operator=(const Crew&) = delete;

  // Starts up to wanted workers; returns how many started, with error the
  // system's reason for the first that did not.
  int startWorkers(int wanted, int& error) {
    areas_.reserve(static_cast<std::size_t>(wanted));
    threads_.reserve(static_cast<std::size_t>(wanted) + 1);
    for (int i = 0; i < wanted; ++i) {
      analysis::AnalysisWorkArea* area = allocateArea();
      error = area == nullptr ? ENOMEM : start([this, area] { work(*area); });
      if (error != 0) return i;
    }
    return wanted;
  }
  // 0, or the reason the reader did not start.
  int startReader() {
    return start([this] {
      guarded(queue_, failure_, [&] { readInputs([this](BatchItem item) { return queue_.admit(std::move(item)); },
                                                 options_.inputFiles); });
      queue_.finishInput();
    });
  }
  void join() {
    for (std::thread& thread : threads_)
      if (thread.joinable()) thread.join();
  }

 private:
  analysis::AnalysisWorkArea* allocateArea() {
    try {
      areas_.push_back(std::make_unique<analysis::AnalysisWorkArea>());
      return areas_.back().get();
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
  template <typename Body>
  int start(Body body) {
    try {
      threads_.emplace_back(std::move(body));
      return 0;
    } catch (const std::system_error& error) {
      return error.code().value();
    }
  }
  void work(analysis::AnalysisWorkArea& area) {
    guarded(queue_, failure_, [&] {
      while (std::optional<BatchItem> item = queue_.takeWork()) {
        analyseItem(*item, options_, area);
        queue_.complete(std::move(*item));
      }
    });
  }

  BatchQueue& queue_;
  const BatchOptions& options_;
  RunFailure& failure_;
  std::vector<std::unique_ptr<analysis::AnalysisWorkArea>> areas_;
  std::vector<std::thread> threads_;
};

std::string workersNotStarted(int wanted, int error, int started) {
  return "lamso5: cannot start " + std::to_string(wanted) + (wanted == 1 ? " worker: " : " workers: ") +
         textio::errorText(error) +
         (started > 0 ? "; analysing with " + std::to_string(started) : "; analysing in one thread");
}

// Everything in the calling thread: read, analyse and write each item in
// turn.
int analyseInOneThread(const BatchOptions& options, ResultWriter& writer) {
  const auto area = std::make_unique<analysis::AnalysisWorkArea>();
  writer.begin();
  readInputs(
      [&](BatchItem item) {
        if (item.toAnalyse) analyseItem(item, options, *area);
        return writer.take(item);
      },
      options.inputFiles);
  return writer.finish();
}

}  // namespace

int analyzeFiles(const BatchOptions& options, textio::RecordWriter& output, textio::ByteSink& diagnostics,
                 bool showProgress) {
  const int jobs = options.jobs > 0 ? options.jobs : processorCount();
  ResultWriter writer(output, options.format, diagnostics, showProgress);
  // Enough items in flight to keep every worker busy while the writer waits
  // for the oldest one; bounded, however large the input.
  BatchQueue queue(4L * jobs + 4);
  RunFailure failure;
  Crew crew(queue, options, failure);
  int error = 0;
  int started = crew.startWorkers(jobs, error);
  if (started > 0) {
    if (const int readerError = crew.startReader(); readerError != 0) {
      error = readerError;
      started = 0;
    }
  }
  if (started < jobs) diagnostics.writeBytes(workersNotStarted(jobs, error, started) + "\n");
  if (started == 0) {
    queue.stop();
    crew.join();
    return analyseInOneThread(options, writer);
  }
  writer.begin();
  while (std::optional<BatchItem> item = queue.nextInOrder())
    if (!writer.take(*item)) break;
  queue.stop();
  crew.join();
  failure.raiseIfAny();
  return writer.finish();
}

}  // namespace lamso5::batch
