// Design samples: a copy of the design per sample with its drawn layers,
// the design analysis on it, the traffic factor applied to its damage.
#include "reliability/design_samples.h"

#include <algorithm>
#include <stdexcept>
#include <string>

#include "design/thickness_search.h"
#include "design/traffic.h"
#include "problem/units.h"
#include "reliability/reliability_summary.h"

namespace lamso5::reliability {
namespace {

std::vector<double> meanThicknesses(const design::Design& design) {
  std::vector<double> thicknesses;
  for (const converged::Layer& layer : design.structure.layers) thicknesses.push_back(layer.thickness);
  return thicknesses;
}

// Works on a copy, so the caller's design keeps its thickness while the search tries others. The
// layer is an index from 0 and must exist.
design::Design withThickness(const design::Design& design, int layer, double thickness) {
  design::Design changed = design;
  changed.structure.layers[layer].thickness = thickness;
  return changed;
}

}  // namespace

DesignFacts factsOf(const design::Design& design) {
  DesignFacts facts{meanThicknesses(design), design.structure.bottom == converged::Bottom::SemiInfinite};
  if (design.thickness) {
    // The smaller of the two counts: a layer of 200 searched from 150 enters as 150, one of 120
    // stays 120. The search may set the layer to any thickness down to its minimum, so the check
    // must cover that.
    double& searched = facts.smallestThicknesses[design.thickness->layer];
    searched = std::min(searched, design.thickness->min);
  }
  return facts;
}

// Call this before simulating: evaluateSample reads design.traffic without testing it.
std::optional<std::string> simulationProblem(const design::Design& design) {
  if (!design.traffic)
    return "a reliability needs the traffic's design period: add \"traffic\" with its load groups' repetitions";
  if (design.criteria.empty()) return "a reliability needs at least one criterion";
  return std::nullopt;
}

design::Design sampledDesign(const design::Design& design, const StructureDraw& draw) {
  design::Design sample = design;
  for (std::size_t j = 0; j < sample.structure.layers.size(); ++j) {
    sample.structure.layers[j].thickness = draw.thicknesses[j];
    // Taken from the original design as the value for seasons that give this layer no modulus of
    // their own.
    const double modulus = design.structure.layers[j].modulus;
    for (std::size_t s = 0; s < sample.seasons.size(); ++s) {
      const double factor = draw.modulusFactors[j][s];
      // A factor of exactly 1 leaves the season as it is, without adding an entry for the layer.
      if (factor == 1) continue;
      std::vector<std::optional<double>>& moduli = sample.seasons[s].moduli;
      // A season's list may be shorter than the layers. The added entries are empty and so still
      // mean the layer's own modulus.
      if (moduli.size() <= j) moduli.resize(sample.structure.layers.size());
      // The factor applies to the season's modulus if it has one. With a layer modulus of 3000 and
      // a factor of 1.1, a season that sets 2000 gets 2200 and one that sets nothing gets 3300.
      moduli[j] = moduli[j].value_or(modulus) * factor;
    }
  }
  return sample;
}

SampleRecord evaluateSample(const design::Design& design, const Variability& variability, std::uint64_t seed,
                            std::uint64_t index) {
  // The stream is built from seed and index alone, so a sample's draws do not depend on which
  // samples ran before it or on which thread.
  const StructureDraw draw = drawStructure(variability, meanThicknesses(design), static_cast<int>(design.seasons.size()),
                                           SampleStream(seed, index));
  design::Evaluation evaluation;
  try {
    evaluation = design::evaluateDesign(sampledDesign(design, draw));
  } catch (const std::invalid_argument& refused) {
    // Seed and index are enough to repeat the failing sample, so both go into the message.
    throw std::invalid_argument("sample " + std::to_string(index) + " of seed " + std::to_string(seed) +
                                ": " + refused.what());
  }
  SampleRecord record{draw.inputs, {}};
  for (const design::CriterionTotals& totals : evaluation.criteria) {
    // Damage is proportional to the repetitions, so the traffic factor can be applied after the
    // analysis: 0.8 with a factor of 1.5 gives 1.2. The life needs the first year's damage scaled
    // the same way before growth is applied.
    record.outcome.damage.push_back(totals.damage * draw.trafficFactor);
    record.outcome.life.push_back(design::lifeYears(totals.firstYearDamage * draw.trafficFactor, design.traffic->growthRate));
  }
  return record;
}

// These names head the columns of the table, so their order must match the order in which
// evaluateSample adds damage and life.
std::vector<std::string> criterionNames(const design::Design& design) {
  std::vector<std::string> names;
  for (const design::Criterion& criterion : design.criteria) names.push_back(criterion.name);
  return names;
}

std::vector<std::string> inputNames(const Variability& variability) {
  std::vector<std::string> names;
  for (const RandomInput& input : randomInputs(variability)) names.push_back(input.name);
  return names;
}

std::optional<SampleTable> simulateDesign(const design::Design& design, const ReliabilitySettings& settings,
                                          SampleRange range, const ForEachSample& forEach) {
  // The callback holds design and settings by reference, so both must live until runSamples
  // returns. Its nullopt for an early stop is passed on unchanged.
  return runSamples(
      range, inputNames(settings.variability), criterionNames(design),
      [&](std::uint64_t index) { return evaluateSample(design, settings.variability, settings.seed, index); }, forEach);
}

std::variant<ReliableThickness, std::string> thicknessAtReliability(const design::Design& design,
                                                                    const ReliabilitySettings& settings,
                                                                    const ForEachSample& forEach) {
  // The range and the target are read unchecked; the caller must make sure both are set.
  const design::ThicknessSearch& search = *design.thickness;
  const double target = *settings.target;
  int simulations = 0;
  const auto samplesAt = [&](double thickness) {
    ++simulations;
    // Every thickness uses the same seed and the same sample indices from 0, so two runs differ by
    // the thickness and not by chance.
    auto table = simulateDesign(withThickness(design, search.layer, thickness), settings, {0, settings.samples}, forEach);
    if (!table) throw Interrupted{};
    return *std::move(table);
  };
  const auto reliabilityOf = [](const SampleTable& table) {
    // The share of lasting samples: 940 of 1000 gives 0.94. The table must not be empty.
    return static_cast<double>(lastingSamples(table.governingDamage())) / static_cast<double>(table.size());
  };
  const double tolerance = design::thicknessTolerance(design.units);
  double lo = search.min, hi = search.max;
  SampleTable atLow = samplesAt(lo);
  // The thinnest layer allowed already suffices, so the search ends after one simulation.
  if (reliabilityOf(atLow) >= target) return ReliableThickness{lo, std::move(atLow), simulations};
  SampleTable atHigh = samplesAt(hi);
  const double highReliability = reliabilityOf(atHigh);
  // With the thickest layer below the target there is nothing to bisect. This is returned as text,
  // while an early stop leaves by exception.
  if (highReliability < target)
    return "the reliability " + problem::numberText(highReliability) + " at the thickest layer (" +
           problem::numberText(hi) + ") stays below the target " + problem::numberText(target) +
           ": widen the range or make the structure stronger elsewhere";
  // The reliability with common random numbers steps up with the thickness:
  // keep lo below the target and hi at or above it.
  while (hi - lo > tolerance) {
    // Each step halves the range at the cost of a full simulation. A range of 200 with a tolerance
    // of 1 takes 8 steps, so 10 simulations with the two ends.
    const double middle = (lo + hi) / 2;
    SampleTable table = samplesAt(middle);
    if (reliabilityOf(table) >= target) {
      hi = middle;
      // The table moves along with hi so that the samples returned belong to the thickness
      // returned.
      atHigh = std::move(table);
    } else {
      lo = middle;
    }
  }
  // The upper end is returned, not the middle, because it is the one simulated and found to reach
  // the target.
  return ReliableThickness{hi, std::move(atHigh), simulations};
}

}  // namespace lamso5::reliability
