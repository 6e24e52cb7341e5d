// The drops file: the header checked column by column, each row's station
// fields and drop read, the drop made by the drop builder; and the writer.
#include "survey/drop_file.h"

#include <optional>

#include "survey/record_text.h"
#include "survey/station_fields.h"

namespace lamso5::survey {
namespace {

// Appended to messages about the header's layout, hence the leading semicolon.
const std::string headerHint =
    "; the header names station, force or pressure, radius, then each sensor by its offset (d0, d200, ...)";

std::string quoted(std::string_view text) { return "\"" + std::string(text) + "\""; }

struct Header {
  std::vector<std::string> names;
  std::vector<StationColumn> station;  // columns 2 .. before the load
  std::size_t load = 1;                // the load column's index
  backcalc::LoadKind loadKind = backcalc::LoadKind::Force;
  // Parallel to sensorNames: entry s of both belongs to file column load + 2 + s.
  std::vector<double> offsets;
  std::vector<std::string> sensorNames;
};

// Returns a pointer into the stationColumns table, or null for another name, which readHeader
// takes as the end of the station columns.
const StationColumn* stationColumnNamed(const std::string& name) {
  for (const StationColumn& column : stationColumns)
    if (name == column.name) return &column;
  return nullptr;
}

Header readHeader(const std::vector<std::string>& names) {
  Header header;
  header.names = names;
  // Checks that column i exists before comparing its name, so callers may pass an index past the
  // end. Positions in messages count from 1.
  auto expect = [&](std::size_t i, std::initializer_list<std::string_view> allowed, const char* role) {
    if (i >= names.size()) throw SurveyRefusal{1, "", "no " + std::string(role) + " column" + headerHint};
    for (std::string_view name : allowed)
      if (names[i] == name) return;
    throw SurveyRefusal{1, "", "column " + std::to_string(i + 1) + " is " + quoted(names[i]) + ", not " + role + headerHint};
  };
  expect(0, {"station"}, "station");
  std::size_t i = 1;
  for (; i < names.size(); ++i) {
    const StationColumn* column = stationColumnNamed(names[i]);
    if (!column) break;
    // Compares fields rather than names, so two names for one field would also clash.
    for (const StationColumn& earlier : header.station)
      if (earlier.field == column->field) throw SurveyRefusal{1, names[i], "the column is given twice"};
    header.station.push_back(*column);
  }
  expect(i, {"force", "pressure"}, "force or pressure");
  header.load = i;
  header.loadKind = names[i] == "force" ? backcalc::LoadKind::Force : backcalc::LoadKind::Pressure;
  expect(i + 1, {"radius"}, "radius");
  // Column i is the load and i + 1 the radius, so at least one sensor needs i + 3 names.
  if (names.size() < i + 3) throw SurveyRefusal{1, "", "no sensor column" + headerHint};
  for (std::size_t s = i + 2; s < names.size(); ++s) {
    const std::string& name = names[s];
    // A bare d has no number and is refused. For d300 the text after the d gives the offset 300.
    const std::optional<double> offset = name.size() > 1 && name[0] == 'd' ? numberIn(name.substr(1)) : std::nullopt;
    if (!offset || *offset < 0)
      throw SurveyRefusal{1, name, "not a sensor column; name it d and its offset from the plate's centre (d0, d300)"};
    // Offsets are compared as numbers, so two spellings of one value, such as d200 and d200.0,
    // count as the same sensor.
    for (std::size_t j = 0; j < header.offsets.size(); ++j)
      if (header.offsets[j] == *offset) throw SurveyRefusal{1, name, "the same offset as " + header.sensorNames[j]};
    header.offsets.push_back(*offset);
    header.sensorNames.push_back(name);
  }
  return header;
}

// Relies on readRow having matched the field count to the header, since it indexes fields without
// a check.
Station stationOf(const Header& header, const std::vector<std::string>& fields, int line) {
  Station station;
  station.name = fields[0];
  if (station.name.empty()) throw SurveyRefusal{line, "station", "empty; name the station"};
  // Held apart until the loop ends, because the two columns can come in either order and a
  // position needs both.
  std::optional<double> latitude, longitude;
  for (std::size_t c = 0; c < header.station.size(); ++c) {
    const StationColumn& column = header.station[c];
    // Field 0 is the station name, so station column c sits at field c + 1.
    const std::string& text = fields[c + 1];
    const std::optional<double> number = column.number ? optionalNumberField(text, line, column.name) : std::nullopt;
    switch (column.field) {
      case StationField::Chainage: station.chainage = number; break;
      case StationField::Side: station.side = text; break;
      case StationField::Lane: station.lane = text; break;
      case StationField::Time: station.time = text; break;
      case StationField::Asphalt: station.temperatures.asphalt = number; break;
      case StationField::Surface: station.temperatures.surface = number; break;
      case StationField::Air: station.temperatures.air = number; break;
      case StationField::Latitude: latitude = number; break;
      case StationField::Longitude: longitude = number; break;
      case StationField::Condition: station.condition = text; break;
      case StationField::Comment: station.comment = text; break;
    }
  }
  // Both empty is allowed and leaves the position unset. With one given, the refusal names the
  // other: a latitude alone reports longitude.
  if (latitude.has_value() != longitude.has_value())
    throw SurveyRefusal{line, latitude ? "longitude" : "latitude", "empty; a position gives latitude and longitude"};
  if (latitude) station.gps = GpsPosition{*latitude, *longitude};
  return station;
}

// Adds one row's station and drop. A refusal part-way can leave the station without its drop;
// readDropFile then discards the whole survey.
void readRow(Survey& survey, const Header& header, const std::vector<std::string>& fields, int line,
             const problem::Units& units) {
  if (fields.size() != header.names.size())
    throw SurveyRefusal{line, "", std::to_string(fields.size()) + " fields where the header has " +
                                      std::to_string(header.names.size())};
  Station station = stationOf(header, fields, line);
  // Compared with the last station only, so a station returned to after another gets a second
  // entry, and chosenDrops then treats its drops as a separate group.
  if (survey.stations.empty() || !(survey.stations.back() == station)) survey.stations.push_back(std::move(station));
  backcalc::DropValues values;
  // Read from the survey, not from the local station, whose name may have been moved away just
  // above.
  values.station = survey.stations.back().name;
  const std::string& loadName = header.names[header.load];
  values.load = {header.loadKind, numberField(fields[header.load], line, loadName)};
  values.radius = numberField(fields[header.load + 1], line, "radius");
  values.offsets = header.offsets;
  // Starts after the load and radius columns, so the deflections line up with header.offsets.
  for (std::size_t s = header.load + 2; s < fields.size(); ++s)
    values.deflections.push_back(numberField(fields[s], line, header.names[s]));
  const std::string_view loadUnit = header.loadKind == backcalc::LoadKind::Force ? problem::unitName(units.force)
                                                                                 : problem::unitName(units.stress);
  // The names and units handed over are those of the file's own header.
  addDrop(survey, std::move(values), units, line,
          {loadName, header.sensorNames, std::string(problem::unitName(units.length)), std::string(loadUnit)});
}

// Quotes text holding a comma, a quote or a line break, and text with outer blanks that trimming
// would remove. Inner quotes are doubled: 5" is written as "5""".
std::string csvField(const std::string& text) {
  if (text.find_first_of(",\"\r\n") == std::string::npos && trimmed(text) == text) return text;
  std::string out = "\"";
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

std::string stationCell(const Station& station, const StationColumn& column) {
  if (!column.number) return csvField(stationText(station, column.field));
  const std::optional<double> value = stationNumber(station, column.field);
  // A missing number becomes an empty cell, not 0, so that it stays distinct from a measured 0.
  return value ? exactNumber(*value) : "";
}

}  // namespace

// Refusals thrown anywhere below end here as survey.error; other exceptions pass through to the
// caller.
Survey readDropFile(std::string_view text, std::string_view fileName, const problem::Units& units) {
  Survey survey;
  try {
    std::optional<Header> header;
    for (const TextLine& line : linesOf(text)) {
      if (isBlank(line.text)) continue;
      const std::vector<std::string> fields = fieldsOf(line.text, ',', line.number);
      if (!header) {
        // Blank lines are skipped but still counted, so a blank line above the header leads to
        // this refusal.
        if (line.number != 1) throw SurveyRefusal{line.number, "", "the header must be the first line"};
        header = readHeader(fields);
      } else {
        readRow(survey, *header, fields, line.number, units);
      }
    }
    if (!header) throw SurveyRefusal{0, "", "empty" + headerHint};
    if (survey.drops.empty()) throw SurveyRefusal{0, "", "no drops; give one row per drop after the header"};
  } catch (const SurveyRefusal& refusal) {
    // Drops the rows read so far, so an error never comes with part of a survey.
    survey = Survey{};
    survey.error = SurveyError{std::string(fileName), refusal.line, refusal.field, refusal.what};
  }
  return survey;
}

// Writes the layout readHeader expects. Units are not written, so the reader must be given the
// units the values are in.
std::string dropFileText(const Survey& survey) {
  const std::vector<StationColumn> present = filledColumns(survey.stations);
  // One header serves every row, so the first drop decides the load column and the sensor names;
  // the drops must share its load kind and offsets. Without drops, force is written and no sensor
  // column follows.
  const bool byForce = survey.drops.empty() || survey.drops.front().load.kind == backcalc::LoadKind::Force;
  std::string out = "station";
  for (const StationColumn& column : present) out += std::string(",") + column.name;
  out += byForce ? ",force,radius" : ",pressure,radius";
  if (!survey.drops.empty())
    for (double offset : survey.drops.front().drop.offsets) out += ",d" + exactNumber(offset);
  out += "\n";
  for (const SurveyDrop& drop : survey.drops) {
    const Station& station = survey.stations[drop.station];
    out += csvField(station.name);
    // Uses the same column list as the header line, which keeps each cell under its name.
    for (const StationColumn& column : present) out += "," + stationCell(station, column);
    out += "," + exactNumber(drop.load.value) + "," + exactNumber(drop.drop.radius);
    for (double deflection : drop.drop.deflections) out += "," + exactNumber(deflection);
    out += "\n";
  }
  return out;
}

}  // namespace lamso5::survey
