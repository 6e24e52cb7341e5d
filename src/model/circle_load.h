// The rule of a circular load: force = pi x radius^2 x pressure, so two of
// the three give the third. Written once for the classic input check, the
// problem files and the converged engine's reading of a data set, each in
// its own arithmetic.
#pragma once

#include <cmath>

namespace lamso5 {

// The classic input check's 1/pi: 1/pi rounded to a 32-bit float.
inline constexpr double classicInversePi = static_cast<float>(1.0 / 3.14159265358979323846);

enum class LoadQuantity { Force, Pressure, Radius };

// Force in pressure x length^2 (pounds for psi and inches).
template <typename Real>
struct CircleLoad {
  Real force;
  Real pressure;
  Real radius;
};

// The load with `missing` derived from the other two, in Real's arithmetic
// (float: each step rounded to a float), with inversePi for 1/pi.
template <typename Real>
CircleLoad<Real> completedCircleLoad(CircleLoad<Real> load, LoadQuantity missing, Real inversePi) {
  switch (missing) {
    case LoadQuantity::Radius: load.radius = std::sqrt(inversePi * load.force / load.pressure); break;
    case LoadQuantity::Pressure: load.pressure = inversePi * load.force / (load.radius * load.radius); break;
    case LoadQuantity::Force: load.force = load.radius * load.radius * load.pressure / inversePi; break;
  }
  return load;
}

}  // namespace lamso5
