// The random inputs a variability makes.
#include "reliability/variability.h"

namespace lamso5::reliability {

// Lists what varies, layer by layer with modulus before thickness and the traffic last; fixed
// quantities get no entry. Names count layers from 1 but the index from 0, so a varying modulus in
// layers[1] becomes "E2" with layer 1.
std::vector<RandomInput> randomInputs(const Variability& variability) {
  std::vector<RandomInput> inputs;
  for (std::size_t j = 0; j < variability.layers.size(); ++j) {
    const LayerVariability& layer = variability.layers[j];
    const int index = static_cast<int>(j);
    const std::string number = std::to_string(j + 1);
    if (layer.modulusCv > 0) inputs.push_back({RandomInput::Kind::Modulus, index, "E" + number});
    if (layer.thicknessSd > 0 || layer.thicknessCv > 0) inputs.push_back({RandomInput::Kind::Thickness, index, "h" + number});
  }
  if (variability.trafficCv > 0) inputs.push_back({RandomInput::Kind::Traffic, 0, "traffic"});
  return inputs;
}

}  // namespace lamso5::reliability
