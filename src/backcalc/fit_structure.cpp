// From a checked problem description to the fit's structure.
#include "backcalc/fit_structure.h"

#include "results/converged_conversion.h"

namespace lamso5::backcalc {

FitStructure fitStructureOf(const problem::ProblemDescription& description) {
  constexpr double modulusSpan = 100;
  constexpr double thicknessSpan = 10;
  FitStructure fit;
  fit.seed = results::toConvergedProblem(description).problem.structure;
  const problem::FitRanges given = description.fit.value_or(problem::FitRanges{});
  for (std::size_t i = 0; i < description.layers.size(); ++i) {
    const problem::LayerFit range = i < given.layers.size() ? given.layers[i] : problem::LayerFit{};
    const double seed = description.layers[i].modulus;
    const double min = range.min.value_or(seed / modulusSpan), max = range.max.value_or(seed * modulusSpan);
    // Bounds that meet leave the fit no room: the layer is fixed at them.
    fit.ranges.push_back({min, max, range.fixed || min == max});
  }
  if (given.baseDepth) {
    const std::vector<double> bottoms = problem::layerBottoms(description);
    const double thickness = *description.layers.back().thickness;
    const double top = bottoms.back() - thickness;
    const BaseDepthRange depth{given.baseDepth->min.value_or(top + thickness / thicknessSpan),
                               given.baseDepth->max.value_or(top + thickness * thicknessSpan)};
    if (depth.min < depth.max) fit.baseDepth = depth;  // else the base stays at its seed depth
  }
  return fit;
}

}  // namespace lamso5::backcalc
