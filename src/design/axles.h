// Axle groups expanded to the circular contact areas of their tyres.
#pragma once

#include <vector>

#include "design/design_model.h"
#include "problem/units.h"

namespace lamso5::design {

// The tyres of an axle group, each carrying an equal share of the group's
// load: x across the road, y along it, the group's centre at the origin of
// the end modelled (x = 0 midway between a dual wheel's tyres) and, with a
// track, the other end's wheel at x = track. The radius follows from the
// tyre load and the pressure, or the pressure from the radius:
// load = pressure x pi x radius^2.
std::vector<Tyre> tyresOf(const AxleGroup& group, const problem::Units& units);

// The load on one tyre, in the design's force unit.
double tyreLoad(const AxleGroup& group);
int tyreCount(const AxleGroup& group);

}  // namespace lamso5::design
