// The rounding of the engine's arithmetic: every quantity is kept in single
// precision, each operation worked in double and rounded once to float.
#pragma once

namespace lamso5::solver {

// The one rounding step from a double intermediate to the stored float.
inline constexpr float toFloat(double x) { return static_cast<float>(x); }

}  // namespace lamso5::solver
