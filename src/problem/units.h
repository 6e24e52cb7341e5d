// The units of a problem file (length, stress, force), their exact
// conversion factors, and the conversion of values and whole problems.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace lamso5::problem {

enum class LengthUnit { Millimetre, Metre, Inch };
enum class StressUnit { Kilopascal, Megapascal, Psi };
enum class ForceUnit { Newton, Kilonewton, PoundForce };

struct Units {
  LengthUnit length = LengthUnit::Inch;
  StressUnit stress = StressUnit::Psi;
  ForceUnit force = ForceUnit::PoundForce;
  bool operator==(const Units&) const = default;
};

inline constexpr Units usUnits{LengthUnit::Inch, StressUnit::Psi, ForceUnit::PoundForce};
inline constexpr Units siUnits{LengthUnit::Millimetre, StressUnit::Megapascal, ForceUnit::Kilonewton};

// Exact definitions: 1 in = 25.4 mm, 1 psi = 6894.757293168361 Pa,
// 1 lbf = 4.4482216152605 N.
double millimetresPer(LengthUnit unit);
double pascalsPer(StressUnit unit);
double newtonsPer(ForceUnit unit);

double convertLength(double value, LengthUnit from, LengthUnit to);
double convertStress(double value, StressUnit from, StressUnit to);
double convertForce(double value, ForceUnit from, ForceUnit to);
// A stiffness (stress per length) from one unit system to another.
double convertStiffness(double value, const Units& from, const Units& to);

// A force as stress x length^2 of the same units: the converged engine works
// in the file's length and stress, so loads reach it as pressure and radius
// and a given force must first be expressed in those units.
double forceInStressArea(double force, const Units& units);
double stressAreaInForce(double stressArea, const Units& units);

// The names the problem file uses: "mm", "m", "in", "kPa", "MPa", "psi",
// "N", "kN", "lbf".
std::string_view unitName(LengthUnit unit);
std::string_view unitName(StressUnit unit);
std::string_view unitName(ForceUnit unit);
std::optional<LengthUnit> lengthUnitNamed(std::string_view name);
std::optional<StressUnit> stressUnitNamed(std::string_view name);
std::optional<ForceUnit> forceUnitNamed(std::string_view name);

// A number for a message: whole numbers in full ("400000"), others to
// seven significant digits ("134.8671", "0.0004"); and with a unit after a
// blank ("0.7 MPa").
std::string numberText(double value);
std::string quantityText(double value, std::string_view unit);
// The unit of a stiffness: stress per length ("MPa/mm").
std::string stiffnessUnitName(const Units& units);

}  // namespace lamso5::problem
