// Moments and percentiles in sample order, the beta quantiles of the
// Clopper-Pearson interval, ranks with ties.
#include "reliability/sample_statistics.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include <boost/math/distributions/beta.hpp>

namespace lamso5::reliability {
namespace {

constexpr double notANumber = std::numeric_limits<double>::quiet_NaN();

// Sorts positions instead of values, so that each rank can be put back at its value's own place.
std::vector<double> ranks(std::span<const double> values) {
  std::vector<std::size_t> order(values.size());
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return values[a] < values[b]; });
  std::vector<double> rank(values.size());
  for (std::size_t start = 0; start < order.size();) {
    std::size_t end = start + 1;
    while (end < order.size() && values[order[end]] == values[order[start]]) ++end;
    // Places start to end - 1 count from 0, ranks from 1: for 10, 20, 20, 30 the tie has start 1
    // and end 3, so both take (1 + 3 - 1) / 2 + 1 = 2.5.
    const double mean = (static_cast<double>(start + end - 1)) / 2 + 1;
    for (std::size_t k = start; k < end; ++k) rank[order[k]] = mean;
    start = end;
  }
  return rank;
}

double pearson(const std::vector<double>& x, const std::vector<double>& y) {
  const double n = static_cast<double>(x.size());
  const double meanX = std::accumulate(x.begin(), x.end(), 0.0) / n;
  const double meanY = std::accumulate(y.begin(), y.end(), 0.0) / n;
  double sxy = 0, sxx = 0, syy = 0;
  for (std::size_t i = 0; i < x.size(); ++i) {
    sxy += (x[i] - meanX) * (y[i] - meanY);
    sxx += (x[i] - meanX) * (x[i] - meanX);
    syy += (y[i] - meanY) * (y[i] - meanY);
  }
  // In a constant series every rank is (n + 1) / 2, so the sum of squares is 0 and the quotient
  // has no meaning; a single sample ends here too.
  if (sxx == 0 || syy == 0) return notANumber;
  return sxy / std::sqrt(sxx * syy);
}

}  // namespace

double percentileOfSorted(std::span<const double> sorted, double percentile) {
  // Needs at least one value. For five values the 85th percentile lies at 0.85 * 4 = 3.4, so 0.4
  // of the way from sorted[3] to sorted[4].
  const double position = percentile / 100 * static_cast<double>(sorted.size() - 1);
  const auto below = static_cast<std::size_t>(std::floor(position));
  if (below + 1 >= sorted.size()) return sorted.back();
  const double fraction = position - static_cast<double>(below);
  // Returning here also keeps an infinite next value out: zero times an infinite difference would
  // be nan.
  if (fraction == 0) return sorted[below];
  return sorted[below] + fraction * (sorted[below + 1] - sorted[below]);
}

Distribution describe(std::span<const double> values) {
  Distribution d;
  std::vector<double> sorted(values.begin(), values.end());
  std::sort(sorted.begin(), sorted.end());
  const double n = static_cast<double>(values.size());
  // Equal values have their value as the mean exactly, not a sum's rounding of it.
  const bool constant = sorted.front() == sorted.back();
  // Summed in the order given and not in sorted order, since the rounding of a sum depends on its
  // order.
  d.mean = constant ? sorted.front() : std::accumulate(values.begin(), values.end(), 0.0) / n;
  double squares = 0;
  for (double v : values) squares += (v - d.mean) * (v - d.mean);
  d.cv = values.size() > 1 && d.mean != 0 && std::isfinite(d.mean) ? std::sqrt(squares / (n - 1)) / std::abs(d.mean)
                                                                  : notANumber;
  for (std::size_t k = 0; k < reportedPercentiles.size(); ++k)
    d.percentiles[k] = percentileOfSorted(sorted, reportedPercentiles[k]);
  return d;
}

Proportion proportion(std::int64_t successes, std::int64_t trials, double confidence) {
  // The ends start at 0 and 1 and stay there for no successes or only successes, where a beta
  // parameter would be 0. For 10 of 10 the low end is 0.025^(1/10), about 0.69, and the high end
  // stays 1.
  Proportion p{successes, trials, static_cast<double>(successes) / static_cast<double>(trials), 0, 1};
  const double tail = (1 - confidence) / 2;
  const double k = static_cast<double>(successes);
  const double n = static_cast<double>(trials);
  if (successes > 0) p.low = boost::math::quantile(boost::math::beta_distribution<>(k, n - k + 1), tail);
  if (successes < trials) p.high = boost::math::quantile(boost::math::beta_distribution<>(k + 1, n - k), 1 - tail);
  return p;
}

double rankCorrelation(std::span<const double> x, std::span<const double> y) { return pearson(ranks(x), ranks(y)); }

}  // namespace lamso5::reliability
