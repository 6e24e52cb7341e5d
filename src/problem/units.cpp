// Unit factors and names of the problem file.
#include "problem/units.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

namespace lamso5::problem {

// The millimetre is the common unit that convertLength goes through. The switch has no default,
// and the return after it only serves a value outside the enumerators.
double millimetresPer(LengthUnit unit) {
  switch (unit) {
    case LengthUnit::Millimetre: return 1.0;
    case LengthUnit::Metre: return 1000.0;
    case LengthUnit::Inch: return 25.4;
  }
  return 1.0;
}

double pascalsPer(StressUnit unit) {
  switch (unit) {
    case StressUnit::Kilopascal: return 1.0e3;
    case StressUnit::Megapascal: return 1.0e6;
    // This is one pound-force on one square inch: 4.4482216152605 N / (0.0254 m)^2. It has to stay
    // consistent with the factors for the inch and the pound-force.
    case StressUnit::Psi: return 6894.757293168361;
  }
  return 1.0;
}

double newtonsPer(ForceUnit unit) {
  switch (unit) {
    case ForceUnit::Newton: return 1.0;
    case ForceUnit::Kilonewton: return 1.0e3;
    case ForceUnit::PoundForce: return 4.4482216152605;
  }
  return 1.0;
}

double convertLength(double value, LengthUnit from, LengthUnit to) {
  // Equal units return the value untouched, so no rounding creeps in. Otherwise it goes through
  // millimetres: 10 in is 254 mm, hence 0.254 m.
  return from == to ? value : value * millimetresPer(from) / millimetresPer(to);
}

double convertStress(double value, StressUnit from, StressUnit to) {
  return from == to ? value : value * pascalsPer(from) / pascalsPer(to);
}

double convertForce(double value, ForceUnit from, ForceUnit to) {
  return from == to ? value : value * newtonsPer(from) / newtonsPer(to);
}

double convertStiffness(double value, const Units& from, const Units& to) {
  // The length stands in the denominator, so the stress is divided by what one old length unit
  // measures in the new one: 100 psi/in is 0.68948 MPa / 25.4 mm, about 0.02714 MPa/mm.
  return convertStress(value, from.stress, to.stress) / convertLength(1.0, from.length, to.length);
}

// Newtons in one stress unit times one length unit squared.
static double newtonsPerStressArea(const Units& units) {
  // Metres, because a pascal is a newton per square metre. With MPa and mm this gives 1e6 *
  // 0.001^2 = 1 N, with psi and inches one pound-force.
  const double metres = millimetresPer(units.length) / 1000.0;
  return pascalsPer(units.stress) * metres * metres;
}

double forceInStressArea(double force, const Units& units) {
  // 40 kN with MPa and mm becomes 40000 MPa mm^2. stressAreaInForce is the inverse.
  return force * newtonsPer(units.force) / newtonsPerStressArea(units);
}

double stressAreaInForce(double stressArea, const Units& units) {
  return stressArea * newtonsPerStressArea(units) / newtonsPer(units.force);
}

namespace {

template <typename Unit>
using NameTable = std::array<std::pair<Unit, std::string_view>, 3>;

constexpr NameTable<LengthUnit> lengthNames{
    {{LengthUnit::Millimetre, "mm"}, {LengthUnit::Metre, "m"}, {LengthUnit::Inch, "in"}}};
constexpr NameTable<StressUnit> stressNames{
    {{StressUnit::Kilopascal, "kPa"}, {StressUnit::Megapascal, "MPa"}, {StressUnit::Psi, "psi"}}};
constexpr NameTable<ForceUnit> forceNames{
    {{ForceUnit::Newton, "N"}, {ForceUnit::Kilonewton, "kN"}, {ForceUnit::PoundForce, "lbf"}}};

// The views point into string literals and stay valid for the whole run. A unit not in the table
// gives an empty name, which quantityText treats as no unit.
template <typename Unit>
std::string_view nameIn(const NameTable<Unit>& table, Unit unit) {
  for (const auto& [u, name] : table)
    if (u == unit) return name;
  return "";
}

// The match is exact and case-sensitive: "MPa" is found, "mpa" gives nullopt.
template <typename Unit>
std::optional<Unit> unitIn(const NameTable<Unit>& table, std::string_view name) {
  for (const auto& [unit, n] : table)
    if (n == name) return unit;
  return std::nullopt;
}

}  // namespace

std::string_view unitName(LengthUnit unit) { return nameIn(lengthNames, unit); }
std::string_view unitName(StressUnit unit) { return nameIn(stressNames, unit); }
std::string_view unitName(ForceUnit unit) { return nameIn(forceNames, unit); }
std::optional<LengthUnit> lengthUnitNamed(std::string_view name) { return unitIn(lengthNames, name); }
std::optional<StressUnit> stressUnitNamed(std::string_view name) { return unitIn(stressNames, name); }
std::optional<ForceUnit> forceUnitNamed(std::string_view name) { return unitIn(forceNames, name); }

std::string numberText(double value) {
  char text[40];
  // The same test for whole numbers as in the writer, but the rest is rounded to seven digits, so
  // this text is for reading and not for storing a value. Below 1e15 the "%.0f" form has at most
  // 15 digits and a sign, which fits the buffer.
  if (value == std::trunc(value) && std::fabs(value) < 1e15)
    std::snprintf(text, sizeof text, "%.0f", value);
  else
    std::snprintf(text, sizeof text, "%.7g", value);
  return text;
}

std::string quantityText(double value, std::string_view unit) {
  std::string text = numberText(value);
  if (unit.empty()) return text;
  text += ' ';
  text += unit;
  return text;
}

std::string stiffnessUnitName(const Units& units) {
  std::string name(unitName(units.stress));
  name += '/';
  name += unitName(units.length);
  return name;
}

}  // namespace lamso5::problem
