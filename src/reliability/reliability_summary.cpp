// The summary of a sample table, computed from its values in sample order,
// so that a table merged from any split gives the summary of the whole run.
#include "reliability/reliability_summary.h"

#include <algorithm>

namespace lamso5::reliability {
std::int64_t lastingSamples(const std::vector<double>& damage) {
  return std::count_if(damage.begin(), damage.end(), [](double d) { return d <= 1; });
}

namespace {

CriterionSummary summarizeCriterion(std::string name, const std::vector<double>& damage,
                                    const std::vector<double>& life) {
  return {std::move(name), describe(damage), describe(life),
          proportion(lastingSamples(damage), static_cast<std::int64_t>(damage.size()))};
}

}  // namespace

ReliabilitySummary summarize(const SampleTable& table) {
  ReliabilitySummary summary;
  summary.samples = static_cast<std::int64_t>(table.size());
  for (std::size_t c = 0; c < table.criterionNames.size(); ++c)
    summary.criteria.push_back(summarizeCriterion(table.criterionNames[c], table.damage[c], table.life[c]));
  const std::vector<double> life = table.governingLife();
  summary.governing = summarizeCriterion("governing", table.governingDamage(), life);
  for (std::size_t k = 0; k < table.inputNames.size(); ++k)
    summary.sensitivities.push_back({table.inputNames[k], rankCorrelation(table.inputs[k], life)});
  return summary;
}

}  // namespace lamso5::reliability
