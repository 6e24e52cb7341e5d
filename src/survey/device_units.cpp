// The unit names of deflectometer files and their conversions.
#include "survey/device_units.h"

#include <algorithm>
#include <cctype>

namespace lamso5::survey {
namespace {

// The cast to unsigned char is required: tolower is undefined for negative values, which the bytes
// of a UTF-8 sign become where char is signed.
std::string lower(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return out;
}

bool oneOf(const std::string& name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

}  // namespace

// Multiplies before dividing, so 250 micrometres become 250 / 1000 = 0.25 mm with a single
// rounding; a stored factor of 0.001 would itself be inexact.
double DeviceLength::in(double value, problem::LengthUnit target) const {
  return problem::convertLength(value * multiplier / divisor, base, target);
}

// Matching uses the lowered name, while the result keeps the spelling given. An unknown name
// yields nullopt, leaving the refusal to the caller.
std::optional<DeviceLength> deviceLengthNamed(std::string_view text) {
  using problem::LengthUnit;
  const std::string name = lower(text);
  const std::string given(text);
  if (name == "mm") return DeviceLength{LengthUnit::Millimetre, 1, 1, given};
  if (name == "cm") return DeviceLength{LengthUnit::Millimetre, 10, 1, given};
  if (name == "m") return DeviceLength{LengthUnit::Metre, 1, 1, given};
  // Unicode has two look-alike signs for micro, the micro sign and the Greek letter mu; both UTF-8
  // forms are accepted.
  if (oneOf(name, {"um", "\xC2\xB5m", "\xCE\xBCm", "micron", "microns"}))
    return DeviceLength{LengthUnit::Millimetre, 1, 1000, given};
  if (oneOf(name, {"in", "inch"})) return DeviceLength{LengthUnit::Inch, 1, 1, given};
  if (oneOf(name, {"mil", "mils"})) return DeviceLength{LengthUnit::Inch, 1, 1000, given};
  return std::nullopt;
}

// The kind selects which unit is read; the other one is only a placeholder, as deviceLoadNamed
// leaves it value-initialised.
double DeviceLoad::in(double value, const problem::Units& target) const {
  return kind == backcalc::LoadKind::Force ? problem::convertForce(value, force, target.force)
                                           : problem::convertStress(value, stress, target.stress);
}

std::optional<DeviceLoad> deviceLoadNamed(std::string_view text) {
  const std::string name = lower(text);
  // Both sides are lowered, so the names follow unitName and a change of spelling there changes
  // what is accepted here.
  for (problem::ForceUnit unit : {problem::ForceUnit::Newton, problem::ForceUnit::Kilonewton, problem::ForceUnit::PoundForce})
    if (name == lower(problem::unitName(unit))) return DeviceLoad{backcalc::LoadKind::Force, unit, {}, std::string(text)};
  for (problem::StressUnit unit : {problem::StressUnit::Kilopascal, problem::StressUnit::Megapascal, problem::StressUnit::Psi})
    if (name == lower(problem::unitName(unit))) return DeviceLoad{backcalc::LoadKind::Pressure, {}, unit, std::string(text)};
  return std::nullopt;
}

std::optional<TemperatureScale> temperatureScaleNamed(std::string_view text) {
  const std::string name = lower(text);
  // The literal is split before the c because a hex escape takes in every hex digit that follows,
  // and c is one; the f below needs the same.
  if (oneOf(name, {"c", "celsius", "degc", "\xC2\xB0" "c"})) return TemperatureScale::Celsius;
  if (oneOf(name, {"f", "fahrenheit", "degf", "\xC2\xB0" "f"})) return TemperatureScale::Fahrenheit;
  return std::nullopt;
}

double celsiusOf(double value, TemperatureScale scale) {
  // The value is a double, so 5 / 9 is not an integer division: 68 °F gives 36 * 5 / 9 = 20.
  return scale == TemperatureScale::Celsius ? value : (value - 32) * 5 / 9;
}

std::optional<double> metresPerDistanceNamed(std::string_view text) {
  const std::string name = lower(text);
  if (name == "m") return 1.0;
  if (name == "km") return 1000.0;
  if (oneOf(name, {"ft", "feet"})) return 0.3048;
  return std::nullopt;
}

}  // namespace lamso5::survey
