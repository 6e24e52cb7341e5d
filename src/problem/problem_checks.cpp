// Value checks of a problem description, in file order, stopping at the
// first wrong value.
#include "problem/problem_checks.h"

#include <cmath>
#include <cstdio>

#include "model/problem_data.h"
#include "problem/field_path.h"

namespace lamso5::problem {
namespace {


// Checks a problem description in a fixed order and reports the first wrong value with its path.
// The steps share error_: fail sets it once, and run starts a further step only while it is empty.
// The order matters, because later steps take the layers as already checked when they count
// interfaces, compare fit ranges or work out depths. The free functions below build a Checker for
// a single call; the classic engine's limits stand apart from it, so that they can be asked about
// without a full check.
class Checker {
 public:
  explicit Checker(const ProblemDescription& description) : description_(description), units_(description.units) {}

  std::optional<FieldError> run() {
    checkLayers();
    if (!error_) checkInterfaces();
    // Fit ranges are compared with the layers' moduli and depths, so they wait until those have
    // passed.
    if (!error_ && description_.fit) checkFit(*description_.fit);
    // A structure for backcalculation checks the loads, points and depths it gives.
    const bool analysis = !description_.fit;
    // With a fit, an empty list of loads passes, but loads that are given get the same checks as
    // in an analysis.
    if (!error_ && (analysis || !description_.loads.empty())) checkLoads();
    if (!error_ && (analysis || description_.grid || !description_.points.empty())) checkPoints();
    if (!error_ && (analysis || !description_.depths.empty())) checkDepths();
    // Looked at last, and only when the classic engine is named outright; under another choice its
    // limits are no fault.
    if (!error_ && description_.engine == EngineChoice::Classic)
      if (auto why = classicCannotRepresent(description_)) fail("engine", *why);
    return error_;
  }

  // Stops after the layers and interfaces, so a description without loads, points or depths
  // passes.
  std::optional<FieldError> runStructure() {
    checkLayers();
    if (!error_) checkInterfaces();
    return error_;
  }

 private:
  // Keeps the first fault, so a check may carry on after failing without replacing it: a layer
  // with both a wrong thickness and a wrong modulus is reported for its thickness.
  void fail(std::string path, std::string what) {
    if (!error_) error_ = FieldError{std::move(path), std::move(what)};
  }
  std::string length(double v) const { return quantityText(v, unitName(units_.length)); }
  std::string stress(double v) const { return quantityText(v, unitName(units_.stress)); }
  std::string force(double v) const { return quantityText(v, unitName(units_.force)); }

  // Written as a negated comparison so that a NaN is refused along with zero and negative values.
  // The caller passes the value already worded with its unit, as this method doesn't know which
  // unit applies.
  void positive(const std::string& path, double value, const std::string& shown) {
    if (!(value > 0)) fail(path, shown + " is not positive");
  }

  // An empty list has to fail here, since the interface check subtracts one from the number of
  // layers and the depth checks read the last layer's bottom.
  void checkLayers() {
    const std::size_t n = description_.layers.size();
    if (n == 0) return fail("layers", "no layers; give at least one");
    for (std::size_t i = 0; i < n && !error_; ++i) {
      const LayerDescription& layer = description_.layers[i];
      const std::string path = elementPath("layers", i);
      checkThickness(path, layer, i + 1 == n);
      positive(memberPath(path, "modulus"), layer.modulus, stress(layer.modulus));
      // Above 0.5 the material would gain volume under pressure: no
      // isotropic elastic material does, whichever engine computes it.
      if (!(layer.poisson > 0 && layer.poisson <= 0.5))
        fail(memberPath(path, "poisson"), numberText(layer.poisson) +
                                              " lies outside 0 < poisson <= 0.5, the range of an isotropic elastic "
                                              "material");
    }
  }

  // Whether a thickness belongs depends on the layer's place: above the last layer it is required,
  // and in the last layer it is required with a rigid base and refused without one. A thickness of
  // zero counts as given and then fails as not positive.
  void checkThickness(const std::string& layerPath, const LayerDescription& layer, bool last) {
    const std::string path = memberPath(layerPath, "thickness");
    if (!last && !layer.thickness)
      return fail(path, "missing; only the last layer may leave it out (it is then semi-infinite)");
    if (last && description_.base && !layer.thickness)
      return fail(path, "missing; the last layer rests on the rigid base of \"base\", so it has a thickness");
    if (last && !description_.base && layer.thickness)
      return fail(path,
                  "given for the last layer, which is semi-infinite unless \"base\" names a rigid base; "
                  "leave out its thickness or add \"base\"");
    if (layer.thickness) positive(path, *layer.thickness, length(*layer.thickness));
  }

