// Faulty F25 and PDDX files: each refused with its file, line and what was
// expected, and nothing read from it.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "survey/f25_file.h"
#include "survey/pddx_file.h"
#include "survey_fixtures.h"

namespace lamso5::survey {
namespace {

// The fixture with its first `from` replaced by `to`.
std::string changed(std::string text, const std::string& from, const std::string& to) {
  // The first match alone changes, so an edit to text that both test points share, such as "Lane =
  // 2", lands in the first of them. A longer needle picks a later place: "5301,L,100.5" skips the
  // test point at 50.
  const std::size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  // Without a match the fixture goes back unchanged; a reader that takes the good fixture then
  // also fails the case with "accepted".
  return at == std::string::npos ? text : text.replace(at, from.size(), to);
}

// One row of a table. text is a function, so the faulty file is built while its test runs, and a
// needle that changed() cannot find is charged to that case. name also becomes the last part of
// the test's name.
struct BadFile {
  const char* name;
  std::function<std::string()> text;
  const char* message;
};

// GoogleTest finds this by argument-dependent lookup; without it a failing case would print the
// raw bytes of the struct.
void PrintTo(const BadFile& file, std::ostream* out) { *out << file.name; }

// The two formats have a suite each, tied to one reader, so both tables may use the same case
// name, as they do with ZeroLoad.
class BadF25Test : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadF25Test, NamesTheLineAndWhatWasExpected) {
  const Survey survey = readF25File(GetParam().text(), "s.F25", problem::siUnits);
  ASSERT_TRUE(survey.error) << "accepted";
  EXPECT_TRUE(survey.drops.empty() && survey.stations.empty());
  EXPECT_EQ(survey.error->message(), GetParam().message);
}

// A std::string copy gives the table find, rfind and substr; at namespace scope the captureless
// lambdas can use it.
const std::string f25 = fixtures::f25;

INSTANTIATE_TEST_SUITE_P(
    Table, BadF25Test,
    ::testing::Values(
        BadFile{"CutShortAfterATestPoint", [] { return f25.substr(0, f25.find("0001,29.8")); },
                "s.F25:15: the test point of line 15 has no drop lines; the file may be cut short"},
        BadFile{"CutShortInADropLine", [] { return f25.substr(0, f25.rfind(",56,38")); },
                "s.F25:19: 6 deflections where 5020 gives 8 sensors; a drop line gives its number, the load, then one "
                "deflection (µm) per sensor"},
        BadFile{"DropBeforeTheSensors",
                [] { return changed(f25, "5020,150,0,200,N0,300,600,900,1200,1500,1800\r\n", "0001,40,300\r\n"); },
                "s.F25:4: drop line before the 5020 record that gives its sensors"},
        BadFile{"TestPointBeforeTheSensors",
                [] { return changed(f25, "5020,150,0,200,N0,300,600,900,1200,1500,1800\r\n", "5301,L,0,1\r\n"); },
                "s.F25:4: test point before the 5020 record that gives its sensors"},
        BadFile{"OffsetRepeats", [] { return changed(f25, "5020,150,0,200,N0,300", "5020,150,0,200,N0,200"); },
                "s.F25:4: sensor 4: 200 mm repeats the offset before it; offsets rise from the plate outwards"},
        BadFile{"OffsetGoesBack", [] { return changed(f25, "5020,150,0,200,N0,300", "5020,150,0,200,N0,100"); },
                "s.F25:4: sensor 4: 100 mm goes back from the offset before it; offsets rise from the plate outwards"},
        BadFile{"ZeroPlateRadius", [] { return changed(f25, "5020,150,", "5020,0,"); },
                "s.F25:4: plate radius: 0 mm is not positive"},
        BadFile{"SensorsChange",
                [] { return changed(f25, "5301,L,100.5", "5020,150,0,200,N0,300,600,900,1200,1500,2100\r\n5301,L,100.5"); },
                "s.F25:15: the sensor offsets differ from those of the drops before; one file's drops share their sensors"},
        BadFile{"LoadKindChanges", [] { return changed(f25, "5301,L,100.5", "5002,kPa,1\r\n5301,L,100.5"); },
                "s.F25:15: load unit: \"kPa\" changes the load from a force after drops; one file's loads are of one kind"},
        BadFile{"DeflectionNotANumber", [] { return changed(f25, "0002,50.3,421,344", "0002,50.3,421,3x4"); },
                "s.F25:13: sensor 2 (d200): \"3x4\" is not a number"},
        BadFile{"ZeroLoad", [] { return changed(f25, "0002,50.3", "0002,0"); }, "s.F25:13: load: 0 kN is not positive"},
        BadFile{"ZeroDeflection", [] { return changed(f25, "0002,50.3,421", "0002,50.3,0"); },
                "s.F25:13: sensor 1 (d0): 0 mm is not positive"},
        BadFile{"NoVersionFirst", [] { return f25.substr(f25.find("5002")); },
                "s.F25:1: record 5002 before the 5001 record that opens an F25 file"},
        BadFile{"UnknownLoadUnit", [] { return changed(f25, "5002,kN", "5002,tons"); },
                "s.F25:2: load unit: \"tons\" is not a load unit; give kN or kPa"},
        BadFile{"NotARecordCode", [] { return changed(f25, "5031,N-204", "N-204"); },
                "s.F25:6: \"N-204\" is not a record code; a record opens with four digits"},
        BadFile{"TemperatureScale", [] { return changed(f25, "5303,C,18.5", "5303,K,18.5"); },
                "s.F25:10: scale: \"K\" is not a temperature scale; give C or F"},
        BadFile{"OpenQuote", [] { return changed(f25, "5302,dry,\"crack, 2 m before\"", "5302,dry,\"crack"); },
                "s.F25:9: a double quote opens a field that the line does not close"}),
    [](const auto& info) { return std::string(info.param.name); });

class BadPddxTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadPddxTest, NamesTheLineAndWhatWasExpected) {
  const Survey survey = readPddxFile(GetParam().text(), "s.pddx", problem::siUnits);
  ASSERT_TRUE(survey.error) << "accepted";
  EXPECT_TRUE(survey.drops.empty() && survey.stations.empty());
  EXPECT_EQ(survey.error->message(), GetParam().message);
}

