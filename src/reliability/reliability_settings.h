// The "reliability" block of a design file: how many samples, the seed, each
// layer's variability, the traffic's, and the reliability a thickness search
// aims at; read and checked with the key path of the first fault.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

#include "problem/problem_checks.h"
#include "reliability/variability.h"

namespace lamso5::reliability {

// The most samples one run takes (its table holds every sample's values;
// larger simulations are split into runs, as examples/reliability_dask.py does).
inline constexpr std::uint64_t largestSampleCount = 10'000'000;

struct ReliabilitySettings {
  std::uint64_t samples = 0;
  std::uint64_t seed = 1;
  Variability variability;  // one entry per layer of the structure
  // The reliability the thickness search aims at (the design's search layer
  // and range); unset: the search aims at damage 1 as the design does.
  std::optional<double> target;
  bool operator==(const ReliabilitySettings&) const = default;
};

// What the block is checked against: the structure's layer thicknesses, top
// to bottom, the smallest each may take (a thickness search's lower end),
// and whether the last layer is semi-infinite (its thickness never varies).
struct StructureFacts {
  std::span<const double> smallestThicknesses;
  bool lastLayerSemiInfinite = true;
};

// The block's settings, or the first fault with its key path below path
// ("reliability.layers[2].modulus_cv").
std::variant<ReliabilitySettings, problem::FieldError> readReliability(const nlohmann::json& block,
                                                                        std::string_view path,
                                                                        const StructureFacts& structure);

}  // namespace lamso5::reliability
