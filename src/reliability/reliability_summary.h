// What a simulation's samples say: per criterion and for the governing one,
// the distribution of damage and life and the reliability (the share of
// samples whose damage over the design period is at most 1), and the rank
// correlation of each random input with the governing life.
#pragma once

#include <string>
#include <vector>

#include "reliability/sample_statistics.h"
#include "reliability/sample_table.h"

namespace lamso5::reliability {

struct CriterionSummary {
  std::string name;  // "governing" for the largest damage of each sample
  Distribution damage;
  Distribution life;  // years
  Proportion reliability;
};

struct Sensitivity {
  std::string input;  // a random input's name: "E1", "h1", "traffic"
  double rankCorrelation = 0;  // with the governing life; nan when the life never changes
};

struct ReliabilitySummary {
  std::int64_t samples = 0;
  std::vector<CriterionSummary> criteria;
  CriterionSummary governing;
  std::vector<Sensitivity> sensitivities;
};

// The samples whose damage over the design period is at most 1.
std::int64_t lastingSamples(const std::vector<double>& damage);

// Needs at least one sample.
ReliabilitySummary summarize(const SampleTable& table);

}  // namespace lamso5::reliability
