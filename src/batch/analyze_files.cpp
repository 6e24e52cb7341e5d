// The batch analysis: the reader, a pool of workers that analyse the jobs,
// and the writer in input order, with the progress line.
#include "batch/analyze_files.h"

#include <atomic>
#include <cerrno>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

#include "batch/block_buffers.h"
#include "batch/command_line.h"
#include "batch/input_reader.h"
#include "batch/job.h"
#include "batch/job_analysis.h"
#include "batch/memory_pools.h"
#include "batch/result_writer.h"
#include "batch/say.h"
#include "classic/work_area.h"
#include "files/channel_status.h"
#include "parallel/processor_count.h"

namespace lamso5::batch {
namespace {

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
void guarded(JobQueue& queue, RunFailure& failure, Body body) {
  try {
    body();
  } catch (...) {
    failure.note(std::current_exception());
    queue.stop();
  }
}

// The reader and the workers, as many of those wanted as the system will
// start, each worker with its own work area (large, and overwritten by
// every data set). Everyone waits at a gate until it is known who goes on:
// nothing is read when no worker starts, and workers beyond those kept go
// home at once.
class Crew {
 public:
  Crew(JobQueue& queue, BlockBuffers& buffers, const BatchOptions& options, RunFailure& failure)
      : queue_(queue), buffers_(buffers), options_(options), failure_(failure) {}
  ~Crew() {
    // Also on the way out of an exception: nobody may be left waiting.
    openGate(0);
    queue_.stop();
    join();
  }
  Crew(const Crew&) = delete;
  Crew& operator=(const Crew&) = delete;

  // 0, or the reason the reader did not start.
  int startReader() {
    return start([this] {
      if (waitAtGate() == 0) return;
      guarded(queue_, failure_, [&] { readInputs([this](Job job) { return queue_.admit(std::move(job)); },
                                                 options_.inputFiles); });
      queue_.finishInput();
    });
  }
  // Starts up to wanted workers; returns how many started, with error the
  // system's reason for the first that did not.
  int startWorkers(int wanted, int& error) {
    areas_.reserve(static_cast<std::size_t>(wanted));
    threads_.reserve(static_cast<std::size_t>(wanted) + 1);
    for (int i = 0; i < wanted; ++i) {
      classic::AnalysisWorkArea* area = allocateArea();
      error = area == nullptr ? ENOMEM : start([this, i, area] {
        if (i < waitAtGate()) work(*area);
      });
      if (error != 0) return i;
    }
    return wanted;
  }
  // Lets the reader and the first `workers` workers go on (none: the reader
  // goes home too) and sends the others home, their stacks and work areas
  // given back.
  void openGate(int workers) {
    {
      std::lock_guard lock(gateMutex_);
      if (!kept_) {
        kept_ = workers;
        working_ = workers;
      }
      gateOpened_.notify_all();
    }
    for (std::size_t t = 1 + static_cast<std::size_t>(*kept_); t < threads_.size(); ++t) {
      if (threads_[t].joinable()) threads_[t].join();
      areas_[t - 1].reset();
    }
  }
  void join() {
    for (std::thread& thread : threads_)
      if (thread.joinable()) thread.join();
  }

 private:
  classic::AnalysisWorkArea* allocateArea() {
    try {
      areas_.push_back(std::make_unique<classic::AnalysisWorkArea>());
      return areas_.back().get();
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
  // How many workers go on.
  int waitAtGate() {
    std::unique_lock lock(gateMutex_);
    gateOpened_.wait(lock, [&] { return kept_.has_value(); });
    return *kept_;
  }
  template <typename Body>
  int start(Body body) {
    try {
      threads_.emplace_back(std::move(body));
      return 0;
    } catch (const std::system_error& error) {
      return error.code().value();
    } catch (const std::bad_alloc&) {
      return ENOMEM;
    }
  }
  void work(classic::AnalysisWorkArea& area) {
    guarded(queue_, failure_, [&] {
      while (std::optional<Job> job = queue_.takeWork()) {
        try {
          if (job->toAnalyse) job->output = buffers_.take();
          analyseJob(*job, options_, area);
        } catch (const std::bad_alloc&) {
          // Memory ran out: the job goes to the workers that remain and
          // this one stops, unless it is the last.
          if (!retire()) throw;
          job->output.clear();
          job->message.clear();
          job->status = BatchAllAnalysed;
          queue_.giveBack(std::move(*job));
          return;
        }
        queue_.complete(std::move(*job));
      }
    });
  }
  // Whether one of the working workers may stop: not the last one.
  bool retire() {
    int working = working_.load();
    while (working > 1 && !working_.compare_exchange_weak(working, working - 1)) {
    }
    return working > 1;
  }

  JobQueue& queue_;
  BlockBuffers& buffers_;
  const BatchOptions& options_;
  RunFailure& failure_;
  std::vector<std::unique_ptr<classic::AnalysisWorkArea>> areas_;
  std::vector<std::thread> threads_;  // the reader first, then the workers
  std::mutex gateMutex_;
  std::condition_variable gateOpened_;
  std::optional<int> kept_;
  std::atomic<int> working_{0};
};

// How many of the started workers to keep. The system refused one more
// thread, so memory is close to its limit: half of them go home, so that
// the analysis itself has room.
int workersToKeep(int wanted, int started) { return started == wanted ? started : started / 2; }

std::string workersNotStarted(int wanted, int error, int started) {
  return "lamso5: cannot start " + std::to_string(wanted) + (wanted == 1 ? " worker: " : " workers: ") +
         files::errorText(error) +
         (started > 0 ? "; analysing with " + std::to_string(started) : "; analysing in one thread");
}

// Everything in the calling thread: read, analyse and write each job in
// turn.
int analyseInOneThread(const BatchOptions& options, ResultWriter& writer) {
  const auto area = std::make_unique<classic::AnalysisWorkArea>();
  writer.begin();
  readInputs(
      [&](Job job) {
        if (job.toAnalyse) analyseJob(job, options, *area);
        return writer.take(job);
      },
      options.inputFiles);
  return writer.finish();
}

}  // namespace

int analyzeFiles(const BatchOptions& options, text::RecordWriter& output, text::ByteSink& diagnostics,
                 bool showProgress) {
  const int jobs = options.jobs > 0 ? options.jobs : parallel::processorCount();
  ResultWriter writer(output, *options.format, diagnostics, showProgress);
  // Enough items in flight to keep every worker busy while the writer waits
  // for the oldest one; bounded, however large the input.
  JobQueue queue(4L * jobs + 4);
  BlockBuffers buffers(static_cast<std::size_t>(5L * jobs + 4));
  RunFailure failure;
  Crew crew(queue, buffers, options, failure);
  int error = crew.startReader();
  const int started = error == 0 ? crew.startWorkers(jobs, error) : 0;
  const int kept = workersToKeep(jobs, started);
  // Before the workers go on and allocate.
  const std::string pools = shareMemoryPools(kept);
  crew.openGate(kept);
  if (kept < jobs) say(diagnostics, workersNotStarted(jobs, error, kept));
  if (!pools.empty()) say(diagnostics, pools);
  if (kept == 0) {
    crew.join();
    return analyseInOneThread(options, writer);
  }
  writer.begin();
  while (std::optional<Job> job = queue.nextInOrder()) {
    if (!writer.take(*job)) break;
    buffers.giveBack(std::move(job->output));
  }
  queue.stop();
  crew.join();
  failure.raiseIfAny();
  return writer.finish();
}

}  // namespace lamso5::batch
