// The samples of a design: each sample's structure and traffic drawn from
// the seed and its index, evaluated as the design analysis does, and the
// thickness at which the reliability reaches a target with the same draws
// at every thickness tried (common random numbers).
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "design/design_evaluation.h"
#include "design/design_model.h"
#include "reliability/reliability_settings.h"
#include "reliability/sample_run.h"
#include "reliability/structure_draw.h"

namespace lamso5::reliability {

// The facts the reliability block is checked against: the layers'
// thicknesses, the search layer's at the lower end of its range.
struct DesignFacts {
  std::vector<double> smallestThicknesses;
  bool lastLayerSemiInfinite = true;
  StructureFacts view() const { return {smallestThicknesses, lastLayerSemiInfinite}; }
};
DesignFacts factsOf(const design::Design& design);

// Why the design cannot be simulated (it has no traffic, hence no design
// period), or nullopt.
std::optional<std::string> simulationProblem(const design::Design& design);

// The design as one sample draws it: each season's modulus of each layer
// scaled by the draw's factor, the thicknesses replaced.
design::Design sampledDesign(const design::Design& design, const StructureDraw& draw);

// One sample: its random inputs, and per criterion the damage over the
// design period and the life, with the traffic factor on the repetitions.
// A structure the engine refuses throws std::invalid_argument naming the
// sample and the seed.
SampleRecord evaluateSample(const design::Design& design, const Variability& variability, std::uint64_t seed,
                            std::uint64_t index);

// The criteria's names and the random inputs' names, the table's columns.
std::vector<std::string> criterionNames(const design::Design& design);
std::vector<std::string> inputNames(const Variability& variability);

// The samples of the range; nullopt when forEach stopped early.
std::optional<SampleTable> simulateDesign(const design::Design& design, const ReliabilitySettings& settings,
                                          SampleRange range, const ForEachSample& forEach = inOrder);

struct ReliableThickness {
  double thickness = 0;  // the design's length unit, within the search's tolerance
  SampleTable samples;   // at that thickness
  int simulations = 0;   // the runs of every sample the search took
};

struct Interrupted {};

// The design's thickness search (design.thickness, set) aiming at the
// settings' target reliability: the thinnest layer at which the share of
// samples with damage at most 1 reaches the target, by bisection on
// [min, max] with every sample's draws the same at each thickness. The
// error's text when the target is not reached within the range; throws
// Interrupted when forEach stops early.
std::variant<ReliableThickness, std::string> thicknessAtReliability(const design::Design& design,
                                                                    const ReliabilitySettings& settings,
                                                                    const ForEachSample& forEach = inOrder);

}  // namespace lamso5::reliability
