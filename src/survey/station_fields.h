// The fields of a station as columns: the drops file's station columns and
// the values the fit reports show beside each station, from one table.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "backcalc/fit_report.h"
#include "survey/survey.h"

namespace lamso5::survey {

enum class StationField { Chainage, Side, Lane, Time, Asphalt, Surface, Air, Latitude, Longitude, Condition, Comment };

struct StationColumn {
  StationField field;
  const char* name;  // the drops file's column name
  const char* unit;  // the unit the reports name ("m", "°C"), empty for a text
  bool number;
};

// In the order the columns are written.
extern const std::array<StationColumn, 11> stationColumns;

// The columns at least one station fills, in the table's order.
std::vector<StationColumn> filledColumns(const std::vector<Station>& stations);

// A number field's value, or nullopt for a text field or a missing number.
std::optional<double> stationNumber(const Station& station, StationField field);
// A text field's value (empty for a number field).
const std::string& stationText(const Station& station, StationField field);

// The report's values of a station in the columns given.
backcalc::StationValues reportValues(const Station& station, const std::vector<StationColumn>& columns);

}  // namespace lamso5::survey
