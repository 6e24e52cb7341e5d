// The statistics of a simulation's samples: a distribution's mean,
// coefficient of variation and percentiles, a proportion with its exact
// (Clopper-Pearson) confidence interval, and Spearman's rank correlation.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace lamso5::reliability {

inline constexpr std::array<double, 5> reportedPercentiles = {5, 15, 50, 85, 95};

struct Distribution {
  double mean = 0;
  double cv = 0;  // standard deviation (n - 1) over the mean; nan for one value or a zero mean
  std::array<double, reportedPercentiles.size()> percentiles{};  // at reportedPercentiles
};

// Percentiles interpolate linearly between the sorted values (value k of n
// at 100 k / (n - 1) %). An infinite value (a life that damage never ends)
// makes the mean infinite and the coefficient of variation nan. Needs at
// least one value.
Distribution describe(std::span<const double> values);

// The value at the percentile (0-100) of the sorted values, as describe().
double percentileOfSorted(std::span<const double> sorted, double percentile);

struct Proportion {
  std::int64_t successes = 0;
  std::int64_t trials = 0;
  double estimate = 0;  // successes / trials
  double low = 0;       // the confidence interval's ends
  double high = 0;
};

// The share of successes with its two-sided Clopper-Pearson interval (the
// beta quantiles, exact: it covers the true share with at least the
// confidence for every true share).
Proportion proportion(std::int64_t successes, std::int64_t trials, double confidence = 0.95);

// Spearman's rank correlation (ties take their mean rank); nan when either
// series is constant.
double rankCorrelation(std::span<const double> x, std::span<const double> y);

}  // namespace lamso5::reliability
