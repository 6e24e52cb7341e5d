// The drop builder's conversion and checks, in the order a drop is read:
// load, radius, sensors.
#include "backcalc/drop_builder.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lamso5::backcalc {
namespace {

// Turns a plate load, a radius and sensor readings into the fit's drop, or into the first fault
// found. buildDrop checks load and radius, divides a force by the plate's area to get a pressure,
// then passes the filled drop to dropFault and last to beyondMeasure. The order matters: the
// division needs a positive radius, and the range comparisons need the finite numbers that
// dropFault lets through. Faults come back as values, and no state is kept between calls.
bool positive(double value) { return std::isfinite(value) && value > 0; }

// Serves NaN and infinity too, since positive refuses them along with zero and negatives. For the
// load and the radius, sensor is just 0.
DropFault notPositive(DropPart part, std::size_t sensor, double value, const char* rule) {
  return {part, sensor, problem::numberText(value), "is not positive", rule};
}

const char* const loadRule = "the drop's pressure and plate radius must be positive";

// What a deflectometer can measure, in millimetres: no pavement under a
// plate load deflects by less than a nanometre or by more than a metre, and
// no sensor stands ten metres from the plate. Values beyond are not
// deflections or offsets in the structure's units (nor numbers the fit can
// work with: 1e-320 is below the doubles' normal range).
constexpr double leastDeflection = 1e-6;
constexpr double largestDeflection = 1000;
constexpr double farthestOffset = 10000;

// A limit in the structure's length unit, with that unit's name.
std::string limitText(double millimetres, const problem::Units& units) {
  return problem::quantityText(problem::convertLength(millimetres, problem::LengthUnit::Millimetre, units.length),
                               problem::unitName(units.length));
}

// The first deflection or offset a deflectometer cannot have measured.
std::optional<DropFault> beyondMeasure(const Drop& drop, const problem::Units& units) {
  // The limits are held in millimetres, so each is brought into the structure's length unit before
  // it meets a drop's number: with metres, 10000 mm becomes 10.
  const auto inUnits = [&](double millimetres) {
    return problem::convertLength(millimetres, problem::LengthUnit::Millimetre, units.length);
  };
  for (std::size_t sensor = 0; sensor < drop.offsets.size(); ++sensor)
    if (drop.offsets[sensor] > inUnits(farthestOffset))
      return DropFault{DropPart::Offsets, sensor, problem::numberText(drop.offsets[sensor]),
                       "lies beyond " + limitText(farthestOffset, units) + ", farther than a deflectometer's sensors",
                       "every sensor offset must lie within " + limitText(farthestOffset, units) + " of the plate"};
  const std::string range = limitText(leastDeflection, units) + " to " + limitText(largestDeflection, units);
  for (std::size_t sensor = 0; sensor < drop.deflections.size(); ++sensor) {
    const double d = drop.deflections[sensor];
    // Both ends of the range pass. NaN would make both comparisons false and pass as well, so
    // dropFault must have run first.
    if (d < inUnits(leastDeflection) || d > inUnits(largestDeflection))
      return DropFault{DropPart::Deflections, sensor, problem::numberText(d),
                       "is not a deflection a pavement shows (" + range + ")",
                       "every measured deflection must lie within " + range};
  }
  return std::nullopt;
}

}  // namespace

std::string DropFault::detail(std::string_view unit) const {
  // An empty value marks a fault about a count, where a unit has no meaning, so the unit is left
  // out.
  if (value.empty()) return fault;
  return value + (unit.empty() ? "" : " " + std::string(unit)) + " " + fault;
}

std::optional<DropFault> dropFault(const Drop& drop) {
  if (!positive(drop.pressure)) return notPositive(DropPart::Load, 0, drop.pressure, loadRule);
  if (!positive(drop.radius)) return notPositive(DropPart::Radius, 0, drop.radius, loadRule);
  if (drop.offsets.empty())
    return DropFault{DropPart::Offsets, 0, "", "no sensors; give at least one", "the drop has no sensors"};
  // The sizes are compared before the contents, so from here on one sensor index fits both lists.
  if (drop.offsets.size() != drop.deflections.size())
    return DropFault{DropPart::Deflections, 0, "",
                     std::to_string(drop.deflections.size()) + " values for " + std::to_string(drop.offsets.size()) +
                         " offsets",
                     "the drop needs a deflection for every sensor"};
  for (auto offset = drop.offsets.begin(); offset != drop.offsets.end(); ++offset) {
    const auto sensor = static_cast<std::size_t>(offset - drop.offsets.begin());
    if (!(std::isfinite(*offset) && *offset >= 0))
      return DropFault{DropPart::Offsets, sensor, problem::numberText(*offset), "is not zero or positive",
                       "every sensor offset must be zero or positive"};
    // The search covers just the offsets before this one, and std::find returns its end, here
    // offset itself, when none is equal. Offsets 0, 300, 0 therefore report sensor 2, the repeat.
    if (std::find(drop.offsets.begin(), offset, *offset) != offset)
      return DropFault{DropPart::Offsets, sensor, problem::numberText(*offset), "is given twice",
                       "every sensor offset must be given once"};
  }
  for (std::size_t sensor = 0; sensor < drop.deflections.size(); ++sensor)
    if (!positive(drop.deflections[sensor]))
      return notPositive(DropPart::Deflections, sensor, drop.deflections[sensor],
                         "every measured deflection must be positive");
  return std::nullopt;
}

BuiltDrop buildDrop(DropValues values, const problem::Units& units) {
  Drop drop;
  drop.station = std::move(values.station);
  drop.radius = values.radius;
  // Tested before the conversion, so the fault shows the load as given and not a pressure derived
  // from it.
  if (!positive(values.load.value)) return {std::nullopt, notPositive(DropPart::Load, 0, values.load.value, loadRule)};
  if (!positive(values.radius)) return {std::nullopt, notPositive(DropPart::Radius, 0, values.radius, loadRule)};
  if (values.load.kind == LoadKind::Force) {
    const double area = std::numbers::pi * values.radius * values.radius;
    // A converted force of 50000 on a radius of 150 gives 50000 / 70686, about 0.707.
    drop.pressure = problem::forceInStressArea(values.load.value, units) / area;
    // A positive force and radius can still leave the range of doubles: a radius of 1e200 squares
    // to infinity and the pressure falls to 0, while 1e-200 squares to 0 and the pressure becomes
    // infinite.
    if (!positive(drop.pressure))
      return {std::nullopt, DropFault{DropPart::Load, 0, problem::numberText(values.load.value),
                                      "gives a pressure beyond the range of numbers", loadRule}};
  } else {
    drop.pressure = values.load.value;
  }
  // The parameter is this function's own copy, so its lists can be moved out; they must not be
  // read from values afterwards.
  drop.offsets = std::move(values.offsets);
  drop.deflections = std::move(values.deflections);
  if (std::optional<DropFault> fault = dropFault(drop)) return {std::nullopt, std::move(fault)};
  if (std::optional<DropFault> fault = beyondMeasure(drop, units)) return {std::nullopt, std::move(fault)};
  return {std::move(drop), std::nullopt};
}

}  // namespace lamso5::backcalc
