// How the inputs of a design vary along the road: per layer the modulus's
// coefficient of variation (lognormal), the thickness's standard deviation
// (normal, truncated above zero) and the correlation of the modulus between
// seasons; and the variation of the traffic's first-year repetitions.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace lamso5::reliability {

struct LayerVariability {
  // Lognormal with the layer's modulus as its mean; 0: fixed.
  double modulusCv = 0;
  // The thickness's standard deviation: thicknessSd + thicknessCv x the
  // thickness (one of the two is given); 0: fixed.
  double thicknessSd = 0;
  double thicknessCv = 0;
  // The correlation between the seasons' modulus draws; 1: one draw
  // scales the modulus of every season.
  double seasonCorrelation = 1;

  double thicknessDeviation(double thickness) const { return thicknessSd + thicknessCv * thickness; }
  bool operator==(const LayerVariability&) const = default;
};

struct Variability {
  std::vector<LayerVariability> layers;  // top to bottom; a layer not listed is fixed
  // Lognormal factor with mean 1 on every load group's first-year repetitions.
  double trafficCv = 0;
  bool operator==(const Variability&) const = default;
};

// The largest coefficients of variation taken: beyond them a value is far
// more likely a percentage typed where a fraction belongs.
inline constexpr double largestModulusCv = 1.0;
inline constexpr double largestTrafficCv = 1.0;
// A thickness's standard deviation may be at most this share of the
// thickness, so that the truncation at zero removes at most 0.6 % of the
// normal distribution (2.5 standard deviations).
inline constexpr double largestThicknessDeviationShare = 0.4;

// The named random inputs, in the order of the draws' values: "E1"
// (layer 1's modulus factor), "h2" (layer 2's thickness), "traffic".
struct RandomInput {
  enum class Kind { Modulus, Thickness, Traffic } kind;
  int layer = 0;  // from 0; unused for the traffic
  std::string name;
};
std::vector<RandomInput> randomInputs(const Variability& variability);

}  // namespace lamso5::reliability
