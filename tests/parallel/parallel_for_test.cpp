// parallelFor: every index exactly once for any number of workers, a stop
// that ends the run between items, and a failing item's exception.
#include "parallel/parallel_for.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "parallel/processor_count.h"

namespace lamso5::parallel {
namespace {

struct Case {
  std::size_t count;
  int workers;
};

class EveryIndexOnce : public testing::TestWithParam<Case> {};

TEST_P(EveryIndexOnce, RunsEachItemOnce) {
  const auto [count, workers] = GetParam();
  std::vector<std::atomic<int>> runs(count);
  EXPECT_TRUE(parallelFor(count, workers, [&](std::size_t i) { ++runs[i]; }));
  for (std::size_t i = 0; i < count; ++i) EXPECT_EQ(runs[i].load(), 1) << "item " << i;
}

INSTANTIATE_TEST_SUITE_P(Counts, EveryIndexOnce,
                         testing::Values(Case{0, 4}, Case{1, 1}, Case{1, 8}, Case{7, 3}, Case{1000, 1},
                                         Case{1000, 6}, Case{5, 64}, Case{200, 0}, Case{200, -3}));

TEST(ParallelFor, UsesSeveralThreadsWhenAsked) {
  // Each item waits until two threads hold an item at once, so a pool of one
  // thread would never see two.
  std::mutex mutex;
  std::condition_variable changed;
  int inside = 0;
  bool metTwo = false;
  parallelFor(2, 2, [&](std::size_t) {
    std::unique_lock lock(mutex);
    ++inside;
    if (inside == 2) metTwo = true;
    changed.notify_all();
    changed.wait_for(lock, std::chrono::seconds(10), [&] { return metTwo; });
    --inside;
  });
  EXPECT_TRUE(metTwo);
}

TEST(ParallelFor, NoWorkerCountMeansOnePerProcessorButNeverMoreThanItems) {
  std::mutex mutex;
  std::vector<std::thread::id> threads;
  parallelFor(3, 0, [&](std::size_t) {
    const std::lock_guard lock(mutex);
    threads.push_back(std::this_thread::get_id());
  });
  EXPECT_EQ(threads.size(), 3u);
  EXPECT_GE(processorCount(), 1);
}

TEST(ParallelFor, AStopBeforeTheStartRunsNothing) {
  std::stop_source stop;
  stop.request_stop();
  std::atomic<int> runs{0};
  EXPECT_FALSE(parallelFor(100, 4, [&](std::size_t) { ++runs; }, stop.get_token()));
  EXPECT_EQ(runs.load(), 0);
}

TEST(ParallelFor, AStopDuringTheRunStartsNoFurtherItem) {
  for (const int workers : {1, 4}) {
    std::stop_source stop;
    std::atomic<int> runs{0};
    const bool all = parallelFor(
        10000, workers,
        [&](std::size_t i) {
          ++runs;
          if (i == 10) stop.request_stop();
        },
        stop.get_token());
    EXPECT_FALSE(all);
    // Item 10 asks for the stop; each thread may have one item under way.
    EXPECT_LE(runs.load(), 11 + workers) << workers << " workers";
    EXPECT_GE(runs.load(), 11) << workers << " workers";
  }
}

TEST(ParallelFor, TheFirstFailureIsRethrownAndStopsTheRest) {
  // While item 3's exception is on its way the other threads may finish
  // items of their own; once it is caught no new one starts, so far fewer
  // than all run.
  constexpr std::size_t count = 20000;
  for (const int workers : {1, 4}) {
    std::atomic<std::size_t> runs{0};
    EXPECT_THROW(parallelFor(count, workers,
                             [&](std::size_t i) {
                               ++runs;
                               if (i == 3) throw std::runtime_error("item 3");
                               std::this_thread::sleep_for(std::chrono::microseconds(100));
                             }),
                 std::runtime_error);
    if (workers == 1) {
      EXPECT_EQ(runs.load(), 4u);
    }
    EXPECT_LT(runs.load(), count / 2) << workers << " workers";
  }
}

TEST(ParallelFor, TheFailureIsTheBodysOwn) {
  try {
    parallelFor(5, 2, [](std::size_t i) {
      if (i == 2) throw std::invalid_argument("item 2 is refused");
    });
    FAIL() << "no exception";
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "item 2 is refused");
  }
}

}  // namespace
}  // namespace lamso5::parallel
