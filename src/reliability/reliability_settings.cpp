// A walk over the reliability block that takes each key it knows, refuses
// any other and checks each value as it is read.
#include "reliability/reliability_settings.h"

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "problem/field_path.h"
#include "problem/json_walk.h"
#include "problem/units.h"

namespace lamso5::reliability {
namespace {

using problem::elementPath;
using problem::FieldError;
using problem::Json;
using problem::memberPath;
using problem::optional;
using problem::refuse;
using problem::Refusal;
using problem::typeWords;

// Both bounds are allowed. The test is written as a negation so that nan, which fails every
// comparison, is refused as well.
double numberIn(const Json& value, const std::string& path, double low, double high, std::string_view hint = "") {
  const double x = problem::number(value, path);
  if (!(x >= low && x <= high))
    refuse(path, problem::numberText(x) + " is outside " + problem::numberText(low) + " to " + problem::numberText(high) + std::string(hint));
  return x;
}

// Accepts whole numbers over the full unsigned 64-bit range, which the seed needs; the branches
// after the first only choose the words of the refusal.
std::uint64_t wholeNumber(const Json& value, const std::string& path, std::uint64_t low, std::uint64_t high) {
  const std::string range = std::to_string(low) + " to " + std::to_string(high);
  // The library marks parsed non-negative integers as unsigned, but one set from a signed value in
  // code stays signed, so both forms are accepted.
  if (value.is_number_unsigned() || (value.is_number_integer() && value.get<std::int64_t>() >= 0)) {
    const auto n = value.get<std::uint64_t>();
    if (n < low || n > high) refuse(path, std::to_string(n) + " is outside " + range);
    return n;
  }
  // Only negative integers get here; read as signed, -3 is reported as -3 and not as a huge
  // unsigned number.
  if (value.is_number_integer()) refuse(path, std::to_string(value.get<std::int64_t>()) + " is outside " + range);
  // 5000.0 and 5e3 are floats to the parser and are refused too, although their value is whole.
  if (value.is_number_float()) refuse(path, problem::numberText(value.get<double>()) + " is not a whole number (" + range + ")");
  refuse(path, "a whole number is expected (" + range + "), not " + typeWords(value));
}

constexpr std::string_view fractionHint = " (a fraction: 0.3 for 30 %)";

LayerVariability layerVariability(const Json& entry, const std::string& path, int layer,
                                  const StructureFacts& structure) {
  LayerVariability v;
  if (const Json* cv = optional(entry, "modulus_cv"))
    v.modulusCv = numberIn(*cv, memberPath(path, "modulus_cv"), 0, largestModulusCv, fractionHint);
  if (const Json* r = optional(entry, "season_correlation"))
    v.seasonCorrelation = numberIn(*r, memberPath(path, "season_correlation"), 0, 1);
  const Json* sd = optional(entry, "thickness_sd");
  const Json* cv = optional(entry, "thickness_cv");
  // The thickness rules below apply only to an entry that names a thickness key, so a
  // semi-infinite last layer can still vary in modulus.
  if (sd == nullptr && cv == nullptr) return v;
  const std::string key = sd != nullptr ? "thickness_sd" : "thickness_cv";
  if (sd != nullptr && cv != nullptr) refuse(memberPath(path, "thickness_cv"), "give thickness_sd or thickness_cv, not both");
  // layer counts from 0: of three layers the last is 2, and 2 + 1 equals the size 3.
  const bool semiInfinite = structure.lastLayerSemiInfinite &&
                            layer + 1 == static_cast<int>(structure.smallestThicknesses.size());
  if (semiInfinite) refuse(memberPath(path, key), "the last layer is semi-infinite: its thickness cannot vary");
  // A standard deviation stays the same while a search thins the layer, so its limit is a share of
  // the smallest thickness: a layer searched from 100 to 200 is judged at 100. A CV scales with
  // the thickness and is compared with the share itself.
  const double thickness = structure.smallestThicknesses[layer];
  if (sd != nullptr)
    v.thicknessSd = numberIn(*sd, memberPath(path, key), 0, largestThicknessDeviationShare * thickness,
                             " (at most " + problem::numberText(largestThicknessDeviationShare) + " of the layer's thickness " +
                                 problem::numberText(thickness) + ", so that draws below zero stay rare)");
  else
    v.thicknessCv = numberIn(*cv, memberPath(path, key), 0, largestThicknessDeviationShare,
                             " (a fraction of the thickness; beyond it draws below zero would not be rare)");
  return v;
}

void readLayers(const Json& list, const std::string& path, const StructureFacts& structure, Variability& into) {
  problem::array(list, path);
  const int layers = static_cast<int>(structure.smallestThicknesses.size());
  into.layers.assign(layers, LayerVariability{});
  // Entries may come in any order, so a repeated layer is found by this record and not by
  // comparing neighbours.
  std::vector<bool> given(layers, false);
  for (std::size_t i = 0; i < list.size(); ++i) {
    // The path is built from the entry's place in the list, not from the layer's number, so it
    // points to the faulty entry even when layers are listed out of order.
    const std::string entryPath = elementPath(path, i);
    problem::objectWith(list[i], entryPath, "a layer's variability",
                        {"layer", "modulus_cv", "thickness_sd", "thickness_cv", "season_correlation"});
    const Json& layer = problem::required(list[i], entryPath, "layer", ": the layer's number, 1 for the top one");
    // The block counts layers from 1 and the vectors from 0; the range check comes before k is
    // used as an index.
    const int k = static_cast<int>(wholeNumber(layer, memberPath(entryPath, "layer"), 1, layers)) - 1;
    if (given[k]) refuse(memberPath(entryPath, "layer"), "layer " + std::to_string(k + 1) + " is given twice");
    given[k] = true;
    into.layers[k] = layerVariability(list[i], entryPath, k, structure);
  }
}

// Stops at the first refusal, which leaves as an exception and is turned into a value by
// readReliability.
ReliabilitySettings settingsOf(const Json& block, const std::string& path, const StructureFacts& structure) {
  problem::objectWith(block, path, "reliability", {"samples", "seed", "layers", "traffic_cv", "target"});
  ReliabilitySettings settings;
  const Json& samples = problem::required(block, path, "samples", ": the number of samples (5000 is usual)");
  // At least one sample, as the summary's means, shares and percentiles need one.
  settings.samples = wholeNumber(samples, memberPath(path, "samples"), 1, largestSampleCount);
  if (const Json* seed = optional(block, "seed"))
    settings.seed = wholeNumber(*seed, memberPath(path, "seed"), 0, UINT64_MAX);
  // Done even without a "layers" key, because drawnInputs looks layers up by index and needs an
  // entry for each layer it names.
  settings.variability.layers.assign(structure.smallestThicknesses.size(), LayerVariability{});
  if (const Json* layers = optional(block, "layers"))
    readLayers(*layers, memberPath(path, "layers"), structure, settings.variability);
  if (const Json* traffic = optional(block, "traffic_cv"))
    settings.variability.trafficCv = numberIn(*traffic, memberPath(path, "traffic_cv"), 0, largestTrafficCv, fractionHint);
  if (const Json* target = optional(block, "target")) {
    const double r = numberIn(*target, memberPath(path, "target"), 0, 1, " (a reliability: 0.9 for 90 %)");
    // numberIn allows both ends of its range, so 0 and 1 are turned away here.
    if (r == 0 || r == 1) refuse(memberPath(path, "target"), "a reliability of 0 or 1 is no target a search can reach");
    settings.target = r;
  }
  return settings;
}

}  // namespace

std::variant<ReliabilitySettings, FieldError> readReliability(const Json& block, std::string_view path,
                                                             const StructureFacts& structure) {
  try {
    // Only a Refusal becomes a FieldError; other exceptions pass on to the caller.
    return settingsOf(block, std::string(path), structure);
  } catch (const Refusal& refusal) {
    return refusal.error;
  }
}

}  // namespace lamso5::reliability
