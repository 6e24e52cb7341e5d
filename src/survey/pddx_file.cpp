// The PDDX reader: the file read into sections of keys (each with its line),
// then the units, the device and every test location read from them.
#include "survey/pddx_file.h"

#include <cstdlib>
#include <map>
#include <optional>

#include "survey/device_units.h"
#include "survey/record_text.h"

namespace lamso5::survey {
namespace {

// Splits a whole PDDX text into sections first and interprets them afterwards, so the sections
// after [PDDX] may stand in any order. The delimiter and decimal symbol are taken first, since
// they decide how lists and numbers parse; then the units, which convert what follows; then the
// device, whose sensor count fixes the length of a drop's list. Each test location then adds one
// station and its drops. A fault is thrown as a SurveyRefusal, where possible with the line kept
// beside the key or section, and readPddxFile turns it into the survey's error.
struct Entry {
  int line = 0;
  std::string value;
};

// The keys are sorted as text, not kept in file order, which puts DropData_10 before DropData_2.
// The line is that of the section's header, reported when a key is absent and so has no line
// itself.
struct Section {
  std::string name;
  int line = 0;
  std::map<std::string, Entry> keys;
};

// Blank lines count as comments too, which is what lets sectionsOf call front() and back() on the
// trimmed line.
bool isComment(std::string_view line) {
  const std::string_view text = trimmed(line);
  return text.empty() || text.front() == ';' || text.front() == '#';
}

std::vector<Section> sectionsOf(std::string_view text) {
  std::vector<Section> sections;
  for (const TextLine& line : linesOf(text)) {
    if (isComment(line.text)) continue;
    const std::string_view content = trimmed(line.text);
    if (content.front() == '[') {
      // A lone [ is refused here, since its last character is not ], so at least two characters
      // remain when two are subtracted below.
      if (content.back() != ']') throw SurveyRefusal{line.number, "", "a section name opens with [ and closes with ]"};
      sections.push_back({std::string(trimmed(content.substr(1, content.size() - 2))), line.number, {}});
      continue;
    }
    if (sections.empty()) throw SurveyRefusal{line.number, "", "text before the first [section]"};
    // Only the first = separates, so Comment = a=b gives the value "a=b".
    const std::size_t equals = content.find('=');
    if (equals == std::string_view::npos) throw SurveyRefusal{line.number, "", "not a key = value line"};
    const std::string key(trimmed(content.substr(0, equals)));
    // Tested before the assignment below, which would otherwise replace the first value without a
    // word.
    if (sections.back().keys.contains(key))
      throw SurveyRefusal{line.number, key, "given twice in [" + sections.back().name + "]"};
    sections.back().keys[key] = {line.number, std::string(trimmed(content.substr(equals + 1)))};
  }
  return sections;
}

// Serves one text and one call of read, which moves the survey out. The constructor already parses
// the sections and can throw, so it belongs inside the caller's try.
class PddxReader {
 public:
  PddxReader(std::string_view text, const problem::Units& units) : sections_(sectionsOf(text)), units_(units) {}

  Survey read() {
    if (sections_.empty() || sections_.front().name != "PDDX")
      throw SurveyRefusal{sections_.empty() ? 0 : sections_.front().line, "", "a PDDX file opens with its [PDDX] section"};
    readFormat(sections_.front());
    readUnits(section("Units"));
    readDevice(section("Device Configuration"));
    // Test locations are matched by the start of their name and taken in file order; the number
    // after it is not read, so gaps in the numbering do not matter.
    for (const Section& s : sections_)
      if (s.name.starts_with("Test Location")) readTestLocation(s);
    if (survey_.drops.empty()) throw SurveyRefusal{0, "", "no [Test Location n] section with drops"};
    return std::move(survey_);
  }

 private:
  // Returns a reference into sections_, which holds because the list is not changed after
  // construction.
  const Section& section(const std::string& name) const {
    for (const Section& s : sections_)
      if (s.name == name) return s;
    throw SurveyRefusal{0, "", "no [" + name + "] section"};
  }

  static const Entry& key(const Section& s, const std::string& name) {
    const auto found = s.keys.find(name);
    if (found == s.keys.end()) throw SurveyRefusal{s.line, "", "[" + s.name + "] has no " + name};
    return found->second;
  }

