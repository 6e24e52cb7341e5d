// The reports of fitted drops: the CSV's columns, units and number forms,
// and the JSON's fields, on fits written out by hand.
#include "backcalc/fit_report.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace lamso5::backcalc {
namespace {

// Writes two fits out as CSV and JSON and compares the text or the parsed fields with values
// worked out by hand. Drops, fits and station values belong together by index, so the lists must
// keep the same length and order. The first pair is plain, while the second has a station name
// that needs quoting and a fit with three flags. The CSV rounds its numbers for reading and the
// JSON keeps them in full.
struct Fixture {
  std::vector<Drop> drops{{"1+000", 0.5659, 150, {0, 300}, {0.41234, 0.25}},
                          {"km 2, lane \"b\"", 0.6, 150, {0, 300}, {0.5, 0.3}}};
  std::vector<Fit> fits{
      {{4012.345, 251.5, 80}, std::nullopt, 0.01234, {0.412341, 0.249999}, 5, 21, {}, {}},
      {{500000, 0.123456, 79.99}, std::nullopt, 12.3456, {0.4, 0.35}, 50, 400,
       {{FlagKind::AtMaximum, 0}, {FlagKind::PoorlyDetermined, 1}, {FlagKind::NoConvergence, -1}}, {}}};
};

TEST(FitReportTest, CsvHasOneRowPerDropWithUnitsInTheHeader) {
  const Fixture f;
  // Moduli have five significant digits, so 4012.345 gives 4012.3 and 0.123456 gives 0.12346, but
  // 500000 keeps all six whole digits. The flag index counts from zero and the names from one:
  // index 0 reads E1.
  EXPECT_EQ(fitsCsv(f.drops, f.fits, problem::siUnits),
            "station,E1 [MPa],E2 [MPa],E3 [MPa],rms [%],iterations,flags,"
            "d0 measured [mm],d0 computed [mm],d300 measured [mm],d300 computed [mm]\n"
            "1+000,4012.3,251.50,80.000,0.012,5,,0.41234,0.41234,0.25000,0.25000\n"
            "\"km 2, lane \"\"b\"\"\",500000,0.12346,79.990,12.346,50,"
            "E1 at maximum; E2 poorly determined; no convergence,0.50000,0.40000,0.30000,0.35000\n");
}

TEST(FitReportTest, CsvGivesTheFittedBaseDepthAfterTheModuli) {
  Fixture f;
  // Both lists are cut to one entry, since a row takes its drop and its fit from the same index.
  f.drops.resize(1);
  f.fits.resize(1);
  f.fits[0].baseDepth = 3125.44;
  // Index -1 stands for no layer; with a flag for a bound it means the base depth.
  f.fits[0].flags = {{FlagKind::AtMinimum, -1}};
  const std::string csv = fitsCsv(f.drops, f.fits, problem::usUnits);
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "station,E1 [psi],E2 [psi],E3 [psi],base depth [in],rms [%],iterations,flags,"
            "d0 measured [in],d0 computed [in],d300 measured [in],d300 computed [in]");
  // The units change the header and not the numbers: 80 is still 80.000 under psi.
  EXPECT_NE(csv.find(",80.000,3125.4,0.012,5,base depth at minimum,"), std::string::npos) << csv;
}

TEST(FitReportTest, JsonGivesEveryNumberInFullWithItsUnits) {
  const Fixture f;
  const nlohmann::json document = nlohmann::json::parse(fitsJson(f.drops, f.fits, problem::siUnits));
  EXPECT_EQ(document["units"]["length"], "mm");
  EXPECT_EQ(document["units"]["stress"], "MPa");
  ASSERT_EQ(document["drops"].size(), 2u);
  const nlohmann::json& second = document["drops"][1];
  EXPECT_EQ(second["station"], "km 2, lane \"b\"");
  // Exact equality holds only if the JSON carries enough digits to give back the same double; the
  // CSV shows this one as 0.12346.
  EXPECT_EQ(second["moduli"][1].get<double>(), 0.123456);
  EXPECT_EQ(second["rms"].get<double>(), 12.3456);
  EXPECT_EQ(second["iterations"], 50);
  EXPECT_EQ(second["flags"], (nlohmann::json{"E1 at maximum", "E2 poorly determined", "no convergence"}));
  EXPECT_EQ(second["sensors"][1], (nlohmann::json{{"offset", 300.0}, {"measured", 0.3}, {"computed", 0.35}}));
  // Without a fitted base depth the key is absent, not null.
  EXPECT_FALSE(second.contains("base_depth"));
}

TEST(FitReportTest, StationValuesStandBesideTheStationWithTheirUnits) {
  const Fixture f;
  // The third member tells a number from text. A number without a value is a missing reading,
  // which becomes an empty CSV field and a JSON null.
  const std::vector<StationValues> besides{
      {{"chainage", "m", true, 1000.5, ""}, {"lane", "", false, std::nullopt, "2, slow"}, {"air temperature", "\xC2\xB0" "C", true, std::nullopt, ""}},
      {{"chainage", "m", true, 2000, ""}, {"lane", "", false, std::nullopt, ""}, {"air temperature", "\xC2\xB0" "C", true, 14.25, ""}}};
  const std::string csv = fitsCsv(f.drops, f.fits, problem::siUnits, besides);
  EXPECT_EQ(csv.substr(0, csv.find(",E1")), "station,chainage [m],lane,air temperature [\xC2\xB0" "C]");
  EXPECT_NE(csv.find("\n1+000,1000.5,\"2, slow\",,4012.3,"), std::string::npos) << csv;
  EXPECT_NE(csv.find(",2000,,14.25,500000,"), std::string::npos) << csv;

  const nlohmann::json document = nlohmann::json::parse(fitsJson(f.drops, f.fits, problem::siUnits, besides));
  EXPECT_EQ(document["units"]["chainage"], "m");
  // The JSON key has an underscore for the space in the name, while the CSV header keeps the
  // space.
  EXPECT_EQ(document["units"]["air_temperature"], "\xC2\xB0" "C");
  // An empty unit gives no entry here and no brackets in the CSV header.
  EXPECT_FALSE(document["units"].contains("lane"));
  EXPECT_EQ(document["drops"][0]["chainage"].get<double>(), 1000.5);
  EXPECT_EQ(document["drops"][0]["lane"], "2, slow");
  EXPECT_TRUE(document["drops"][0]["air_temperature"].is_null());
  EXPECT_EQ(document["drops"][1]["air_temperature"].get<double>(), 14.25);
}

}  // namespace
}  // namespace lamso5::backcalc
