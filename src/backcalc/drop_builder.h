// The one drop builder: a falling weight drop's plate load (a force or a
// pressure), plate radius, sensor offsets and deflections made into the fit's
// drop, with the checks every source of drops (files, Python, the fit) shares.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backcalc/basin_fit.h"
#include "problem/units.h"

namespace lamso5::backcalc {

enum class LoadKind { Force, Pressure };

// The plate load as the device or the file gives it.
struct PlateLoad {
  LoadKind kind = LoadKind::Force;
  double value = 0;
};

// A drop as given, in the structure's units (a force in its force unit).
struct DropValues {
  std::string station;
  PlateLoad load;
  double radius = 0;
  std::vector<double> offsets;
  std::vector<double> deflections;
};

// The part of a drop a fault is in; `sensor` says which one (from 0) for
// the offsets and deflections.
enum class DropPart { Load, Radius, Offsets, Deflections };

struct DropFault {
  DropPart part = DropPart::Load;
  std::size_t sensor = 0;
  std::string value;  // the faulty value as shown ("-0.1"), empty for a count
  std::string fault;  // "is not positive", "is given twice", "2 values for 9 offsets"
  std::string rule;   // the rule broken, as a sentence of the fit's messages

  // "-0.1 mm is not positive" (unit empty: "-0.1 is not positive").
  std::string detail(std::string_view unit = {}) const;
};

// The first fault of a drop's values (positive finite pressure, radius and
// deflections; offsets zero or positive, finite, each once; one deflection
// per sensor, at least one sensor), or nullopt.
std::optional<DropFault> dropFault(const Drop& drop);

// The fit's drop: a force spread over the plate as a pressure in the units'
// stress unit, then checked as dropFault checks it, and the deflections and
// offsets for what a deflectometer measures (1e-6 to 1000 mm, sensors
// within 10 m of the plate). Exactly one of the two is set.
struct BuiltDrop {
  std::optional<Drop> drop;
  std::optional<DropFault> fault;
};
BuiltDrop buildDrop(DropValues values, const problem::Units& units);

}  // namespace lamso5::backcalc