  // Null means the key is absent; a key that is present with an empty value still gives an entry.
  static const Entry* optionalKey(const Section& s, const std::string& name) {
    const auto found = s.keys.find(name);
    return found == s.keys.end() ? nullptr : &found->second;
  }

  void readFormat(const Section& s) {
    // Values arrive trimmed, so a tab or a space can be declared only by its name.
    if (const Entry* entry = optionalKey(s, "Delimiter")) {
      const std::string& name = entry->value;
      if (name == "comma" || name == ",") delimiter_ = ',';
      else if (name == "semicolon" || name == ";") delimiter_ = ';';
      else if (name == "tab") delimiter_ = '\t';
      else if (name == "space") delimiter_ = ' ';
      else throw SurveyRefusal{entry->line, "Delimiter", "\"" + name + "\" is not a delimiter; give comma, semicolon, tab or space"};
    }
    if (const Entry* entry = optionalKey(s, "DecimalSymbol")) {
      if (entry->value != "." && entry->value != ",")
        throw SurveyRefusal{entry->line, "DecimalSymbol", "\"" + entry->value + "\" is not a decimal symbol; give . or ,"};
      decimal_ = entry->value[0];
    }
    // Checked after both keys because either may have kept its default: a file that sets only
    // DecimalSymbol = , clashes with the default comma delimiter.
    if (decimal_ == delimiter_)
      throw SurveyRefusal{s.line, "DecimalSymbol", "the same as the delimiter; numbers in lists could not be told apart"};
  }

  // The lookup passed as named returns nothing for a name it does not know, and that becomes a
  // refusal listing the units in expected.
  template <typename Unit>
  Unit unit(const Section& s, const std::string& name, std::optional<Unit> (*named)(std::string_view), const char* expected) {
    const Entry& entry = key(s, name);
    if (std::optional<Unit> found = named(entry.value)) return *found;
    throw SurveyRefusal{entry.line, name, "\"" + entry.value + "\" is not a known unit; give " + expected};
  }

  void readUnits(const Section& s) {
    radiusUnit_ = unit<DeviceLength>(s, "LoadPlateRadius", deviceLengthNamed, "mm, cm, m or in");
    loadUnit_ = unit<DeviceLoad>(s, "Load", deviceLoadNamed, "kN, N, lbf, kPa, MPa or psi");
    deflectionUnit_ = unit<DeviceLength>(s, "Deflection", deviceLengthNamed, "um, mm, mil or in");
    temperatureScale_ = unit<TemperatureScale>(s, "Temperature", temperatureScaleNamed, "C or F");
    offsetUnit_ = unit<DeviceLength>(s, "SensorLocation", deviceLengthNamed, "mm, cm, m or in");
    // Without this key the factor keeps its initial 1, so chainages are read as metres.
    if (optionalKey(s, "TestLocation")) chainageMetres_ = unit<double>(s, "TestLocation", metresPerDistanceNamed, "m, km or ft");
  }

  // Returns exactly count values or refuses, so callers can index the result without checking its
  // size.
  std::vector<double> numbers(const Entry& entry, const std::string& name, std::size_t count, const char* what) const {
    const std::vector<std::string> fields = fieldsOf(entry.value, delimiter_, entry.line);
    if (fields.size() != count) {
      std::string why = std::to_string(fields.size()) + (fields.size() == 1 ? " value" : " values") + " where " +
                        std::to_string(count) + " are expected (" + what + ")";
      // A single field where several are expected suggests another separator: with a comma
      // declared, 0;200;300 arrives as one field where three are expected, and the message says
      // so.
      if (count > 1 && fields.size() == 1)
        why += "; the values are not separated by the declared delimiter \"" +
               std::string(delimiter_ == '\t' ? "tab" : delimiter_ == ' ' ? "space" : std::string(1, delimiter_)) + "\"";
      throw SurveyRefusal{entry.line, name, why};
    }
    std::vector<double> out;
    for (const std::string& field : fields) out.push_back(numberField(field, entry.line, name, decimal_));
    return out;
  }

  double number(const Section& s, const std::string& name) const {
    const Entry& entry = key(s, name);
    return numberField(entry.value, entry.line, name, decimal_);
  }

