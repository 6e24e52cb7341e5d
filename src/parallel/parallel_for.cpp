// The worker pool of parallelFor: an atomic counter hands out the indices,
// so each item runs once and no queue is needed.
#include "parallel/parallel_for.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "parallel/processor_count.h"

namespace lamso5::parallel {
namespace {

// What the threads of one parallelFor share.
class Pool {
 public:
  Pool(std::size_t count, const std::function<void(std::size_t)>& body, std::stop_token stop)
      : count_(count), body_(body), stop_(std::move(stop)) {}

  void work() {
    while (!stop_.stop_requested() && !failed_.load()) {
      const std::size_t i = next_++;
      if (i >= count_) return;
      try {
        body_(i);
        ++done_;
      } catch (...) {
        const std::lock_guard lock(failureMutex_);
        if (!failure_) failure_ = std::current_exception();
        failed_ = true;
      }
    }
  }

  bool finish() const {
    if (failure_) std::rethrow_exception(failure_);
    return done_.load() == count_;
  }

 private:
  const std::size_t count_;
  const std::function<void(std::size_t)>& body_;
  const std::stop_token stop_;
  std::atomic<std::size_t> next_{0};
  std::atomic<std::size_t> done_{0};
  std::atomic<bool> failed_{false};
  std::mutex failureMutex_;
  std::exception_ptr failure_;
};

}  // namespace

bool parallelFor(std::size_t count, int workers, const std::function<void(std::size_t)>& body,
                 std::stop_token stop) {
  Pool pool(count, body, std::move(stop));
  const std::size_t wanted = static_cast<std::size_t>(workers > 0 ? workers : processorCount());
  const std::size_t threads = std::min(wanted, count);
  std::vector<std::thread> helpers;
  for (std::size_t t = 1; t < threads; ++t) {
    try {
      helpers.emplace_back([&pool] { pool.work(); });
    } catch (const std::system_error&) {
      break;  // the system will not start more: the items go to those already running
    }
  }
  pool.work();
  for (std::thread& thread : helpers) thread.join();
  return pool.finish();
}

}  // namespace lamso5::parallel
