// The values of a run of consecutive samples: each sample's random inputs
// and, per criterion, its damage over the design period and its life. Runs
// of any split merge to the table of the whole run, value for value.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace lamso5::reliability {

struct SampleOutcome {
  std::vector<double> damage;  // per criterion: Miner's sum over the design period
  std::vector<double> life;    // per criterion, years
};

struct SampleTable {
  std::uint64_t firstIndex = 0;  // the index of the first sample
  std::vector<std::string> inputNames;
  std::vector<std::string> criterionNames;
  std::vector<std::vector<double>> inputs;  // [input][sample]
  std::vector<std::vector<double>> damage;  // [criterion][sample]
  std::vector<std::vector<double>> life;    // [criterion][sample]

  std::size_t size() const;
  // Per sample, the largest damage and the shortest life of the criteria.
  std::vector<double> governingDamage() const;
  std::vector<double> governingLife() const;

  bool operator==(const SampleTable&) const = default;
};

// An empty table of count samples from firstIndex, its columns named.
SampleTable emptyTable(std::uint64_t firstIndex, std::size_t count, std::vector<std::string> inputNames,
                       std::vector<std::string> criterionNames);
// Writes sample firstIndex + offset.
void setSample(SampleTable& table, std::size_t offset, const std::vector<double>& inputs, const SampleOutcome& outcome);

// The tables of consecutive runs of samples, in any order, as one table.
// Throws std::invalid_argument when their columns differ or the runs
// overlap or leave a gap.
SampleTable mergeTables(std::vector<SampleTable> parts);

}  // namespace lamso5::reliability
