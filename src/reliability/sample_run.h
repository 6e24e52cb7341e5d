// A run of samples: each sample computed from its index alone, so that the
// table is the same whatever order, threads or split the samples take.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "reliability/sample_table.h"

namespace lamso5::reliability {

struct SampleRange {
  std::uint64_t first = 0;
  std::uint64_t count = 0;
};

struct SampleRecord {
  std::vector<double> inputs;  // the random inputs' values
  SampleOutcome outcome;
};

using SampleFunction = std::function<SampleRecord(std::uint64_t index)>;

// Calls body(k) once for every k below count, in any order and on any
// threads; false when it stopped before the end (an interruption).
using ForEachSample = std::function<bool(std::size_t count, const std::function<void(std::size_t)>& body)>;

// Every k in order on the calling thread.
bool inOrder(std::size_t count, const std::function<void(std::size_t)>& body);

// The table of the range's samples; nullopt when forEach stopped early.
std::optional<SampleTable> runSamples(SampleRange range, std::vector<std::string> inputNames,
                                      std::vector<std::string> criterionNames, const SampleFunction& sample,
                                      const ForEachSample& forEach = inOrder);

}  // namespace lamso5::reliability
