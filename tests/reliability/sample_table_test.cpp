// Sample tables: runs of any split merge, in any order, to the whole run's
// table value for value; runs that overlap, leave a gap or come from
// another simulation are refused; the governing columns.
#include "reliability/sample_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <stdexcept>
#include <thread>

#include "reliability/sample_run.h"
#include "reliability/sample_stream.h"

namespace lamso5::reliability {
namespace {

// Checks that a sample table depends on its range of indices and not on how the range was worked
// through. Each record is computed from its index alone, so tables built in pieces, backwards or
// on several threads can be compared for exact equality. runOf builds these tables through
// runSamples, whose last argument decides the order of evaluation, and mergeTables joins them. The
// remaining tests cover a stopped run, parts that cannot be joined, and the worst criterion of
// each sample.
SampleRecord noisySample(std::uint64_t index) {
  const SampleStream stream(21, index);
  const double z = stream.normal({DrawKind::Modulus, 0, 0});
  const double damage = std::exp(0.5 * z);
  return {{z}, {{damage, 0.5 * damage}, {20 / damage, 40 / damage}}};
}

SampleTable runOf(std::uint64_t first, std::uint64_t count, const ForEachSample& forEach = inOrder) {
  // Dereferencing needs a run that finished, so forEach must return true here; a stopped run
  // yields an empty optional.
  return *runSamples({first, count}, {"E1"}, {"fatigue", "rutting"}, noisySample, forEach);
}

TEST(SampleTable, ASplitRunMergesToTheWholeRunInAnyOrder) {
  const SampleTable whole = runOf(100, 50);
  // Sorted by first index the parts hold 100 to 106, 107 to 129 and 130 to 149: 7 + 23 + 20 = 50
  // samples without a gap.
  EXPECT_EQ(mergeTables({runOf(130, 20), runOf(100, 7), runOf(107, 23)}), whole);
  EXPECT_EQ(mergeTables({runOf(100, 50)}), whole);
}

TEST(SampleTable, AnyOrderOfEvaluationAndAnyThreadsGiveTheSameTable) {
  const ForEachSample backwards = [](std::size_t count, const std::function<void(std::size_t)>& body) {
    // The test comes before the decrement, so the unsigned k runs from count - 1 down to 0 without
    // wrapping into the body.
    for (std::size_t k = count; k-- > 0;) body(k);
    return true;
  };
  const ForEachSample fourThreads = [](std::size_t count, const std::function<void(std::size_t)>& body) {
    std::vector<std::thread> threads;
    for (std::size_t t = 0; t < 4; ++t)
      threads.emplace_back([&, t] {
        // Thread t takes t, t + 4, t + 8 and so on, so no index is visited twice; with 101 samples
        // thread 0 takes 26 and the others 25.
        for (std::size_t k = t; k < count; k += 4) body(k);
      });
    // The threads hold references to count and body, so they must be joined before this function
    // returns.
    for (auto& thread : threads) thread.join();
    return true;
  };
  const SampleTable whole = runOf(0, 101);
  EXPECT_EQ(runOf(0, 101, backwards), whole);
  EXPECT_EQ(runOf(0, 101, fourThreads), whole);
}

TEST(SampleTable, AStoppedRunGivesNoTable) {
  const ForEachSample stopsHalfway = [](std::size_t count, const std::function<void(std::size_t)>& body) {
    for (std::size_t k = 0; k < count / 2; ++k) body(k);
    // The false return, after 5 of the 10 samples, is what tells runSamples that the run is
    // incomplete.
    return false;
  };
  EXPECT_FALSE(runSamples({0, 10}, {}, {"fatigue"}, noisySample, stopsHalfway).has_value());
}

TEST(SampleTable, RunsThatDoNotJoinOrDifferAreRefused) {
  const auto refused = [](std::vector<SampleTable> parts, const std::string& words) {
    try {
      mergeTables(std::move(parts));
      ADD_FAILURE() << "merged";
    } catch (const std::invalid_argument& e) {
      EXPECT_NE(std::string(e.what()).find(words), std::string::npos) << e.what();
    }
  };
  refused({runOf(0, 10), runOf(11, 5)}, "samples from 10 expected, the next table starts at 11");  // a gap
  refused({runOf(0, 10), runOf(9, 5)}, "samples from 10 expected, the next table starts at 9");    // an overlap
  SampleTable other = runOf(10, 5);
  // The ranges 0 to 9 and 10 to 14 join exactly, so only the changed name can cause the refusal.
  other.criterionNames[1] = "cracking";
  refused({runOf(0, 10), other}, "different simulations");
  refused({}, "no sample tables");
}

TEST(SampleTable, TheGoverningCriterionHasTheLargestDamageAndTheShortestLife) {
  SampleTable table = emptyTable(0, 2, {}, {"a", "b", "c"});
  setSample(table, 0, {}, {{0.5, 2.0, 1.0}, {40, 10, 20}});
  setSample(table, 1, {}, {{3.0, 0.1, 0.2}, {6.7, 200, 100}});
  // The largest damage is picked sample by sample: the second criterion governs sample 0 with 2.0,
  // the first governs sample 1 with 3.0.
  EXPECT_EQ(table.governingDamage(), (std::vector<double>{2.0, 3.0}));
  EXPECT_EQ(table.governingLife(), (std::vector<double>{10, 6.7}));
}

}  // namespace
}  // namespace lamso5::reliability
