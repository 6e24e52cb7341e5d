// Placing the tyres of single, tandem and tridem axles with single or dual
// wheels, and reading an axle group's keys.
#include "problem/axle_groups.h"

#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "problem/field_path.h"
#include "problem/json_walk.h"

namespace lamso5::problem {

// The tyres that tyresOf places. A tandem with dual wheels has 2 x 1 x 2 = 4 without a track and 8
// with one.
int tyreCount(const AxleGroup& group) {
  const int ends = group.track ? 2 : 1;
  // One end modelled alone still carries its share only: half the group's load.
  return static_cast<int>(group.axles) * ends * static_cast<int>(group.wheels);
}

// The divisor counts both ends whether or not a track is given, so modelling one end leaves the
// load per tyre unchanged. A tandem with dual wheels and a load of 32000 gives 32000 / (2 x 2 x 2)
// = 4000 per tyre.
double tyreLoad(const AxleGroup& group) {
  return group.load / (2.0 * static_cast<int>(group.axles) * static_cast<int>(group.wheels));
}

std::vector<Tyre> tyresOf(const AxleGroup& group, const problem::Units& units) {
  // The force is first brought to the stress unit times the square of the length unit, so that
  // force = pi x radius^2 x pressure holds in the file's own units.
  const double force = problem::forceInStressArea(tyreLoad(group), units);
  double pressure = 0, radius = 0;
  if (group.pressure) {
    pressure = *group.pressure;
    radius = std::sqrt(force / (std::numbers::pi * pressure));
  } else {
    radius = group.radius.value_or(0);
    pressure = force / (std::numbers::pi * radius * radius);
  }
  const int axles = static_cast<int>(group.axles);
  std::vector<double> ends = {group.x};
  if (group.track) ends.push_back(group.x + *group.track);
  std::vector<double> offsets = {0.0};
  // The two tyres lie half the spacing to either side of the wheel's centre: a spacing of 13 gives
  // -6.5 and 6.5.
  if (group.wheels == WheelsPerEnd::Dual) offsets = {-group.dualSpacing / 2, group.dualSpacing / 2};
  std::vector<Tyre> tyres;
  for (int a = 0; a < axles; ++a) {
    // Centres the axles on group.y: factors -0.5 and 0.5 for a tandem, -1, 0 and 1 for a tridem.
    // For a single axle the factor is 0, so its unset spacing has no effect.
    const double y = group.y + (a - (axles - 1) / 2.0) * group.axleSpacing;
    for (double end : ends)
      for (double offset : offsets) tyres.push_back({end + offset, y, pressure, radius});
  }
  return tyres;
}

namespace {

std::string lengthText(double v, const Units& units) { return quantityText(v, unitName(units.length)); }

std::optional<double> positiveOf(const Json& object, const std::string& path, std::string_view key,
                                 std::string_view unit) {
  const std::optional<double> v = optionalNumber(object, path, key);
  // Written as a negation so that NaN is refused along with zero and negative values. An absent
  // key passes through as an empty optional, and the caller decides whether that is allowed.
  if (v && !(*v > 0)) refuse(memberPath(path, key), quantityText(*v, unit) + " is not positive");
  return v;
}

}  // namespace

AxleGroup readAxleGroup(const Json& value, const std::string& path, const Units& units) {
  const std::string_view length = unitName(units.length), stress = unitName(units.stress);
  AxleGroup a;
  a.axles = static_cast<AxleCount>(
      1 + word(required(value, path, "axles"), memberPath(path, "axles"), {"single", "tandem", "tridem"}));
  a.wheels = static_cast<WheelsPerEnd>(
      1 + word(required(value, path, "wheels"), memberPath(path, "wheels"), {"single", "dual"}));
  // Must come before the next line, which dereferences an optional that positiveOf leaves empty
  // for an absent key.
  required(value, path, "load");
  a.load = *positiveOf(value, path, "load", unitName(units.force));
  a.pressure = positiveOf(value, path, "pressure", stress);
  a.radius = positiveOf(value, path, "radius", length);
  // Equal answers mean both or neither was given.
  if (a.pressure.has_value() == a.radius.has_value())
    refuse(path, "give one of \"pressure\" and \"radius\": the other follows from the load per tyre");
  // Needs the axles, wheels, load and pressure or radius read above. The spacings and the track
  // are still unset here, but they move only the tyres' positions, not the radius.
  const double radius = tyresOf(a, units).front().radius;
  const std::optional<double> axleSpacing = positiveOf(value, path, "axle_spacing", length);
  if (a.axles == AxleCount::Single && axleSpacing) refuse(memberPath(path, "axle_spacing"), "given for a single axle");
  if (a.axles != AxleCount::Single) {
    if (!axleSpacing) refuse(memberPath(path, "axle_spacing"), "missing; a tandem or tridem needs its axle spacing");
    a.axleSpacing = *axleSpacing;
    if (a.axleSpacing < 2 * radius)
      refuse(memberPath(path, "axle_spacing"), lengthText(a.axleSpacing, units) + " is less than a tyre's diameter, " +
                                                   lengthText(2 * radius, units));
  }
  const std::optional<double> dualSpacing = positiveOf(value, path, "dual_spacing", length);
  if (a.wheels == WheelsPerEnd::Single && dualSpacing) refuse(memberPath(path, "dual_spacing"), "given for single wheels");
  if (a.wheels == WheelsPerEnd::Dual) {
    if (!dualSpacing)
      refuse(memberPath(path, "dual_spacing"), "missing; a dual wheel needs its tyres' centre-to-centre spacing");
    a.dualSpacing = *dualSpacing;
    if (a.dualSpacing < 2 * radius)
      refuse(memberPath(path, "dual_spacing"), lengthText(a.dualSpacing, units) + " is less than a tyre's diameter, " +
                                                   lengthText(2 * radius, units) + ": the tyres would overlap");
  }
  a.track = positiveOf(value, path, "track", length);
  // The facing tyres of the two ends each reach half the dual spacing plus one radius inwards.
  // With a dual spacing of 13 and a radius of 4 the track must be at least 21; for single wheels
  // the dual spacing is still 0, leaving one diameter.
  if (a.track && *a.track < a.dualSpacing + 2 * radius)
    refuse(memberPath(path, "track"), lengthText(*a.track, units) + " leaves the two ends' wheels overlapping");
  return a;
}

}  // namespace lamso5::problem
