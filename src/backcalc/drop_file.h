// Reading the drops of a falling weight deflectometer test file: CSV with a
// header row (station, force or pressure, radius, then one column per
// sensor named by its offset: d0, d200, ...) and one row per drop.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "backcalc/basin_fit.h"
#include "problem/units.h"

namespace lamso5::backcalc {

struct DropFileError {
  std::string fileName;
  int line = 0;        // from 1; 0 for the file as a whole
  std::string column;  // the column's name in the header, or empty
  std::string what;

  // "FILE:LINE: COLUMN: WHAT", "FILE:LINE: WHAT" or "FILE: WHAT".
  std::string message() const;
};

struct DropFile {
  std::vector<Drop> drops;  // in the file's order; empty when error is set
  std::optional<DropFileError> error;
};

// The drops, their loads as pressures in the units' stress unit (a force in
// the force unit spread over the plate), offsets, radii and deflections in
// the length unit. Values are checked: positive loads, radii and
// deflections, distinct offsets; the first fault stops the reading.
DropFile readDropFile(std::string_view text, std::string_view fileName, const problem::Units& units);

}  // namespace lamso5::backcalc
