// The batch analysis: the reader, a pool of workers that analyse the jobs,
// and the writer in input order, with the progress line.
#include "batch/analyze_files.h"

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

// The lock on the input, held by one worker at a time for the few
// microseconds a data set takes to read: a worker that finds it taken tries
// again for a while before it sleeps, as being put to sleep and woken costs
// both workers more than the wait.
class InputLock {
 public:
  void lock() {
    for (int attempt = 0; attempt < spins; ++attempt) {
      if (mutex_.try_lock()) return;
#if defined(__x86_64__) || defined(__i386__)
      __builtin_ia32_pause();
#endif
    }
    mutex_.lock();
  }
  void unlock() { mutex_.unlock(); }

 private:
  static constexpr int spins = 200;  // some microseconds
  std::mutex mutex_;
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

// The workers, as many of those wanted as the system will start, each with
// its own work area (large, and overwritten by every data set). Each reads
// its next job (one worker at a time), analyses it and, when it is the next
// in input order, writes it and whatever follows it done: no thread waits
// for another to hand it work. Everyone waits at a gate until it is known
// who goes on: nothing is read when no worker starts, and workers beyond
// those kept go home at once.
class Crew {
 public:
  Crew(JobQueue& queue, JobSource& source, ResultWriter& writer, BlockBuffers& buffers, const BatchOptions& options,
       RunFailure& failure)
      : queue_(queue), source_(source), writer_(writer), buffers_(buffers), options_(options), failure_(failure) {}
  ~Crew() {
    // Also on the way out of an exception: nobody may be left waiting.
    openGate(0);
    queue_.stop();
    join();
  }
  Crew(const Crew&) = delete;
  Crew& operator=(const Crew&) = delete;

  // Starts up to wanted workers; returns how many started, with error the
  // system's reason for the first that did not.
  int startWorkers(int wanted, int& error) {
    areas_.reserve(static_cast<std::size_t>(wanted));
    threads_.reserve(static_cast<std::size_t>(wanted));
    for (int i = 0; i < wanted; ++i) {
      WorkAreas* area = allocateArea();
      error = area == nullptr ? ENOMEM : start([this, i, area] {
        if (i < waitAtGate()) work(*area);
      });
      if (error != 0) return i;
    }
    return wanted;
  }
  // Lets the first `workers` workers go on and sends the others home,
  // their stacks and work areas given back.
  void openGate(int workers) {
    {
      std::lock_guard lock(gateMutex_);
      if (!kept_) kept_ = workers;
      gateOpened_.notify_all();
    }
    for (std::size_t t = static_cast<std::size_t>(*kept_); t < threads_.size(); ++t) {
      if (threads_[t].joinable()) threads_[t].join();
      areas_[t].reset();
    }
  }
  void join() {
    for (std::thread& thread : threads_)
      if (thread.joinable()) thread.join();
  }

 private:
  WorkAreas* allocateArea() {
    try {
      areas_.push_back(std::make_unique<WorkAreas>());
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
  void work(WorkAreas& area) {
    guarded(queue_, failure_, [&] {
      queue_.enter();
      while (std::optional<Job> job = nextJob()) {
        if (job->toAnalyse && !analyse(*job, area)) return;
        if (queue_.complete(std::move(*job))) writeInOrder();
      }
    });
  }
  // A job given back by another worker first, else the next one read;
  // nothing once the input is done or the run stops.
  std::optional<Job> nextJob() {
    for (;;) {
      if (std::optional<Job> job = queue_.takeGivenBack()) return job;
      {
        std::lock_guard lock(inputLock_);
        const JobQueue::Next next = queue_.waitForRoom();
        if (next == JobQueue::Next::Stop) return std::nullopt;
        if (next == JobQueue::Next::TakeGivenBack) continue;
        if (std::optional<Job> job = source_.next()) {
          queue_.admit(*job);
          return job;
        }
      }
      return queue_.leave();
    }
  }
  // False when memory ran out and the job went to the workers that remain:
  // this one stops, unless it is the last.
  bool analyse(Job& job, WorkAreas& area) {
    try {
      job.output = buffers_.take();
      job.keepResults = !writer_.headerIsIn(job.outputUnits);
      analyseJob(job, options_, area);
      return true;
    } catch (const std::bad_alloc&) {
      job.output.clear();
      job.message.clear();
      job.status = BatchAllAnalysed;
      if (!queue_.retire(job)) throw;
      return false;
    }
  }
  // This worker's turn at the output: the jobs done in input order.
  void writeInOrder() {
    while (std::optional<Job> job = queue_.nextToWrite()) {
      if (!writer_.take(*job)) {
        queue_.stop();
        return;
      }
      buffers_.giveBack(std::move(job->output));
    }
  }

  JobQueue& queue_;
  JobSource& source_;
  ResultWriter& writer_;
  BlockBuffers& buffers_;
  const BatchOptions& options_;
  RunFailure& failure_;
  InputLock inputLock_;
  std::vector<std::unique_ptr<WorkAreas>> areas_;
  std::vector<std::thread> threads_;
  std::mutex gateMutex_;
  std::condition_variable gateOpened_;
  std::optional<int> kept_;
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
  const auto area = std::make_unique<WorkAreas>();
  writer.begin();
  JobSource source(options.inputFiles);
  while (std::optional<Job> job = source.next()) {
    if (job->toAnalyse) {
      job->keepResults = !writer.headerIsIn(job->outputUnits);
      analyseJob(*job, options, *area);
    }
    if (!writer.take(*job)) break;
  }
  return writer.finish();
}

}  // namespace

int analyzeFiles(const BatchOptions& options, text::RecordWriter& output, text::ByteSink& diagnostics,
                 bool showProgress) {
  const int jobs = options.jobs > 0 ? options.jobs : parallel::processorCount();
  ResultWriter writer(output, *options.format, diagnostics, showProgress);
  // Enough items in flight to keep every worker busy while the oldest one
  // is still being analysed; bounded, however large the input.
  JobQueue queue(4L * jobs + 4);
  BlockBuffers buffers(static_cast<std::size_t>(5L * jobs + 4));
  RunFailure failure;
  JobSource source(options.inputFiles);
  Crew crew(queue, source, writer, buffers, options, failure);
  int error = 0;
  const int started = crew.startWorkers(jobs, error);
  const int kept = workersToKeep(jobs, started);
  // Before the workers go on and allocate.
  const std::string pools = shareMemoryPools(kept);
  // The workers write from the moment the gate opens, messages included.
  if (kept < jobs) say(diagnostics, workersNotStarted(jobs, error, kept));
  if (!pools.empty()) say(diagnostics, pools);
  if (kept > 0) writer.begin();
  crew.openGate(kept);
  if (kept == 0) {
    crew.join();
    return analyseInOneThread(options, writer);
  }
  crew.join();
  failure.raiseIfAny();
  return writer.finish();
}

}  // namespace lamso5::batch
