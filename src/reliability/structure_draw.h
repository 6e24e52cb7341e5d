// One sample's draws: the factor on each layer's modulus in each season, the
// thickness of each layer and the traffic factor, from the sample's stream.
#pragma once

#include <span>
#include <vector>

#include "reliability/sample_stream.h"
#include "reliability/variability.h"

namespace lamso5::reliability {

struct StructureDraw {
  std::vector<std::vector<double>> modulusFactors;  // [layer][season]; multiplies the season's modulus
  std::vector<double> thicknesses;                  // [layer]; the mean where the thickness is fixed
  double trafficFactor = 1;                         // multiplies every load group's repetitions
  std::vector<double> inputs;  // the value of each of randomInputs(): modulus factor, thickness, traffic factor
};

// thicknesses: the layers' mean thicknesses, top to bottom; seasons: at
// least 1. The variability's checks keep a semi-infinite layer's thickness fixed.
StructureDraw drawStructure(const Variability& variability, std::span<const double> thicknesses, int seasons,
                            const SampleStream& stream);

// A lognormal factor of mean 1 and coefficient of variation cv from a
// standard normal number z: exp(s z - s^2 / 2), s^2 = ln(1 + cv^2).
double lognormalFactor(double cv, double z);
// The normal distribution of mean and deviation truncated to above zero, at
// the probability u in (0, 1) of the truncated distribution.
double truncatedNormal(double mean, double deviation, double u);

}  // namespace lamso5::reliability
