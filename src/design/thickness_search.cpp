// Bisection for the thickness at which the damage reaches its target.
#include "design/thickness_search.h"

#include <algorithm>

#include "problem/units.h"

namespace lamso5::design {

// Finds where a function crosses a target by halving a bracket, and uses that to size one layer:
// designThickness hands bracketedRoot the governing damage as a function of the thickness, then
// evaluates the design once more at the root.
RootOutcome bracketedRoot(const std::function<double(double)>& f, double lo, double hi, double target,
                          double tolerance) {
  RootOutcome out;
  double flo = f(lo) - target, fhi = f(hi) - target;
  int evaluations = 2;
  if (flo == 0) return {RootFound{lo, evaluations}, ""};
  if (fhi == 0) return {RootFound{hi, evaluations}, ""};
  // Equal signs at both ends mean no bracket. Adding the target back restores f's own values for
  // the message.
  if ((flo > 0) == (fhi > 0)) {
    out.error = "the target " + problem::numberText(target) + " is not reached between " + problem::numberText(lo) +
                " (" + problem::numberText(flo + target) + ") and " + problem::numberText(hi) + " (" +
                problem::numberText(fhi + target) + ")";
    return out;
  }
  // Stopping at twice the tolerance puts the midpoint within the tolerance of both ends. From 100
  // to 300 with 0.5, eight halvings leave 0.78, for ten evaluations without an exact hit.
  while (hi - lo > 2 * tolerance) {
    const double mid = (lo + hi) / 2, fm = f(mid) - target;
    ++evaluations;
    if (fm == 0) return {RootFound{mid, evaluations}, ""};
    // The end whose sign matches moves, so the crossing stays bracketed whether f rises or falls.
    if ((fm > 0) == (flo > 0)) {
      lo = mid;
      flo = fm;
    } else {
      hi = mid;
    }
  }
  return {RootFound{(lo + hi) / 2, evaluations}, ""};
}

double governingDamage(const Evaluation& evaluation) {
  double d = 0;
  for (const CriterionTotals& t : evaluation.criteria) d = std::max(d, t.damage);
  return d;
}

double thicknessTolerance(const problem::Units& units) {
  return units.length == problem::LengthUnit::Inch
             ? 0.02
             : problem::convertLength(0.5, problem::LengthUnit::Millimetre, units.length);
}

ThicknessOutcome designThickness(const Design& design) {
  const ThicknessSearch& search = *design.thickness;
  const double tolerance = thicknessTolerance(design.units);
  LayerChanges changes;
  changes.thicknesses.assign(design.structure.layers.size(), std::nullopt);
  // Calls share changes by reference and overwrite just the searched layer's entry.
  auto damageAt = [&](double h) {
    changes.thicknesses[search.layer] = h;
    return governingDamage(evaluateDesign(design, changes));
  };
  const RootOutcome root = bracketedRoot(damageAt, search.min, search.max, search.targetDamage, tolerance);
  ThicknessOutcome out;
  if (!root.root) {
    out.error = "the governing damage over the design period: " + root.error +
                " (the thicknesses' damage in brackets); widen the range, or another criterion governs throughout";
    return out;
  }
  changes.thicknesses[search.layer] = root.root->x;
  out.found = ThicknessFound{root.root->x, evaluateDesign(design, changes), root.root->evaluations + 1};
  return out;
}

}  // namespace lamso5::design
