// The F25 reader: records read in order, the sensors of the last 5020
// record and the test point of the last 5301 applying to the drop lines
// after them.
#include "survey/f25_file.h"

#include <optional>

#include "survey/device_units.h"
#include "survey/record_text.h"

namespace lamso5::survey {
namespace {

// Turns the lines of an F25 text into stations and drops in one pass, in file order. Each line is
// split into fields and sent by its code to a method that either sets state for later lines (load
// unit, sensors, open test point) or adds to the survey. A drop line needs all three of those set,
// so a 5002, a 5020 and a 5301 record must come before it. A fault is thrown as a SurveyRefusal
// from wherever it is met, and readF25File turns it into the error of a fresh survey.
bool isRecordCode(std::string_view field) {
  if (field.size() != 4) return false;
  for (char c : field)
    if (c < '0' || c > '9') return false;
  return true;
}

// offsets and names run in step, one entry per used position, and the offsets rise strictly. They
// stay in mm as the file gives them; readDrop converts them to the structure's units.
struct Sensors {
  double radius = 0;                // mm
  std::vector<double> offsets;      // mm, the used positions
  std::vector<std::string> names;   // "sensor 1 (d0)": the position in 5020 and the offset
};

// One reader serves one text: its state is not reset between reads, and read moves the survey out
// at the end. The units are held by reference, so the caller's object must outlive the reader.
class F25Reader {
 public:
  F25Reader(const problem::Units& units) : units_(units) {}

  Survey read(std::string_view text) {
    for (const TextLine& line : linesOf(text)) {
      if (isBlank(line.text)) continue;
      readRecord(line.number, fieldsOf(line.text, ',', line.number));
    }
    // readRecord refuses any other first record, so this is reached only when the text is empty or
    // all blank lines.
    if (!versionSeen_) throw SurveyRefusal{0, "", "empty; an F25 file opens with its 5001 record"};
    // The last test point has no later 5301 or 5020 to close it, so its drops are checked here.
    endTestPoint(pointLine_);
    // A test point without drops is already refused above, so this catches a file with no test
    // point at all.
    if (survey_.drops.empty()) throw SurveyRefusal{0, "", "no drops; give a 5301 test point and its drop lines"};
    return std::move(survey_);
  }

 private:
  void readRecord(int line, const std::vector<std::string>& fields) {
    // fieldsOf returns at least one field, even for an empty text, so the first can be taken
    // unchecked.
    const std::string& code = fields[0];
    if (!isRecordCode(code))
      throw SurveyRefusal{line, "", "\"" + code + "\" is not a record code; a record opens with four digits"};
    if (!versionSeen_ && code != "5001")
      throw SurveyRefusal{line, "", "record " + code + " before the 5001 record that opens an F25 file"};
    // Both strings are four digits long, so comparing them as text orders them as numbers: "0003"
    // is a drop line, "5011" is not.
    if (code < "5000") return readDrop(line, fields);
    if (code == "5001") return readVersion(line, fields);
    if (code == "5002") return readUnits(line, fields);
    if (code == "5020") return readSensors(line, fields);
    if (code == "5301") return readTestPoint(line, fields);
    if (code == "5302") return readCondition(line, fields);
    if (code == "5303") return readTemperatures(line, fields);
    if (code == "5280") return readGps(line, fields);
    // These codes are known but their content is not kept, so they pass without the warning an
    // unknown code gets.
    if (code == "5011" || code == "5030" || code == "5031" || code == "5032") return;
    survey_.warnings.push_back({line, "unknown record " + code + " left out"});
  }

  // The count in least leaves out the code itself, hence the + 1: a 5020 with least 2 needs three
  // fields in all.
  static void expectFields(int line, const std::vector<std::string>& fields, std::size_t least, const char* what) {
    if (fields.size() < least + 1)
      throw SurveyRefusal{line, "", "record " + fields[0] + " has " + std::to_string(fields.size() - 1) +
                                        " fields; it gives " + what};
  }

  void readVersion(int line, const std::vector<std::string>& fields) {
    if (versionSeen_) throw SurveyRefusal{line, "", "a second 5001 record; one F25 file holds one survey"};
    expectFields(line, fields, 1, "the file version");
    versionSeen_ = true;
  }