const std::string pddx = fixtures::pddx;

INSTANTIATE_TEST_SUITE_P(
    Table, BadPddxTest,
    ::testing::Values(
        BadFile{"UnknownDeflectionUnit", [] { return changed(pddx, "Deflection = mm", "Deflection = thou"); },
                "s.pddx:10: Deflection: \"thou\" is not a known unit; give um, mm, mil or in"},
        BadFile{"UnknownLoadUnit", [] { return changed(pddx, "Load = kN", "Load = kgf"); },
                "s.pddx:9: Load: \"kgf\" is not a known unit; give kN, N, lbf, kPa, MPa or psi"},
        BadFile{"MissingUnit", [] { return changed(pddx, "Temperature = C\n", ""); },
                "s.pddx:7: [Units] has no Temperature"},
        BadFile{"DelimiterTheDataDoNotUse", [] { return changed(pddx, "Delimiter = semicolon", "Delimiter = tab"); },
                "s.pddx:18: DeflectionSensorXAxisDistances: 1 value where 8 are expected (one per sensor); the values "
                "are not separated by the declared delimiter \"tab\""},
        BadFile{"DecimalSymbolIsTheDelimiter", [] { return changed(pddx, "Delimiter = semicolon", "Delimiter = comma"); },
                "s.pddx:2: DecimalSymbol: the same as the delimiter; numbers in lists could not be told apart"},
        BadFile{"DecimalPointWhereCommaDeclared", [] { return changed(pddx, "TestLocation = 50\n", "TestLocation = 50.0\n"); },
                "s.pddx:21: TestLocation: \"50.0\" is not a number"},
        BadFile{"TooFewDeflections", [] { return changed(pddx, "0,031;0,021\n", "0,031\n"); },
                "s.pddx:30: DropData_1: 8 values where 9 are expected (the load, then one deflection per sensor)"},
        BadFile{"ZeroLoad", [] { return changed(pddx, "DropData_2 = 50,3", "DropData_2 = 0"); },
                "s.pddx:31: DropData_2: load: 0 kN is not positive"},
        BadFile{"DeflectionNotANumber", [] { return changed(pddx, "DropData_3 = 49,9;0,418", "DropData_3 = 49,9;-"); },
                "s.pddx:32: DropData_3: \"-\" is not a number"},
        BadFile{"MissingDrop", [] { return changed(pddx, "DropData_3 = 49,9", "DropData_4 = 49,9"); },
                "s.pddx:20: [Test Location 1] has no DropData_3"},
        BadFile{"OffsetsRepeat", [] { return changed(pddx, "0;200;300;600", "0;200;200;600"); },
                "s.pddx:18: DeflectionSensorXAxisDistances: sensor 3: 200 mm repeats the offset before it; offsets rise "
                "from the plate outwards"},
        BadFile{"CutShort", [] { return pddx.substr(0, pddx.find("[Device Configuration]")); },
                "s.pddx: no [Device Configuration] section"},
        BadFile{"DropBeyondTheCount", [] { return changed(pddx, "NumberOfDrops = 3", "NumberOfDrops = 2"); },
                "s.pddx:32: DropData_3: beyond NumberOfDrops = 2"},
        BadFile{"ZeroPlateRadius", [] { return changed(pddx, "LoadPlateRadius = 150", "LoadPlateRadius = 0"); },
                "s.pddx:16: LoadPlateRadius: 0 mm is not positive"},
        BadFile{"KeyTwice", [] { return changed(pddx, "Lane = 2\n", "Lane = 2\nLane = 3\n"); },
                "s.pddx:24: Lane: given twice in [Test Location 1]"},
        BadFile{"NotAKeyLine", [] { return changed(pddx, "Lane = 2\n", "Lane 2\n"); },
                "s.pddx:23: not a key = value line"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lamso5::survey
