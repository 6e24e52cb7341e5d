// Operations on a problem description: its points, its completed loads, its
// layer depths, the layer of a depth, and the same problem in other units.
#include "problem/problem_description.h"

#include <cmath>

#include "model/circle_load.h"

namespace lamso5::problem {

// A grid takes precedence over the list. With x values 1, 2 and y values 5, 6 the result is (1,5),
// (1,6), (2,5), (2,6); a grid with no values on one axis gives no points.
std::vector<PointDescription> expandedPoints(const ProblemDescription& description) {
  if (!description.grid) return description.points;
  std::vector<PointDescription> points;
  points.reserve(description.grid->x.size() * description.grid->y.size());
  for (double x : description.grid->x)
    for (double y : description.grid->y) points.push_back({x, y});
  return points;
}

namespace {

// An absent, zero or negative value counts as not given.
bool positive(const std::optional<double>& value) { return value && *value > 0; }

void completeLoad(LoadDescription& load, const Units& units) {
  const bool hasForce = positive(load.force);
  const bool hasPressure = positive(load.pressure);
  const bool hasRadius = positive(load.radius);
  // The three flags add up as 0 or 1. Below two, the completed triple keeps whatever it held
  // before.
  if (hasForce + hasPressure + hasRadius < 2) return;
  LoadTriple& t = load.completed;
  t.force = load.force.value_or(0);
  t.pressure = load.pressure.value_or(0);
  t.radius = load.radius.value_or(0);
  // With all three given they are taken as they stand; whether they agree with each other is not
  // tested here.
  if (hasForce && hasPressure && hasRadius) return;
  // Exactly one quantity is missing at this point, so when radius and pressure are there it must
  // be the force.
  const LoadQuantity missing = !hasRadius ? LoadQuantity::Radius : !hasPressure ? LoadQuantity::Pressure : LoadQuantity::Force;
  // The rule takes the force in stress x length^2 of the problem's units.
  const CircleLoad<double> completed =
      completedCircleLoad<double>({forceInStressArea(t.force, units), t.pressure, t.radius}, missing, classicInversePi);
  t.pressure = completed.pressure;
  t.radius = completed.radius;
  // A given force is not written back, so it keeps its exact value instead of passing through two
  // unit conversions.
  if (missing == LoadQuantity::Force) t.force = stressAreaInForce(completed.force, units);
}

}  // namespace

void completeLoads(ProblemDescription& description) {
  for (LoadDescription& load : description.loads) completeLoad(load, description.units);
}

std::vector<double> layerBottoms(const ProblemDescription& description) {
  std::vector<double> bottoms;
  double depth = 0;
  // Thicknesses 4, 8 and none give bottoms 4 and 12. The sum ends at the first layer without a
  // thickness, so the result can be shorter than the layers.
  for (const LayerDescription& layer : description.layers) {
    if (!layer.thickness) break;
    depth += *layer.thickness;
    bottoms.push_back(depth);
  }
  return bottoms;
}

ResolvedDepth resolveDepth(const ProblemDescription& description, const DepthDescription& depth) {
  const std::vector<double> bottoms = layerBottoms(description);
  const int layers = static_cast<int>(description.layers.size());
  if (const double* z = std::get_if<double>(&depth)) {
    const double tolerance = convertLength(0.001, LengthUnit::Inch, description.units.length);
    // The last layer is left out because its bottom is no interface. With bottoms 4 and 12 in
    // above a third layer, 4.0005 becomes 4 in layer 1, 4.002 stays in layer 2 and 13 falls
    // through to layer 3.
    for (int k = 0; k + 1 < layers && k < static_cast<int>(bottoms.size()); ++k)
      if (*z <= bottoms[k] + tolerance) return {*z > bottoms[k] ? bottoms[k] : *z, k + 1, false};
    return {*z, layers > 0 ? layers : 1, false};
  }
  const LayerSelector& selector = std::get<LayerSelector>(depth);
  const int k = selector.layer;
  // Layer 0 gives depth 0, which makes the surface the top of layer 1. A layer without a bottom
  // gives 0 too, hence the precondition on the selector.
  auto bottomOf = [&](int layer) {
    return layer >= 1 && layer <= static_cast<int>(bottoms.size()) ? bottoms[layer - 1] : 0.0;
  };
  // The top of layer 2 and the bottom of layer 1 share one depth; the flag and the layer number
  // tell them apart. The surface has no layer above it, so layer 1 gets false.
  if (selector.at == LayerEnd::Top) return {bottomOf(k - 1), k, k > 1};
  return {bottomOf(k), k, false};
}

namespace {

struct UnitChange {
  Units from;
  Units to;
  double length(double v) const { return convertLength(v, from.length, to.length); }
  double stress(double v) const { return convertStress(v, from.stress, to.stress); }
  double force(double v) const { return convertForce(v, from.force, to.force); }
  // The overloads for optional values keep an absent value absent.
  std::optional<double> length(const std::optional<double>& v) const {
    return v ? std::optional<double>(length(*v)) : std::nullopt;
  }
  std::optional<double> stress(const std::optional<double>& v) const {
    return v ? std::optional<double>(stress(*v)) : std::nullopt;
  }
  std::optional<double> force(const std::optional<double>& v) const {
    return v ? std::optional<double>(force(*v)) : std::nullopt;
  }
};

}  // namespace

ProblemDescription convertUnits(const ProblemDescription& description, const Units& to) {
  const UnitChange change{description.units, to};
  ProblemDescription out = description;
  out.units = to;
  for (LayerDescription& layer : out.layers) {
    layer.thickness = change.length(layer.thickness);
    layer.modulus = change.stress(layer.modulus);
  }
  for (InterfaceDescription& interface : out.interfaces)
    interface.stiffness = convertStiffness(interface.stiffness, description.units, to);
  for (LoadDescription& load : out.loads) {
    load.x = change.length(load.x);
    load.y = change.length(load.y);
    load.force = change.force(load.force);
    load.pressure = change.stress(load.pressure);
    load.radius = change.length(load.radius);
    // completeLoads skips loads with fewer than two positive quantities, so a triple left here
    // would stay in the old units.
    load.completed = {};
  }
  for (PointDescription& point : out.points) point = {change.length(point.x), change.length(point.y)};
  if (out.grid) {
    for (double& x : out.grid->x) x = change.length(x);
    for (double& y : out.grid->y) y = change.length(y);
  }
  // A layer selector carries no length and stays as it is.
  for (DepthDescription& depth : out.depths)
    if (double* z = std::get_if<double>(&depth)) *z = change.length(*z);
  // This comes last, because it reads the new units together with the converted quantities.
  completeLoads(out);
  return out;
}

}  // namespace lamso5::problem