  void checkInterfaces() {
    // Cannot wrap below zero, because run comes here only after checkLayers found at least one
    // layer. Three layers make two pairs; a single layer makes none, so any interface given for it
    // is refused.
    const std::size_t pairs = description_.layers.size() - 1;
    if (description_.interfaces.empty()) return;
    if (description_.interfaces.size() != pairs)
      return fail("interfaces", std::to_string(description_.interfaces.size()) + " given for " +
                                    std::to_string(description_.layers.size()) +
                                    " layers; give one per pair of adjacent layers (" +
                                    std::to_string(pairs) + ")");
    for (std::size_t i = 0; i < pairs; ++i) {
      const InterfaceDescription& interface = description_.interfaces[i];
      // The stiffness matters for a slipping interface alone; for other bonds it is not looked at.
      if (interface.bond == BondKind::Slip && !(interface.stiffness > 0))
        fail(memberPath(elementPath("interfaces", i), "stiffness"),
             quantityText(interface.stiffness, stiffnessUnitName(units_)) +
                 " is not positive; use \"frictionless\" for an interface without shear");
    }
  }

  // The layer's own modulus is the seed, and a range must contain it: with a seed of 3000, a
  // minimum of 3000 passes and 3001 fails, and a maximum of 3000 passes and 2999 fails. The ranges
  // are matched to layers by index, so fit.layers must hold an entry for each layer.
  void checkFit(const FitRanges& fit) {
    // A base depth left to the fit is enough to fit, even when the moduli are all fixed.
    bool anyFitted = fit.baseDepth.has_value();
    for (std::size_t i = 0; i < description_.layers.size() && !error_; ++i) {
      const LayerFit& range = fit.layers[i];
      const double seed = description_.layers[i].modulus;
      const std::string path = elementPath("layers", i);
      // A fixed layer has nothing to search, so a bound on it is refused rather than ignored.
      if (range.fixed) {
        if (range.min) fail(memberPath(path, "modulus_min"), "given for a fixed layer");
        if (range.max) fail(memberPath(path, "modulus_max"), "given for a fixed layer");
        continue;
      }
      anyFitted = true;
      if (range.min && !(*range.min > 0 && *range.min <= seed))
        fail(memberPath(path, "modulus_min"),
             stress(*range.min) + " lies outside 0 (excluded) to the seed modulus " + stress(seed));
      if (range.max && !(*range.max >= seed))
        fail(memberPath(path, "modulus_max"), stress(*range.max) + " is below the seed modulus " + stress(seed));
    }
    if (!error_ && !anyFitted)
      fail("layers", "every layer is fixed; leave at least one modulus (or the base depth) to the fit");
    if (!error_ && fit.baseDepth) checkBaseDepthFit(*fit.baseDepth);
  }

  // Keeps the searched base depth below the top of the last layer, which would otherwise lose its
  // thickness. With bottoms at 200 and 500, the minimum must lie above 200 and at most at 500, and
  // the maximum at 500 or deeper. A single layer has its top at the surface, 0.
  void checkBaseDepthFit(const BaseDepthFit& range) {
    const std::vector<double> bottoms = layerBottoms(description_);
    const double depth = bottoms.back();
    const double top = bottoms.size() > 1 ? bottoms[bottoms.size() - 2] : 0;
    if (range.min && !(*range.min > top && *range.min <= depth))
      fail("base.depth_min", length(*range.min) + " lies outside the last layer's top " + length(top) +
                                 " (excluded) to the seed depth " + length(depth));
    if (range.max && !(*range.max >= depth))
      fail("base.depth_max", length(*range.max) + " is above the seed depth " + length(depth));
  }

  void checkLoads() {
    if (description_.loads.empty()) return fail("loads", "no loads; give at least one");
    for (std::size_t i = 0; i < description_.loads.size() && !error_; ++i) checkLoad(elementPath("loads", i), description_.loads[i]);
  }