  void readDevice(const Section& s) {
    radius_ = radiusUnit_.in(number(s, "LoadPlateRadius"), units_.length);
    // Named here, at the key that gives it, rather than at each drop.
    if (!(radius_ > 0))
      throw SurveyRefusal{key(s, "LoadPlateRadius").line, "LoadPlateRadius", key(s, "LoadPlateRadius").value + " " +
                                                                                  radiusUnit_.name + " is not positive"};
    const Entry& countEntry = key(s, "NumberOfDeflectionSensors");
    const double count = number(s, "NumberOfDeflectionSensors");
    // The range is tested before the cast, so the value fits an int; 7.5 is then refused because
    // the cast cuts it to 7.
    if (!(count >= 1 && count <= 100 && count == static_cast<int>(count)))
      throw SurveyRefusal{countEntry.line, "NumberOfDeflectionSensors", countEntry.value + " is not a number of sensors (1 to 100)"};
    const Entry& offsets = key(s, "DeflectionSensorXAxisDistances");
    const std::vector<double> given = numbers(offsets, "DeflectionSensorXAxisDistances", static_cast<std::size_t>(count),
                                              "one per sensor");
    for (std::size_t i = 0; i < given.size(); ++i) {
      // Neighbours are compared in the file's own unit, before conversion, so rounding cannot make
      // two different offsets look equal.
      if (given[i] < 0 || (i > 0 && given[i] <= given[i - 1]))
        throw SurveyRefusal{offsets.line, "DeflectionSensorXAxisDistances",
                            "sensor " + std::to_string(i + 1) + ": " + exactNumber(given[i]) + " " + offsetUnit_.name +
                                (given[i] < 0 ? " is not zero or positive" : i > 0 && given[i] == given[i - 1]
                                                                                  ? " repeats the offset before it"
                                                                                  : " goes back from the offset before it") +
                                "; offsets rise from the plate outwards"};
      offsets_.push_back(offsetUnit_.in(given[i], units_.length));
      sensorNames_.push_back("sensor " + std::to_string(i + 1));
    }
  }

  // A text value, double quotes around it (for blanks at its ends or a delimiter) removed.
  static std::string text(const Section& s, const std::string& name) {
    const Entry* entry = optionalKey(s, name);
    if (!entry) return "";
    // A value comes from a single line and cannot hold a line break, so splitting at one yields
    // the whole value as one field and leaves only the handling of quotes.
    const std::vector<std::string> whole = fieldsOf(entry->value, '\n', entry->line);
    return whole.front();
  }

  // An empty field means not measured and stays unset instead of becoming zero degrees.
  std::optional<double> celsius(const std::string& field, int line, const std::string& name) const {
    const std::optional<double> value = optionalNumberField(field, line, name, decimal_);
    return value ? std::optional<double>(celsiusOf(*value, temperatureScale_)) : std::nullopt;
  }

  Station stationOf(const Section& s) const {
    Station station;
    // The factor brings the chainage to metres before the station is named: 1.5 with a factor of
    // 1000 becomes 1500 and the name "1500".
    station.chainage = number(s, "TestLocation") * chainageMetres_;
    station.name = exactNumber(*station.chainage);
    station.side = text(s, "Side");
    station.lane = text(s, "Lane");
    station.time = text(s, "DateTime");
    station.condition = text(s, "Condition");
    station.comment = text(s, "Comment");
    if (const Entry* entry = optionalKey(s, "TestTemperatures")) {
      const std::vector<std::string> fields = fieldsOf(entry->value, delimiter_, entry->line);
      // A missing temperature must keep its place: with a comma delimiter, 21,,18 has three fields
      // and leaves the surface unset, while 21,18 is refused because it does not tell which one is
      // missing.
      if (fields.size() != 3)
        throw SurveyRefusal{entry->line, "TestTemperatures",
                            std::to_string(fields.size()) + " values where 3 are expected (asphalt, surface, air; one may be empty)"};
      station.temperatures = {celsius(fields[0], entry->line, "TestTemperatures"),
                              celsius(fields[1], entry->line, "TestTemperatures"),
                              celsius(fields[2], entry->line, "TestTemperatures")};
    }
    if (const Entry* entry = optionalKey(s, "GPSCoordinates")) {
      const std::vector<double> position = numbers(*entry, "GPSCoordinates", 2, "latitude, longitude");
      station.gps = GpsPosition{position[0], position[1]};
    }
    return station;
  }

