// The three survey formats: every station field and drop read exactly from
// F25 and PDDX, the same survey in all three giving identical drops and
// fits, the drops CSV written back, and detection by content.
#include <gtest/gtest.h>

#include <numbers>

#include "backcalc/basin_fit.h"
#include "survey/drop_file.h"
#include "survey/f25_file.h"
#include "survey/pddx_file.h"
#include "survey/survey_file.h"
#include "survey_fixtures.h"

namespace lamso5::survey {
namespace {

// Reads the shared fixtures through the three readers and compares the Survey results. One test
// checks the F25 reading against literal values; expectSameDrops then holds PDDX, CSV and
// rewritten CSV to that reading, with exact equality and no tolerance, and the same drops go
// through the basin fit. The remaining tests use short or altered texts for unit conversion,
// format detection and the warning for an unknown record.
void expectSameDrops(const Survey& a, const Survey& b, const char* what) {
  ASSERT_FALSE(a.error) << a.error->message();
  ASSERT_FALSE(b.error) << b.error->message();
  EXPECT_EQ(a.stations, b.stations) << what;
  // The loop indexes both lists by one counter, so unequal sizes must end the helper here. A fatal
  // assertion leaves this function, not the calling test.
  ASSERT_EQ(a.drops.size(), b.drops.size()) << what;
  for (std::size_t i = 0; i < a.drops.size(); ++i) {
    const SurveyDrop &x = a.drops[i], &y = b.drops[i];
    EXPECT_EQ(x.station, y.station) << what << " drop " << i;
    EXPECT_EQ(x.number, y.number) << what << " drop " << i;
    EXPECT_EQ(x.load.kind, y.load.kind) << what << " drop " << i;
    // Exact equality: a load off by one rounding step in one format fails here, and could give
    // that format a different fit.
    EXPECT_EQ(x.load.value, y.load.value) << what << " drop " << i;
    EXPECT_EQ(x.drop.station, y.drop.station) << what << " drop " << i;
    EXPECT_EQ(x.drop.pressure, y.drop.pressure) << what << " drop " << i;
    EXPECT_EQ(x.drop.radius, y.drop.radius) << what << " drop " << i;
    EXPECT_EQ(x.drop.offsets, y.drop.offsets) << what << " drop " << i;
    EXPECT_EQ(x.drop.deflections, y.drop.deflections) << what << " drop " << i;
  }
}

TEST(SurveyFilesTest, F25GivesEveryFieldOfEachStationAndDrop) {
  const Survey survey = readF25File(fixtures::f25, "s.F25", problem::siUnits);
  ASSERT_FALSE(survey.error) << survey.error->message();
  EXPECT_TRUE(survey.warnings.empty());
  ASSERT_EQ(survey.stations.size(), 2u);
  const Station& first = survey.stations[0];
  EXPECT_EQ(first.name, "50");
  EXPECT_EQ(first.chainage, 50.0);
  EXPECT_EQ(first.side, "L");
  EXPECT_EQ(first.lane, "2");
  EXPECT_EQ(first.time, "2026-05-14 09:31:05");
  EXPECT_EQ(first.condition, "dry");
  EXPECT_EQ(first.comment, "crack, 2 m before");
  // The order is that of the CSV columns: asphalt, surface, air.
  EXPECT_EQ(first.temperatures, (Temperatures{18.5, 21.0, 16.5}));
  EXPECT_EQ(first.gps, (GpsPosition{52.0116, 4.3571}));
  const Station& second = survey.stations[1];
  EXPECT_EQ(second.name, "100.5");
  EXPECT_EQ(second.chainage, 100.5);
  EXPECT_EQ(second.temperatures, (Temperatures{19.0, 22.5, std::nullopt}));  // air left empty
  EXPECT_FALSE(second.gps);
  EXPECT_EQ(second.condition, "");

  ASSERT_EQ(survey.drops.size(), 6u);
  // Drops of both stations share one list: index 1 is the second drop of the first station, index
  // 5 the third of the second. station counts from 0, number from 1.
  const SurveyDrop& drop = survey.drops[1];
  EXPECT_EQ(drop.station, 0u);
  EXPECT_EQ(drop.number, 2);
  EXPECT_EQ(drop.load.kind, backcalc::LoadKind::Force);
  EXPECT_EQ(drop.load.value, 50.3);
  EXPECT_EQ(drop.drop.radius, 150);
  // The N0 position is no sensor: eight offsets for nine positions.
  EXPECT_EQ(drop.drop.offsets, (std::vector<double>{0, 200, 300, 600, 900, 1200, 1500, 1800}));
  // µm read as mm: 421 µm is the very double 0.421.
  EXPECT_EQ(drop.drop.deflections, (std::vector<double>{0.421, 0.344, 0.298, 0.196, 0.123, 0.079, 0.052, 0.035}));
  // 50.3 kN = 50300 N over the plate's 70685.83 mm^2, in MPa.
  EXPECT_DOUBLE_EQ(drop.drop.pressure, 50300 / (std::numbers::pi * 150 * 150));
  EXPECT_EQ(survey.drops[5].station, 1u);
  EXPECT_EQ(survey.drops[5].number, 3);
  EXPECT_EQ(survey.drops[5].drop.station, "100.5");
}

TEST(SurveyFilesTest, TheSameSurveyAsF25PddxAndCsvGivesIdenticalDropsAndFits) {
  const Survey f25 = readF25File(fixtures::f25, "s.F25", problem::siUnits);
  const Survey pddx = readPddxFile(fixtures::pddx, "s.pddx", problem::siUnits);
  const Survey csv = readDropFile(fixtures::csv, "s.csv", problem::siUnits);
  expectSameDrops(f25, pddx, "PDDX");
  expectSameDrops(f25, csv, "CSV");
  // The drops CSV written from the F25 survey reads back to the same drops.
  expectSameDrops(f25, readDropFile(dropFileText(f25), "written.csv", problem::siUnits), "written CSV");
  // Reading back shows that the values survive; this pins the text too, with its column order,
  // quoting and short numbers (21, not 21.0).
  EXPECT_EQ(dropFileText(f25), fixtures::csv);

  backcalc::FitStructure structure;
  structure.seed = {{{150, 3000, 0.35}, {300, 200, 0.35}, {0, 100, 0.4}}, {}, converged::Bottom::SemiInfinite};
  // The bounds are a hundredth and a hundred times the seed: 3000 may move between 30 and 300000.
  for (const converged::Layer& layer : structure.seed.layers)
    structure.ranges.push_back({layer.modulus / 100, layer.modulus * 100, false});
  // One drop near 50 kN from each station: 50.3 kN at 50 and 50.4 kN at 100.5.
  for (std::size_t i : {1u, 5u}) {
    const backcalc::Fit fromF25 = backcalc::fitBasin(structure, f25.drops[i].drop);
    EXPECT_EQ(backcalc::fitBasin(structure, pddx.drops[i].drop).moduli, fromF25.moduli);
    EXPECT_EQ(backcalc::fitBasin(structure, csv.drops[i].drop).moduli, fromF25.moduli);
    EXPECT_LT(fromF25.rms, 5) << "a fit worth comparing";
  }
}

// The text declares neither Delimiter nor DecimalSymbol, so it also relies on a comma between
// values and a point in numbers. The caller's units apply to plate, offsets, deflections and
// pressure; chainage stays in metres and temperatures in Celsius.
TEST(SurveyFilesTest, UnitsAreConvertedFromTheNamesDeclared) {
  // Chainage in km, offsets in cm, radius in mm, deflections in mils, load
  // as a stress in kPa, temperatures in Fahrenheit; into US units.
  const Survey survey = readPddxFile(
      "[PDDX]\n[Units]\nLoadPlateRadius = mm\nLoad = kPa\nDeflection = mil\nTemperature = F\nSensorLocation = cm\n"
      "TestLocation = km\n[Device Configuration]\nLoadPlateRadius = 150\nNumberOfDeflectionSensors = 2\n"
      "DeflectionSensorXAxisDistances = 0, 30.48\n[Test Location 1]\nTestLocation = 1.25\n"
      "TestTemperatures = 68, 50, 212\nNumberOfDrops = 1\nDropData_1 = 689.4757293168361, 16, 8\n",
      "us.pddx", problem::usUnits);
  ASSERT_FALSE(survey.error) << survey.error->message();
  const Station& station = survey.stations.at(0);
  // 1.25 km is 1250 m; the station's name is the same number written short.
  EXPECT_EQ(station.chainage, 1250.0);
  EXPECT_EQ(station.name, "1250");
  // For the first, (68 - 32) * 5 / 9 = 20.
  EXPECT_EQ(station.temperatures, (Temperatures{20.0, 10.0, 100.0}));
  const backcalc::Drop& drop = survey.drops.at(0).drop;
  EXPECT_DOUBLE_EQ(drop.radius, 150 / 25.4);
  EXPECT_DOUBLE_EQ(drop.offsets[1], 12);  // 30.48 cm = 12 in
  EXPECT_DOUBLE_EQ(drop.deflections[0], 0.016);
  EXPECT_DOUBLE_EQ(drop.pressure, 100);  // 689.48 kPa = 100 psi
  EXPECT_EQ(survey.drops[0].load.kind, backcalc::LoadKind::Pressure);
}

TEST(SurveyFilesTest, TheFormatIsToldByContentNotByName) {
  // F25 needs 5001 as the first field of the first filled line: 50010 does not count, nor does
  // 5001 in a later row. A byte order mark, blank lines and leading spaces are passed over. PDDX
  // needs its [PDDX] header, which a comment may precede; [Units] alone is not enough. The texts
  // that match neither count as drop files.
  const struct {
    const char* text;
    SurveyFormat format;
  } cases[] = {
      {fixtures::f25, SurveyFormat::F25},
      {"\xEF\xBB\xBF\n  5001,25\n", SurveyFormat::F25},
      {fixtures::pddx, SurveyFormat::Pddx},
      {"# comment\n\n[PDDX]\n", SurveyFormat::Pddx},
      {fixtures::csv, SurveyFormat::DropFile},
      {"station,force,radius,d0\n5001,40,150,0.3\n", SurveyFormat::DropFile},
      {"50010,1\n", SurveyFormat::DropFile},
      {"[Units]\n", SurveyFormat::DropFile},
  };
  for (const auto& c : cases) EXPECT_EQ(surveyFormatOf(c.text), c.format) << c.text;
  const Survey read = readSurvey(fixtures::pddx, "survey.csv", problem::siUnits);
  ASSERT_FALSE(read.error) << read.error->message();
  EXPECT_EQ(read.drops.size(), 6u);
}

TEST(SurveyFilesTest, AnUnknownF25RecordIsAWarningWithItsLine) {
  std::string text = fixtures::f25;
  text.insert(text.find("5301"), "5999,something new\r\n");
  const Survey survey = readF25File(text, "s.F25", problem::siUnits);
  ASSERT_FALSE(survey.error) << survey.error->message();
  ASSERT_EQ(survey.warnings.size(), 1u);
  EXPECT_EQ(warningMessage("s.F25", survey.warnings[0]), "s.F25:8: unknown record 5999 left out");
  // The warning costs no data: the drops after the unknown line are still read.
  EXPECT_EQ(survey.drops.size(), 6u);
}

}  // namespace
}  // namespace lamso5::survey
