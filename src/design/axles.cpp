// Placing the tyres of single, tandem and tridem axles with single or dual wheels.
#include "design/axles.h"

#include <cmath>
#include <numbers>

namespace lamso5::design {

int tyreCount(const AxleGroup& group) {
  const int ends = group.track ? 2 : 1;
  // One end modelled alone still carries its share only: half the group's load.
  return static_cast<int>(group.axles) * ends * static_cast<int>(group.wheels);
}

double tyreLoad(const AxleGroup& group) {
  return group.load / (2.0 * static_cast<int>(group.axles) * static_cast<int>(group.wheels));
}

std::vector<Tyre> tyresOf(const AxleGroup& group, const problem::Units& units) {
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
  std::vector<double> ends = {0.0};
  if (group.track) ends.push_back(*group.track);
  std::vector<double> offsets = {0.0};
  if (group.wheels == WheelsPerEnd::Dual) offsets = {-group.dualSpacing / 2, group.dualSpacing / 2};
  std::vector<Tyre> tyres;
  for (int a = 0; a < axles; ++a) {
    const double y = (a - (axles - 1) / 2.0) * group.axleSpacing;
    for (double end : ends)
      for (double offset : offsets) tyres.push_back({end + offset, y, pressure, radius});
  }
  return tyres;
}

}  // namespace lamso5::design