  // Two of the three quantities define a load. One or none is refused, three must agree with each
  // other, and with two the completed triple is checked for a usable third value.
  void checkLoad(const std::string& path, const LoadDescription& load) {
    std::string given;
    int count = 0;
    // Counts a quantity that is present and checks its sign; an absent one is left out of both.
    auto note = [&](const char* key, const std::optional<double>& value, const std::string& shown) {
      if (!value) return;
      positive(memberPath(path, key), *value, shown);
      given += given.empty() ? inQuotes(key) : " and " + inQuotes(key);
      ++count;
    };
    // The text is built before note can see whether the value is there, so 0 fills in for an
    // absent one and is never shown.
    note("force", load.force, force(load.force.value_or(0)));
    note("pressure", load.pressure, stress(load.pressure.value_or(0)));
    note("radius", load.radius, length(load.radius.value_or(0)));
    if (error_) return;
    if (count < 2)
      return fail(path, "give two of \"force\", \"pressure\" and \"radius\" (" +
                            (count == 0 ? std::string("none") : "only " + given) + " given)");
    if (count == 3) return checkConsistentLoad(path, load);
    // The third value comes from completing the load before this check. Extreme inputs can make it
    // infinite, or shrink the radius to zero.
    const LoadTriple& t = load.completed;
    if (!std::isfinite(t.force) || !std::isfinite(t.pressure) || !(t.radius > 0 && std::isfinite(t.radius)))
      fail(path, "the load gives a " + std::string(load.force ? load.radius ? "pressure" : "radius" : "force") +
                     " beyond the range of numbers");
  }

  // All three given: they must describe one load, within 0.1 %.
  void checkConsistentLoad(const std::string& path, const LoadDescription& load) {
    // A scratch problem with this one load, its force removed, lets completeLoads work out the
    // force from pressure and radius by the same rule as for other loads. It needs the file's
    // units, since the conversion depends on them.
    ProblemDescription alone;
    alone.units = units_;
    LoadDescription twoGiven = load;
    twoGiven.force.reset();
    alone.loads.push_back(twoGiven);
    completeLoads(alone);
    const double implied = alone.loads[0].completed.force;
    // The tolerance is relative to the given force, already known to be positive: for 50 it is
    // 0.05, so an implied 50.04 passes and 50.06 is refused.
    if (std::fabs(implied - *load.force) > 1e-3 * *load.force) {
      char text[32];
      std::snprintf(text, sizeof text, "%.4g", implied);
      fail(path, "force " + force(*load.force) + " disagrees with pressure " + stress(*load.pressure) +
                     " on radius " + length(*load.radius) + ", which make " + text + " " +
                     std::string(unitName(units_.force)) + "; give two of the three");
    }
  }

  // When there is a grid, the list of points is not looked at; the grid needs a value along both x
  // and y.
  void checkPoints() {
    if (description_.grid) {
      if (description_.grid->x.empty()) return fail("grid.x", "empty; give at least one value");
      if (description_.grid->y.empty()) return fail("grid.y", "empty; give at least one value");
      return;
    }
    if (description_.points.empty()) fail("points", "no points; give at least one");
  }

  // Depths are compared after resolving, so a plain number and a layer's end that mean the same
  // place count as duplicates. Both z and layer must match: the bottom of layer 1 and the top of
  // layer 2 share a z but remain two depths.
  void checkDepths() {
    if (description_.depths.empty()) return fail("depths", "no depths; give at least one");
    std::vector<ResolvedDepth> resolved;
    for (std::size_t i = 0; i < description_.depths.size() && !error_; ++i) {
      const std::string path = elementPath("depths", i);
      // Resolving relies on a layer number within the structure, so a refused depth must not go
      // further.
      if (!checkDepth(path, description_.depths[i])) return;
      const ResolvedDepth here = resolveDepth(description_, description_.depths[i]);
      checkAboveRigidBase(path, here);
      for (std::size_t j = 0; j < resolved.size() && !error_; ++j)
        if (resolved[j].z == here.z && resolved[j].layer == here.layer)
          fail(path, "the same depth as " + elementPath("depths", j));
      resolved.push_back(here);
    }
  }

  // Returns false once a fault is recorded. A depth of 0, the surface itself, passes.
  bool checkDepth(const std::string& path, const DepthDescription& depth) {
    if (const double* z = std::get_if<double>(&depth)) {
      if (*z < 0) fail(path, length(*z) + " lies above the surface");
      return !error_;
    }
    const LayerSelector& selector = std::get<LayerSelector>(depth);
    const int layers = static_cast<int>(description_.layers.size());
    // Layers are numbered from 1 here. The number is tested before the end, so the second message
    // is reached only for a layer that exists; the top of a semi-infinite last layer is accepted.
    if (selector.layer < 1 || selector.layer > layers)
      fail(memberPath(path, "layer"), std::to_string(selector.layer) + ", but " +
                                      structureLayersText(static_cast<std::size_t>(layers)));
    else if (selector.at == LayerEnd::Bottom && selector.layer == layers && !description_.base)
      fail(path, "layer " + std::to_string(layers) + " is semi-infinite: it has no bottom");
    return !error_;
  }

