// A result's 27 quantities as one array [quantity, depth, point], the layout
// numpy is given, held in blocks that many results share.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <pybind11/numpy.h>

#include "results/analysis_results.h"
#include "results/input.h"

namespace lamso5::python {

// One result's values; the block stays alive while any result (or numpy
// array) taken from it does.
struct ResultValues {
  std::shared_ptr<const double[]> block;
  const double* data = nullptr;
  std::size_t depths = 0;
  std::size_t points = 0;
};

// Room for many results' values, handed out from blocks of a few MiB. A
// worker making thousands of results then asks the system for memory a few
// times instead of every few results: each such request changes the
// process's address space under a lock that every other thread's page
// faults wait on, and with many workers that lock, not the analysis, set the
// pace. One per thread; not shared.
class ValueBlocks {
 public:
  // Blocks of `blockValues` doubles (4 MiB: some two hundred results of ten
  // depths by ten points); 0: every result a block of its own size
  // (for a single result, which should not keep a large block alive).
  explicit ValueBlocks(std::size_t blockValues = std::size_t{1} << 19) : blockValues_(blockValues) {}

  // Room for `count` values: the next of the current block, or a block of
  // its own when larger than a block.
  std::pair<std::shared_ptr<double[]>, double*> room(std::size_t count);

 private:
  std::size_t blockValues_;
  std::shared_ptr<double[]> block_;
  std::size_t used_ = 0;
};

// The values moved out of the record (its depths keep z and layer, their
// values emptied); a depth with fewer values than points reads 0 beyond them.
ResultValues takeValues(results::AnalysisResults& results, ValueBlocks& blocks);

// The record whole again, for the conversions that work on all of it.
void putValuesBack(results::AnalysisResults& results, const ResultValues& values);

// An analysed problem and where it came from, as Python holds it: the
// record (its depths without values) and the values apart, as numpy reads
// them.
struct CoreResult {
  results::AnalysisResults results;
  ResultValues values;
  std::string file;
  int number = 1;
};

CoreResult coreResult(results::AnalysisResults analysed, const results::InputOrigin& origin, ValueBlocks& blocks);

// A read-only numpy view [quantity, depth, point] of the values.
pybind11::array_t<double> valuesArray(const ResultValues& values);

}  // namespace lamso5::python
