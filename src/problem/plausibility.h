// Values a problem file holds that no pavement has in the file's units,
// such as a modulus typed in psi in an SI file: named with the likely slip,
// as warnings that change nothing (or, strictly, as faults).
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "problem/problem_checks.h"
#include "problem/problem_description.h"

namespace lamso5::problem {

// The limits, in SI units: above steel's modulus, a tyre pressure above
// 5 MPa, a wheel load above 1000 kN (an aircraft's is some 300 kN), a
// deflection above 10 mm.
inline constexpr double mostPlausibleModulus = 210000;  // MPa
inline constexpr double mostPlausiblePressure = 5;      // MPa
inline constexpr double mostPlausibleForce = 1000;      // kN
inline constexpr double mostPlausibleDeflection = 10;   // mm

// Every implausible modulus, load pressure and force of a checked problem,
// in file order: the path and what is odd ("435000 MPa is above steel's
// 210000 MPa; were psi meant?").
std::vector<FieldError> implausibleValues(const ProblemDescription& description);
// A measured deflection above the limit, in the units given, with the
// likely slip; nothing when it is plausible.
std::optional<std::string> implausibleDeflection(double deflection, const Units& units);

}  // namespace lamso5::problem