  // Sets the unit for the drop lines that follow. A later 5002 may still change it within one kind
  // of load, since each load is converted with the unit in force at its own line.
  void readUnits(int line, const std::vector<std::string>& fields) {
    expectFields(line, fields, 1, "the load's unit (kN or kPa) and the serial");
    const std::optional<DeviceLoad> load = deviceLoadNamed(fields[1]);
    if (!load) throw SurveyRefusal{line, "load unit", "\"" + fields[1] + "\" is not a load unit; give kN or kPa"};
    // The drops of one file are all forces or all pressures, as the drops CSV has one load column.
    if (load_ && !survey_.drops.empty() && load->kind != load_->kind)
      throw SurveyRefusal{line, "load unit", "\"" + fields[1] + "\" changes the load from " +
                                                 (load_->kind == backcalc::LoadKind::Force ? "a force" : "a stress") +
                                                 " after drops; one file's loads are of one kind"};
    load_ = load;
  }

  void readSensors(int line, const std::vector<std::string>& fields) {
    expectFields(line, fields, 2, "the plate radius, then each sensor's offset (mm; N0 where none)");
    // A new sensor record closes the open test point, so drop lines after it need a 5301 of their
    // own.
    endTestPoint(line);
    Sensors sensors;
    sensors.radius = numberField(fields[1], line, "plate radius");
    // Named here, at the record that gives it, rather than at each drop.
    if (!(sensors.radius > 0)) throw SurveyRefusal{line, "plate radius", fields[1] + " mm is not positive"};
    // An N0 still uses up its position number: 5020,150,0,N0,300 gives "sensor 1 (d0)" and "sensor
    // 3 (d300)". Drop lines then carry two deflections, with nothing for the unused position, and
    // the rising order is checked between used positions only.
    for (std::size_t i = 2; i < fields.size(); ++i) {
      const std::string field = "sensor " + std::to_string(i - 1);
      if (fields[i] == "N0") continue;
      const double offset = numberField(fields[i], line, field);
      if (offset < 0) throw SurveyRefusal{line, field, fields[i] + " mm is not zero or positive"};
      if (!sensors.offsets.empty() && offset <= sensors.offsets.back())
        throw SurveyRefusal{line, field, fields[i] + " mm " + (offset == sensors.offsets.back() ? "repeats" : "goes back from") +
                                             " the offset before it; offsets rise from the plate outwards"};
      sensors.offsets.push_back(offset);
      sensors.names.push_back(field + " (d" + exactNumber(offset) + ")");
    }
    if (sensors.offsets.empty()) throw SurveyRefusal{line, "", "every sensor position is N0; give at least one sensor"};
    // The drops of one file share their sensors, as the drops CSV has one column per sensor.
    if (!survey_.drops.empty() && sensors.offsets != sensors_->offsets)
      throw SurveyRefusal{line, "", "the sensor offsets differ from those of the drops before; one file's drops share "
                                    "their sensors"};
    sensors_ = std::move(sensors);
  }

  // Opens the station that the 5302, 5303, 5280 and drop lines after it belong to, until the next
  // 5301 or 5020. Lane, date and time may be missing and are then left empty.
  void readTestPoint(int line, const std::vector<std::string>& fields) {
    expectFields(line, fields, 2, "the side, the chainage (m), the lane, the date and the time");
    if (!sensors_) throw SurveyRefusal{line, "", "test point before the 5020 record that gives its sensors"};
    // Judges the previous test point, so it must run before pointLine_ is overwritten below.
    endTestPoint(line);
    Station station;
    station.side = fields[1];
    station.chainage = numberField(fields[2], line, "chainage");
    // The shortest form makes the name independent of how the file writes the number: 1200.0 and
    // 1200 both give "1200".
    station.name = exactNumber(*station.chainage);
    station.lane = fields.size() > 3 ? fields[3] : "";
    const std::string date = fields.size() > 4 ? fields[4] : "", time = fields.size() > 5 ? fields[5] : "";
    // The blank goes in only between two parts that are both present.
    station.time = date + (date.empty() || time.empty() ? "" : " ") + time;
    survey_.stations.push_back(std::move(station));
    pointLine_ = line;
  }

  Station& currentStation(int line, const std::vector<std::string>& fields) {
    // The test is on pointLine_ and not on the list of stations: after a 5020 the last station is
    // still in the list, but its test point is closed.
    if (!pointLine_) throw SurveyRefusal{line, "", "record " + fields[0] + " before the 5301 test point it describes"};
    return survey_.stations.back();
  }

  void readCondition(int line, const std::vector<std::string>& fields) {
    Station& station = currentStation(line, fields);
    station.condition = fields.size() > 1 ? fields[1] : "";
    station.comment = fields.size() > 2 ? fields[2] : "";
  }

