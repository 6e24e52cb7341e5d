// The units deflectometer files declare by name (micrometres and mils
// beside the problem files' units, Celsius and Fahrenheit, chainage in
// metres, kilometres or feet) and the conversion of their values to the
// structure's units.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "backcalc/drop_builder.h"
#include "problem/units.h"

namespace lamso5::survey {

// A length unit as a problem file's unit times `multiplier` / `divisor`:
// µm is mm / 1000, so that a whole number of micrometres becomes the very
// double its millimetres are written as.
struct DeviceLength {
  problem::LengthUnit base = problem::LengthUnit::Millimetre;
  double multiplier = 1;
  double divisor = 1;
  std::string name;
  double in(double value, problem::LengthUnit target) const;
};

// "mm", "cm", "m", "um" (or "µm", "micron", "microns"), "in", "mil" (or
// "mils"); letter case ignored.
std::optional<DeviceLength> deviceLengthNamed(std::string_view name);

// A load unit: a force ("N", "kN", "lbf") or a stress ("kPa", "MPa", "psi").
struct DeviceLoad {
  backcalc::LoadKind kind = backcalc::LoadKind::Force;
  problem::ForceUnit force = problem::ForceUnit::Kilonewton;
  problem::StressUnit stress = problem::StressUnit::Kilopascal;
  std::string name;
  double in(double value, const problem::Units& target) const;
};
std::optional<DeviceLoad> deviceLoadNamed(std::string_view name);

enum class TemperatureScale { Celsius, Fahrenheit };
// "C", "F" (or "Celsius", "Fahrenheit", "degC", "degF", "°C", "°F").
std::optional<TemperatureScale> temperatureScaleNamed(std::string_view name);
double celsiusOf(double value, TemperatureScale scale);

// Chainage units: "m", "km", "ft"; the value in metres.
std::optional<double> metresPerDistanceNamed(std::string_view name);

}  // namespace lamso5::survey
