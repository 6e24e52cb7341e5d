// Axle groups (single, tandem or tridem axles with single or dual wheels)
// expanded to the circular contact areas of their tyres, and read from a
// problem or design file.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "problem/units.h"

namespace lamso5::problem {

enum class AxleCount { Single = 1, Tandem = 2, Tridem = 3 };
enum class WheelsPerEnd { Single = 1, Dual = 2 };

// An axle group: its axles one behind the other (y, the direction of
// travel), each with a single or a dual wheel at each end (x, across the
// road). Lengths, forces and stresses are in the file's units.
struct AxleGroup {
  AxleCount axles = AxleCount::Single;
  WheelsPerEnd wheels = WheelsPerEnd::Dual;
  double load = 0;         // of the whole group: every axle, both ends
  double axleSpacing = 0;  // centre to centre of adjacent axles (tandem, tridem)
  double dualSpacing = 0;  // centre to centre of the two tyres of a dual wheel
  // One of the two; the other follows from the load per tyre.
  std::optional<double> pressure;
  std::optional<double> radius;
  // Centre of one end's wheel to the other end's; without it one end alone
  // is modelled.
  std::optional<double> track;
  // Where a problem file puts the group's centre (a design's is at the origin).
  double x = 0, y = 0;
};

// A circular contact area of one tyre.
struct Tyre {
  double x = 0, y = 0, pressure = 0, radius = 0;
};


// The tyres of an axle group, each carrying an equal share of the group's
// load: x across the road, y along it, the group's centre (x, y) midway
// between the end modelled's tyres and between the first and last axle
// and, with a track, the other end's wheel `track` further in x. The radius follows from the
// tyre load and the pressure, or the pressure from the radius:
// load = pressure x pi x radius^2.
std::vector<Tyre> tyresOf(const AxleGroup& group, const problem::Units& units);

// The load on one tyre, in the file's force unit.
double tyreLoad(const AxleGroup& group);
int tyreCount(const AxleGroup& group);

// The axle group keys of an object whose keys the caller has checked:
// "axles", "wheels", "load", "axle_spacing", "dual_spacing", "pressure" or
// "radius", "track", each checked (positive, the tyres not overlapping)
// with its key path below `path`; throws Refusal at the first fault.
AxleGroup readAxleGroup(const nlohmann::json& object, const std::string& path, const Units& units);

}  // namespace lamso5::problem