  void readTemperatures(int line, const std::vector<std::string>& fields) {
    Station& station = currentStation(line, fields);
    expectFields(line, fields, 1, "the temperature scale (C or F), then asphalt, surface and air temperature");
    const std::optional<TemperatureScale> scale = temperatureScaleNamed(fields[1]);
    if (!scale) throw SurveyRefusal{line, "scale", "\"" + fields[1] + "\" is not a temperature scale; give C or F"};
    // A missing or empty field gives no value rather than zero degrees: 5303,C,21.5 sets the
    // asphalt temperature and leaves the other two unset.
    auto temperature = [&](std::size_t i, const char* name) -> std::optional<double> {
      if (i >= fields.size()) return std::nullopt;
      const std::optional<double> value = optionalNumberField(fields[i], line, name);
      return value ? std::optional<double>(celsiusOf(*value, *scale)) : std::nullopt;
    };
    station.temperatures = {temperature(2, "asphalt temperature"), temperature(3, "surface temperature"),
                            temperature(4, "air temperature")};
  }

  void readGps(int line, const std::vector<std::string>& fields) {
    Station& station = currentStation(line, fields);
    expectFields(line, fields, 2, "the latitude and the longitude");
    station.gps = GpsPosition{numberField(fields[1], line, "latitude"), numberField(fields[2], line, "longitude")};
  }

  void readDrop(int line, const std::vector<std::string>& fields) {
    if (!sensors_) throw SurveyRefusal{line, "", "drop line before the 5020 record that gives its sensors"};
    if (!pointLine_) throw SurveyRefusal{line, "", "drop line before the 5301 test point it belongs to"};
    if (!load_) throw SurveyRefusal{line, "", "drop line before the 5002 record that gives the load's unit"};
    const std::size_t sensors = sensors_->offsets.size();
    // The drop's number and the load stand ahead of the deflections, so three sensors need five
    // fields. The message subtracts those two only when they are there, as the unsigned size would
    // otherwise wrap round.
    if (fields.size() != sensors + 2)
      throw SurveyRefusal{line, "", std::to_string(fields.size() < 2 ? 0 : fields.size() - 2) + " deflections where 5020 gives " +
                                        std::to_string(sensors) + " sensors; a drop line gives its number, the load, then one deflection (µm) per sensor"};
    backcalc::DropValues values;
    values.station = survey_.stations.back().name;
    values.load = {load_->kind, load_->in(numberField(fields[1], line, "load"), units_)};
    // Both names must stay known to deviceLengthNamed, as the results are dereferenced at once.
    const DeviceLength millimetres = *deviceLengthNamed("mm"), micrometres = *deviceLengthNamed("um");
    values.radius = millimetres.in(sensors_->radius, units_.length);
    for (std::size_t s = 0; s < sensors; ++s) {
      values.offsets.push_back(millimetres.in(sensors_->offsets[s], units_.length));
      values.deflections.push_back(micrometres.in(numberField(fields[s + 2], line, sensors_->names[s]), units_.length));
    }
    addDrop(survey_, std::move(values), units_, line,
            {"load", sensors_->names, std::string(problem::unitName(units_.length)), load_->name});
    dropsAtPoint_ = true;
  }

  // A test point must have drops: one without them (at the end, a truncated file) is refused.
  void endTestPoint(int line) {
    // With pointLine_ at 0 no test point is open, which lets the first 5020 and the first 5301
    // pass.
    if (pointLine_ && !dropsAtPoint_)
      throw SurveyRefusal{line, "", "the test point of line " + std::to_string(pointLine_) +
                                        " has no drop lines; the file may be cut short"};
    // Line numbers start at 1, so 0 can stand for no open test point.
    pointLine_ = 0;
    dropsAtPoint_ = false;
  }

  const problem::Units& units_;
  Survey survey_;
  bool versionSeen_ = false;
  std::optional<DeviceLoad> load_;
  std::optional<Sensors> sensors_;
  int pointLine_ = 0;
  bool dropsAtPoint_ = false;
};

}  // namespace

bool looksLikeF25(std::string_view text) {
  for (const TextLine& line : linesOf(text)) {
    if (isBlank(line.text)) continue;
    const std::string_view first = trimmed(line.text);
    // The code must end the line or be followed by a comma or a blank, so 50012 does not pass. The
    // size is tested first because a bare 5001 has no fifth character.
    return first.substr(0, 4) == "5001" && (first.size() == 4 || first[4] == ',' || first[4] == ' ');
  }
  return false;
}

// Stations, drops and warnings gathered before a refusal go away with the reader; the caller gets
// only the error, with the file name added here because the reader does not know it.
Survey readF25File(std::string_view text, std::string_view fileName, const problem::Units& units) {
  try {
    return F25Reader(units).read(text);
  } catch (const SurveyRefusal& refusal) {
    Survey survey;
    survey.error = SurveyError{std::string(fileName), refusal.line, refusal.field, refusal.what};
    return survey;
  }
}

}  // namespace lamso5::survey