  void addDropData(const Entry& entry, const std::string& name) {
    // One value more than there are sensors, for the load in front: nine sensors need ten values.
    // This also keeps the deflections as many as the offsets.
    const std::vector<double> data = numbers(entry, name, offsets_.size() + 1, "the load, then one deflection per sensor");
    backcalc::DropValues values;
    values.station = survey_.stations.back().name;
    values.load = {loadUnit_.kind, loadUnit_.in(data[0], units_)};
    values.radius = radius_;
    values.offsets = offsets_;
    for (std::size_t d = 1; d < data.size(); ++d) values.deflections.push_back(deflectionUnit_.in(data[d], units_.length));
    std::vector<std::string> sensorFields;
    // The labels join key and sensor, such as "DropData_2: sensor 3", since all the values of a
    // drop share one line.
    for (const std::string& sensor : sensorNames_) sensorFields.push_back(name + ": " + sensor);
    addDrop(survey_, std::move(values), units_, entry.line,
            {name + ": load", sensorFields, std::string(problem::unitName(units_.length)), loadUnit_.name});
  }

  void readTestLocation(const Section& s) {
    // Must come before the drops, as addDropData takes the station's name from the last one in the
    // list.
    survey_.stations.push_back(stationOf(s));
    const Entry& countEntry = key(s, "NumberOfDrops");
    const double count = number(s, "NumberOfDrops");
    if (!(count >= 1 && count <= 1000 && count == static_cast<int>(count)))
      throw SurveyRefusal{countEntry.line, "NumberOfDrops", countEntry.value + " is not a number of drops (1 to 1000)"};
    // Building the names from the number reads the drops in numeric order, and a gap is refused by
    // key: with NumberOfDrops = 3, a missing DropData_2 stops the reading.
    for (int i = 1; i <= static_cast<int>(count); ++i) {
      const std::string name = "DropData_" + std::to_string(i);
      addDropData(key(s, name), name);
    }
    // Catches more drops than the section declares, such as DropData_4 with NumberOfDrops = 3. The
    // 9 skips the prefix DropData_, and atoi gives 0 where no digits follow, so DropData_x is
    // refused too.
    for (const auto& [keyName, entry] : s.keys)
      if (keyName.starts_with("DropData_") && !(std::atoi(keyName.c_str() + 9) >= 1 && std::atoi(keyName.c_str() + 9) <= static_cast<int>(count)))
        throw SurveyRefusal{entry.line, keyName, "beyond NumberOfDrops = " + countEntry.value};
  }

  std::vector<Section> sections_;
  const problem::Units& units_;
  Survey survey_;
  char delimiter_ = ',';
  char decimal_ = '.';
  // Filled by readUnits, which must run before any value is converted.
  DeviceLength radiusUnit_, deflectionUnit_, offsetUnit_;
  DeviceLoad loadUnit_;
  TemperatureScale temperatureScale_ = TemperatureScale::Celsius;
  double chainageMetres_ = 1;
  double radius_ = 0;
  // Already in the structure's length unit and in step with sensorNames_; both are filled once by
  // readDevice and shared by the drops of the file.
  std::vector<double> offsets_;
  std::vector<std::string> sensorNames_;
};

}  // namespace

bool looksLikePddx(std::string_view text) {
  for (const TextLine& line : linesOf(text)) {
    if (isComment(line.text)) continue;
    // The first line that is not a comment settles the answer, so a [PDDX] further down does not
    // count.
    return trimmed(line.text) == "[PDDX]";
  }
  return false;
}

Survey readPddxFile(std::string_view text, std::string_view fileName, const problem::Units& units) {
  // Construction and reading both stand inside the try, so a fault in the section syntax is
  // reported the same way as one in a value.
  try {
    return PddxReader(text, units).read();
  } catch (const SurveyRefusal& refusal) {
    Survey survey;
    survey.error = SurveyError{std::string(fileName), refusal.line, refusal.field, refusal.what};
    return survey;
  }
}

}  // namespace lamso5::survey
