// The batch command when memory runs out: one allocation made to fail at a
// time, at points spread over a whole run. Every run either completes with
// the whole output (a worker that could not start is only reported) or ends
// with "out of memory" and exit status 2, leaving no output and nothing
// beside it; none ends the process.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <new>

#include "batch/batch.h"
#include "batch/batch_fixture.h"

namespace {

// Counts down the allocations of this test program; the one that reaches
// zero fails. Negative: none fails.
std::atomic<long> allocationsLeft{-1};

}  // namespace

// GCC takes the free in these replacements for a mismatch with the new
// they replace; they are the pair that allocates here.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wpragmas"
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
  if (allocationsLeft.load() >= 0 && allocationsLeft.fetch_sub(1) == 0) throw std::bad_alloc();
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
// The nothrow form too (std::stable_sort's buffer comes from it), so that
// every block these deletes free was taken from malloc.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return ::operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
#pragma GCC diagnostic pop

namespace lamso5::batch {
namespace {

struct CommandRun {
  int status = -1;
  std::string diagnostics;
};

// The whole command, as parsed, with its standard error into a file; one
// allocation fails, the given count from now (negative: none).
CommandRun runWithFailure(const std::vector<std::string>& words, long failingAllocation) {
  const Command command = parseCommandLine(words);
  const int saved = ::dup(STDERR_FILENO);
  const int capture = ::open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  ::dup2(capture, STDERR_FILENO);
  ::close(capture);
  allocationsLeft = failingAllocation;
  CommandRun run;
  run.status = runCommand(command);
  allocationsLeft = -1;
  ::dup2(saved, STDERR_FILENO);
  ::close(saved);
  run.diagnostics = readFile("stderr.txt");
  std::filesystem::remove("stderr.txt");
  return run;
}

std::vector<std::string> names() {
  std::vector<std::string> found;
  for (const auto& entry : std::filesystem::directory_iterator(".")) found.push_back(entry.path().filename());
  std::sort(found.begin(), found.end());
  return found;
}

class AllocationFaults : public BatchTest {};

TEST_F(AllocationFaults, EveryRunEndsWholeOrCleanly) {
  std::vector<ProblemDataSet> sets;
  for (int i = 0; i < 6; ++i) sets.push_back(acceptedDataSet("SET " + std::to_string(i)));
  writeDataFile("in.dat", sets);
  const std::vector<std::string> words = {"--analyze", "in.dat", "--format", "csv", "--jobs", "3", "--output", "out.csv"};

  constexpr long plenty = 1L << 40;
  const CommandRun clean = runWithFailure(words, plenty);
  ASSERT_EQ(clean.status, BatchAllAnalysed) << clean.diagnostics;
  const long allocations = plenty - allocationsLeft.load() - 1;
  ASSERT_GT(allocations, 50);
  const std::string expected = readFile("out.csv");
  std::filesystem::remove("out.csv");

  int failedRuns = 0;
  for (long failing = 0; failing < allocations; failing += std::max(1L, allocations / 80)) {
    SCOPED_TRACE(failing);
    const CommandRun run = runWithFailure(words, failing);
    if (run.status == BatchFailed) {
      ++failedRuns;
      EXPECT_EQ(run.diagnostics, "lamso5: out of memory\n");
      EXPECT_EQ(names(), std::vector<std::string>{"in.dat"});
    } else {
      EXPECT_EQ(run.status, BatchAllAnalysed);
      EXPECT_TRUE(run.diagnostics.empty() || run.diagnostics.rfind("lamso5: cannot start 3 workers: ", 0) == 0)
          << run.diagnostics;
      EXPECT_TRUE(readFile("out.csv") == expected);
      std::filesystem::remove("out.csv");
    }
  }
  EXPECT_GT(failedRuns, 0) << "some failures must have reached the run";
}

}  // namespace
}  // namespace lamso5::batch
