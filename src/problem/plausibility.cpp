// The limits converted to the file's units, and the slip each points to:
// a value in the other system's unit or in a unit a thousand times smaller.
#include "problem/plausibility.h"

#include "problem/field_path.h"

namespace lamso5::problem {
namespace {

// "435000 MPa is above steel's 210000 MPa; were psi meant?"
std::string above(double value, double limit, std::string_view unit, const std::string& what, const char* slip) {
  return quantityText(value, unit) + " is above " + what + " " + quantityText(limit, unit) + "; were " + slip +
         " meant?";
}

// The unit a modulus too large in its unit was likely typed in.
const char* modulusSlip(StressUnit unit) {
  switch (unit) {
    case StressUnit::Megapascal: return "psi or kPa";
    case StressUnit::Kilopascal: return "Pa or psi";
    case StressUnit::Psi: break;
  }
  return "Pa or kPa";
}

// The same for a pressure, typed in a unit a thousand times smaller.
const char* pressureSlip(StressUnit unit) { return unit == StressUnit::Kilopascal ? "Pa" : "kPa"; }

// The same for a force.
const char* forceSlip(ForceUnit unit) { return unit == ForceUnit::Newton ? "mN" : "N"; }

}  // namespace

std::vector<FieldError> implausibleValues(const ProblemDescription& description) {
  std::vector<FieldError> found;
  const Units& units = description.units;
  const double modulus = convertStress(mostPlausibleModulus, StressUnit::Megapascal, units.stress);
  const double pressure = convertStress(mostPlausiblePressure, StressUnit::Megapascal, units.stress);
  const double force = convertForce(mostPlausibleForce, ForceUnit::Kilonewton, units.force);
  const std::string_view stressUnit = unitName(units.stress), forceUnit = unitName(units.force);
  for (std::size_t i = 0; i < description.layers.size(); ++i) {
    const double given = description.layers[i].modulus;
    if (given > modulus)
      found.push_back({memberPath(elementPath("layers", i), "modulus"),
                       above(given, modulus, stressUnit, "steel's", modulusSlip(units.stress))});
  }
  for (std::size_t i = 0; i < description.loads.size(); ++i) {
    const LoadTriple& load = description.loads[i].completed;
    const std::string path = elementPath("loads", i);
    if (load.pressure > pressure)
      found.push_back({memberPath(path, "pressure"), above(load.pressure, pressure, stressUnit, "any tyre's",
                                                           pressureSlip(units.stress))});
    if (load.force > force)
      found.push_back({memberPath(path, "force"), above(load.force, force, forceUnit, "any wheel's",
                                                        forceSlip(units.force))});
  }
  return found;
}

std::optional<std::string> implausibleDeflection(double deflection, const Units& units) {
  const double limit = convertLength(mostPlausibleDeflection, LengthUnit::Millimetre, units.length);
  if (!(deflection > limit)) return std::nullopt;
  return above(deflection, limit, unitName(units.length), "any pavement's deflection",
               units.length == LengthUnit::Inch ? "mils" : "micrometres");
}

}  // namespace lamso5::problem
