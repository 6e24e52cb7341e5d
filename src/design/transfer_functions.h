// Transfer functions: the allowable repetitions N of a critical strain, from
// the published fatigue and rutting models, each converting its units itself.
#pragma once

#include <string>

#include "design/design_model.h"

namespace lamso5::design {

// What a model needs besides the strain, in SI: the layer's modulus and
// the thickness of the bound layers above the criterion (for the thickness
// correction of the mechanistic-empirical guide's fatigue model).
struct ModelInputs {
  double strain = 0;               // magnitude, m/m
  double modulusMegapascals = 0;   // of the criterion's layer
  double asphaltThicknessMillimetres = 0;
};

struct Allowable {
  double repetitions = 0;  // N
  std::string flag;        // empty, or what lies outside the model's calibrated range
};

// N for a strain magnitude > 0; a model missing a coefficient is refused by
// the design reader before this is reached.
Allowable allowableRepetitions(const TransferFunction& model, const ModelInputs& inputs);

// The exponent of N in the strain (N ~ strain^-exponent): 3.291 for the
// Asphalt Institute's fatigue model.
double strainExponent(const TransferFunction& model);

// C = 10^M, M = 4.84 (Vb / (Va + Vb) - 0.69); 1 when the volumes are not given.
double mixFactor(const TransferFunction& model);

// The model's name and its coefficients as used, for the report.
std::string modelName(ModelKind kind);
std::string modelCoefficients(const TransferFunction& model);

}  // namespace lamso5::design
