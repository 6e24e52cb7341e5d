// A deflectometer survey as every reader gives it: the test points
// (stations) with their chainage, lane, temperatures and position, and the
// drops made at each, ready for the fit in the structure's units.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "backcalc/basin_fit.h"
#include "backcalc/drop_builder.h"

namespace lamso5::survey {

// Temperatures at a test point in degrees Celsius; each may be missing.
struct Temperatures {
  std::optional<double> asphalt;
  std::optional<double> surface;
  std::optional<double> air;
  bool operator==(const Temperatures&) const = default;
};

// A position in decimal degrees (north and east positive).
struct GpsPosition {
  double latitude = 0;
  double longitude = 0;
  bool operator==(const GpsPosition&) const = default;
};

// A test point. The name labels it in reports and messages: a file's
// station text, or the chainage written in metres when the file gives a
// chainage only.
struct Station {
  std::string name;
  std::optional<double> chainage;  // metres along the road
  std::string side;                // empty when not given
  std::string lane;
  std::string time;                // as written ("2026-05-14 09:31:05")
  Temperatures temperatures;
  std::optional<GpsPosition> gps;
  std::string condition;
  std::string comment;
  bool operator==(const Station&) const = default;
};

// One drop at a station: the load as the file gives it (in the structure's
// units) and the fit's drop made from it by the drop builder.
struct SurveyDrop {
  std::size_t station = 0;  // index into Survey::stations
  int number = 1;           // from 1 at its station
  backcalc::PlateLoad load;
  backcalc::Drop drop;
};

// A reading's warning (an unknown record, say), with its line.
struct SurveyWarning {
  int line = 0;
  std::string what;
};

// Where and why a file was refused: "FILE:LINE: FIELD: WHAT".
struct SurveyError {
  std::string fileName;
  int line = 0;        // from 1; 0 for the file as a whole
  std::string field;   // the column, record field or key; may be empty
  std::string what;
  std::string message() const;
};

struct Survey {
  std::vector<Station> stations;  // in the file's order
  std::vector<SurveyDrop> drops;  // in the file's order, grouped by station
  std::vector<SurveyWarning> warnings;
  std::optional<SurveyError> error;  // set: nothing else is
};

// "FILE:LINE: WHAT" for a warning.
std::string warningMessage(const std::string& fileName, const SurveyWarning& warning);

// The readers' refusal while reading: the line and field; the reader that
// catches it fills in the file.
struct SurveyRefusal {
  int line = 0;
  std::string field;
  std::string what;
};

// How a file names the parts of a drop in its messages.
struct DropNames {
  std::string load;                  // the load's field: "force", "load", "DropData_2: load"
  std::vector<std::string> sensors;  // each sensor's field: "d300", "sensor 4 (d300)"
  std::string lengthUnit;            // as shown with the radius, offsets and deflections
  std::string loadUnit;              // as shown with the load
};

// A drop at the survey's last station through the drop builder, appended
// with its number at the station. Throws SurveyRefusal naming the line and
// the field the drop builder found faulty.
void addDrop(Survey& survey, backcalc::DropValues values, const problem::Units& units, int line,
             const DropNames& names);

}  // namespace lamso5::survey