  // The classic rule: a depth more than 0.0001 in below the base is refused.
  void checkAboveRigidBase(const std::string& path, const ResolvedDepth& depth) {
    if (!description_.base) return;
    const double base = layerBottoms(description_).back();
    // The tolerance is converted because depths are in the file's units. In millimetres it is
    // 0.00254, so over a base at 500 a depth of 500.002 passes and 500.003 is refused.
    const double tolerance = convertLength(0.0001, LengthUnit::Inch, units_.length);
    if (depth.z > base + tolerance)
      fail(path, length(depth.z) + " lies below the rigid base at " + length(base));
  }

  // Held by reference, so the description must outlive the checker.
  const ProblemDescription& description_;
  const Units units_;
  // Serves as both the result and the signal to stop; empty means no fault so far.
  std::optional<FieldError> error_;
};

std::string classicTakesAtMost(std::size_t count, std::string_view what, int most) {
  return std::to_string(count) + " " + std::string(what) + ": the classic engine takes at most " +
         std::to_string(most) + "; use --engine converged";
}

// The tolerance is one millionth of the first value, which absorbs rounding in completed loads:
// around 700 a difference of 0.0007 still counts as equal. Against a first value of 0, only 0
// matches.
bool sameValue(double a, double b) { return std::fabs(a - b) <= 1e-6 * std::fabs(a); }

// Compares the later loads with the first by pressure and radius; the force follows from these two
// and needs no test of its own. The message says loads[1] because paths count from 1.
std::optional<std::string> unequalLoad(const ProblemDescription& description) {
  const LoadTriple& first = description.loads.front().completed;
  const std::string stress(unitName(description.units.stress));
  const std::string length(unitName(description.units.length));
  for (std::size_t i = 1; i < description.loads.size(); ++i) {
    const LoadTriple& load = description.loads[i].completed;
    if (sameValue(first.pressure, load.pressure) && sameValue(first.radius, load.radius)) continue;
    return elementPath("loads", i) + ": pressure " + quantityText(load.pressure, stress) + " and radius " +
           quantityText(load.radius, length) + " differ from loads[1]'s " +
           quantityText(first.pressure, stress) + " and " + quantityText(first.radius, length) +
           ": the classic engine takes identical loads; use --engine converged";
  }
  return std::nullopt;
}

}  // namespace

std::optional<FieldError> checkDescription(const ProblemDescription& description) { return Checker(description).run(); }

std::optional<FieldError> checkStructure(const ProblemDescription& description) {
  return Checker(description).runStructure();
}

// Gives the first reason the classic engine cannot take the problem, or nothing when it can.
// Counts equal to a maximum still pass. The depths are resolved against the layers, so the
// description should have passed its own checks first.
std::optional<std::string> classicCannotRepresent(const ProblemDescription& description) {
  if (description.layers.size() > MaxLayers) return classicTakesAtMost(description.layers.size(), "layers", MaxLayers);
  for (std::size_t i = 0; i < description.interfaces.size(); ++i) {
    if (description.interfaces[i].bond == BondKind::Bonded) continue;
    const char* kind = description.interfaces[i].bond == BondKind::Slip ? "slipping" : "frictionless";
    return elementPath("interfaces", i) + ": a " + kind +
           " interface: the classic engine takes bonded layers only; use --engine converged";
  }
  if (description.loads.size() > MaxLoads) return classicTakesAtMost(description.loads.size(), "loads", MaxLoads);
  if (auto why = unequalLoad(description)) return why;
  // Points are counted after expansion, so a grid is measured by the points it makes.
  const std::size_t points = expandedPoints(description).size();
  if (points > MaxPoints) return classicTakesAtMost(points, "points", MaxPoints);
  if (description.depths.size() > MaxDepths) return classicTakesAtMost(description.depths.size(), "depths", MaxDepths);
  for (std::size_t i = 0; i < description.depths.size(); ++i) {
    const ResolvedDepth depth = resolveDepth(description, description.depths[i]);
    // A depth marked as the lower side of an interface is refused, since the classic engine would
    // answer for the layer above: the top of layer 2 would be evaluated in layer 1.
    if (!depth.lowerSide) continue;
    return elementPath("depths", i) + ": the top of layer " + std::to_string(depth.layer) +
           " lies on an interface, where the classic engine evaluates in layer " +
           std::to_string(depth.layer - 1) + "; use --engine converged";
  }
  return std::nullopt;
}

std::string structureLayersText(std::size_t layers) {
  return "the structure has " + std::to_string(layers) + (layers == 1 ? " layer" : " layers");
}

}  // namespace lamso5::problem
