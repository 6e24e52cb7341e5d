// The station columns' table and their values.
#include "survey/station_fields.h"

namespace lamso5::survey {

// Keeps the station fields in one table whose order and number flag steer the rest. The flag
// decides which accessor is asked for a field, stationNumber or stationText. filledColumns cuts
// the table down to what a survey holds, and reportValues turns one station into values for such a
// list. A new field needs a row here and a case in the accessor its flag selects, or its column
// counts as unfilled.
const std::array<StationColumn, 11> stationColumns{{
    {StationField::Chainage, "chainage", "m", true},
    {StationField::Side, "side", "", false},
    {StationField::Lane, "lane", "", false},
    {StationField::Time, "time", "", false},
    {StationField::Asphalt, "asphalt temperature", "\xC2\xB0" "C", true},
    {StationField::Surface, "surface temperature", "\xC2\xB0" "C", true},
    {StationField::Air, "air temperature", "\xC2\xB0" "C", true},
    {StationField::Latitude, "latitude", "\xC2\xB0", true},
    {StationField::Longitude, "longitude", "\xC2\xB0", true},
    {StationField::Condition, "condition", "", false},
    {StationField::Comment, "comment", "", false},
}};

std::optional<double> stationNumber(const Station& station, StationField field) {
  switch (field) {
    case StationField::Chainage: return station.chainage;
    case StationField::Asphalt: return station.temperatures.asphalt;
    case StationField::Surface: return station.temperatures.surface;
    case StationField::Air: return station.temperatures.air;
    // Both coordinates hang on the one optional position, so they are present or missing together,
    // and a latitude of 0 still counts as given.
    case StationField::Latitude: return station.gps ? std::optional<double>(station.gps->latitude) : std::nullopt;
    case StationField::Longitude: return station.gps ? std::optional<double>(station.gps->longitude) : std::nullopt;
    default: return std::nullopt;
  }
}

const std::string& stationText(const Station& station, StationField field) {
  // Static, so the reference returned for a number field outlives the call; the other references
  // last only as long as the station's strings.
  static const std::string none;
  switch (field) {
    case StationField::Side: return station.side;
    case StationField::Lane: return station.lane;
    case StationField::Time: return station.time;
    case StationField::Condition: return station.condition;
    case StationField::Comment: return station.comment;
    default: return none;
  }
}

std::vector<StationColumn> filledColumns(const std::vector<Station>& stations) {
  std::vector<StationColumn> filled;
  for (const StationColumn& column : stationColumns)
    for (const Station& station : stations)
      if (column.number ? stationNumber(station, column.field).has_value() : !stationText(station, column.field).empty()) {
        // One filled station is enough: if the third of five has a lane, the column is added
        // there, once, and the last two are not examined.
        filled.push_back(column);
        break;
      }
  return filled;
}

backcalc::StationValues reportValues(const Station& station, const std::vector<StationColumn>& columns) {
  backcalc::StationValues values;
  // A missing value still takes its place, so the values line up with the columns by index.
  for (const StationColumn& column : columns)
    values.push_back({column.name, column.unit, column.number,
                      column.number ? stationNumber(station, column.field) : std::nullopt,
                      column.number ? "" : stationText(station, column.field)});
  return values;
}

}  // namespace lamso5::survey
