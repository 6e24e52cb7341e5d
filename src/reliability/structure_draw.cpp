// The draws of one sample, each from its own slot of the sample's stream.
#include "reliability/structure_draw.h"

#include <cmath>

namespace lamso5::reliability {

// Draws one sample's structure: lognormal factors on the moduli and the traffic, and normal
// thicknesses cut off at zero. drawStructure starts from the mean thicknesses and factors of 1 and
// replaces only what varies, so fixed quantities need no draw. It then collects the drawn values
// in the order of randomInputs, which keeps them matched to the input names.
double lognormalFactor(double cv, double z) {
  const double variance = std::log1p(cv * cv);
  return std::exp(std::sqrt(variance) * z - variance / 2);
}

double truncatedNormal(double mean, double deviation, double u) {
  // A fixed value returns early, which also avoids dividing by zero below.
  if (deviation == 0) return mean;
  const double belowZero = normalProbability(-mean / deviation);
  // u is squeezed into the part of the distribution above zero. For mean 10 and deviation 4,
  // belowZero is about 0.0062, so u = 0.5 becomes 0.5031 and gives about 10.03.
  return mean + deviation * normalQuantile(belowZero + u * (1 - belowZero));
}

namespace {

std::vector<double> seasonFactors(const LayerVariability& layer, int index, int seasons, const SampleStream& stream,
                                  double& common) {
  std::vector<double> factors(seasons, 1.0);
  if (layer.modulusCv == 0) return factors;
  const double shared = stream.normal({DrawKind::Modulus, index, 0});
  common = lognormalFactor(layer.modulusCv, shared);
  // Any two seasons' normal scores correlate by rho: each is the shared draw
  // by sqrt(rho) plus a season's own by sqrt(1 - rho).
  const double rho = layer.seasonCorrelation;
  for (int s = 0; s < seasons; ++s) {
    // With full correlation the seasons share one factor exactly and no draw of their own is made.
    if (rho == 1) {
      factors[s] = common;
      continue;
    }
    const double own = stream.normal({DrawKind::SeasonModulus, index, s});
    // The squared weights sum to 1, so the score stays standard normal: rho = 0.25 weighs shared
    // by 0.5 and own by about 0.866. rho must lie in 0 to 1 for both roots to exist.
    factors[s] = lognormalFactor(layer.modulusCv, std::sqrt(rho) * shared + std::sqrt(1 - rho) * own);
  }
  return factors;
}

}  // namespace

StructureDraw drawStructure(const Variability& variability, std::span<const double> thicknesses, int seasons,
                            const SampleStream& stream) {
  StructureDraw draw;
  draw.thicknesses.assign(thicknesses.begin(), thicknesses.end());
  draw.modulusFactors.assign(thicknesses.size(), std::vector<double>(seasons, 1.0));
  std::vector<double> common(thicknesses.size(), 1.0);
  // Layers beyond the variability's list keep their mean thickness and factors of 1.
  for (std::size_t j = 0; j < thicknesses.size() && j < variability.layers.size(); ++j) {
    const LayerVariability& layer = variability.layers[j];
    const int index = static_cast<int>(j);
    draw.modulusFactors[j] = seasonFactors(layer, index, seasons, stream, common[j]);
    const double deviation = layer.thicknessDeviation(thicknesses[j]);
    if (deviation > 0)
      draw.thicknesses[j] = truncatedNormal(thicknesses[j], deviation, stream.uniform({DrawKind::Thickness, index, 0}));
  }
  if (variability.trafficCv > 0)
    draw.trafficFactor = lognormalFactor(variability.trafficCv, stream.normal({DrawKind::Traffic, 0, 0}));
  for (const RandomInput& input : randomInputs(variability)) {
    switch (input.kind) {
      // The value recorded is the factor of the shared draw; with rho below 1 the seasons' own
      // factors differ from it.
      case RandomInput::Kind::Modulus: draw.inputs.push_back(common[input.layer]); break;
      case RandomInput::Kind::Thickness: draw.inputs.push_back(draw.thicknesses[input.layer]); break;
      case RandomInput::Kind::Traffic: draw.inputs.push_back(draw.trafficFactor); break;
    }
  }
  return draw;
}

}  // namespace lamso5::reliability
