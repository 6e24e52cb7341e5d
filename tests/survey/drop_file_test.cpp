// The test file reader: drops by force or pressure in the structure's
// units, the CSV forms a spreadsheet writes, and a table of faulty files
// with the message each gives.
#include "survey/drop_file.h"

#include <gtest/gtest.h>

#include <numbers>

namespace lamso5::survey {
namespace {

// Feeds readDropFile text held in memory and checks the Survey it returns. The first two tests
// read good files and compare the drops, with a force column turned into pressure over the plate's
// circle, in MPa for SI units and psi for US ones. The parameterised suite then runs one faulty
// file per case from badDropFiles() and expects the exact message and no drops. Messages about the
// header's layout share the ending in hint, so its wording is changed in one place.
TEST(DropFileTest, ReadsDropsByForceSpreadOverThePlate) {
  // One text joins several forms: a UTF-8 byte order mark, CRLF line ends, a quoted field with a
  // comma, an empty line and spaces around fields. The escape \xBF ends where it does because the
  // s of station is no hex digit; a header starting with a letter from a to f would need a split
  // literal.
  const Survey file = readDropFile(
      "\xEF\xBB\xBFstation,force,radius,d0,d300,d1500.5\r\n"
      "\"1+000, lane 1\",40,150,0.412,0.251,0.031\r\n"
      "\r\n"
      " 1+050 , 50 , 150 , 0.5 , 0.3 , 0.04 \r\n",
      "tests.csv", problem::siUnits);
  ASSERT_FALSE(file.error) << file.error->message();
  ASSERT_EQ(file.drops.size(), 2u);
  const backcalc::Drop& first = file.drops[0].drop;
  EXPECT_EQ(first.station, "1+000, lane 1");
  EXPECT_EQ(file.drops[1].drop.station, "1+050");
  // 40 kN on a 150 mm radius: 40000 N / 70685.8 mm^2.
  EXPECT_NEAR(first.pressure, 40000 / (std::numbers::pi * 150 * 150), 1e-12);
  EXPECT_EQ(first.radius, 150);
  // Offsets come from the column names, so d1500.5 gives 1500.5.
  EXPECT_EQ(first.offsets, (std::vector<double>{0, 300, 1500.5}));
  EXPECT_EQ(first.deflections, (std::vector<double>{0.412, 0.251, 0.031}));
  EXPECT_EQ(file.drops[1].drop.deflections[2], 0.04);
}

TEST(DropFileTest, ReadsDropsByPressureInUsUnits) {
  const Survey file = readDropFile("station,pressure,radius,d0,d12\n7,82,5.9,0.0161,0.0082\n", "us.csv",
                                     problem::usUnits);
  ASSERT_FALSE(file.error) << file.error->message();
  EXPECT_EQ(file.drops.at(0).drop.pressure, 82);
  EXPECT_EQ(file.drops.at(0).drop.offsets, (std::vector<double>{0, 12}));
  // 9000 lbf on a 5.9 in radius, as a force column: psi.
  const Survey byForce = readDropFile("station,force,radius,d0\n7,9000,5.9,0.0161\n", "us.csv", problem::usUnits);
  // 9000 lbf over 109.36 in^2 is about 82.3 psi.
  EXPECT_NEAR(byForce.drops.at(0).drop.pressure, 9000 / (std::numbers::pi * 5.9 * 5.9), 1e-9);
}

// Plain pointers, so the text they point to must outlive the test run.
struct BadDropFile {
  const char* name;
  const char* text;
  const char* message;
};

void PrintTo(const BadDropFile& file, std::ostream* out) { *out << file.name; }

class BadDropFileTest : public ::testing::TestWithParam<BadDropFile> {};

TEST_P(BadDropFileTest, NamesTheLineColumnAndFault) {
  const Survey file = readDropFile(GetParam().text, "t.csv", problem::siUnits);
  ASSERT_TRUE(file.error) << "accepted";
  EXPECT_TRUE(file.drops.empty());
  EXPECT_EQ(file.error->message(), GetParam().message);
}

const char* const hint =
    "; the header names station, force or pressure, radius, then each sensor by its offset (d0, d200, ...)";

std::vector<BadDropFile> badDropFiles() {
  // static keeps these strings alive after the return: the table stores their c_str() pointers,
  // which would dangle with locals.
  static const std::string empty = std::string("t.csv: empty") + hint;
  static const std::string firstColumn = std::string("t.csv:1: column 1 is \"stn\", not station") + hint;
  static const std::string loadColumn = std::string("t.csv:1: column 2 is \"load\", not force or pressure") + hint;
  static const std::string noSensor = std::string("t.csv:1: no sensor column") + hint;
  return {
      {"Empty", " \n\n", empty.c_str()},
      {"FirstColumn", "stn,force,radius,d0\n", firstColumn.c_str()},
      {"LoadColumn", "station,load,radius,d0\n", loadColumn.c_str()},
      {"NoSensor", "station,force,radius\n", noSensor.c_str()},
      {"SensorName", "station,force,radius,d0,s300\n1,40,150,0.4,0.2\n",
       "t.csv:1: s300: not a sensor column; name it d and its offset from the plate's centre (d0, d300)"},
      {"NegativeOffset", "station,force,radius,d-300\n",
       "t.csv:1: d-300: not a sensor column; name it d and its offset from the plate's centre (d0, d300)"},
      {"SameOffsetTwice", "station,force,radius,d0,d300,d300.0\n", "t.csv:1: d300.0: the same offset as d300"},
      {"NoDrops", "station,force,radius,d0\n", "t.csv: no drops; give one row per drop after the header"},
      {"FieldCount", "station,force,radius,d0,d300\n1,40,150,0.4\n", "t.csv:2: 4 fields where the header has 5"},
      {"NotANumber", "station,force,radius,d0,d300\n1,40,150,0.4,abc\n", "t.csv:2: d300: \"abc\" is not a number"},
      {"NotFinite", "station,force,radius,d0\n1,inf,150,0.4\n", "t.csv:2: force: \"inf\" is not a number"},
      {"EmptyDeflection", "station,force,radius,d0,d300\n1,40,150,,0.2\n", "t.csv:2: d0: empty; give a number"},
      {"ZeroDeflection", "station,force,radius,d0,d300\n1,40,150,0.4,0.2\n2,40,150,0.4,0\n", "t.csv:3: d300: 0 mm is not positive"},
      {"NegativeForce", "station,force,radius,d0\n1,-40,150,0.4\n", "t.csv:2: force: -40 kN is not positive"},
      {"ZeroPressure", "station,pressure,radius,d0\n1,0,150,0.4\n", "t.csv:2: pressure: 0 MPa is not positive"},
      {"ZeroRadius", "station,force,radius,d0\n1,40,0,0.4\n", "t.csv:2: radius: 0 mm is not positive"},
      {"EmptyStation", "station,force,radius,d0\n,40,150,0.4\n", "t.csv:2: station: empty; name the station"},
      {"OpenQuote", "station,force,radius,d0\n\"1+000,40,150,0.4\n",
       "t.csv:2: a double quote opens a field that the line does not close"},
      {"HeaderNotFirst", "\nstation,force,radius,d0\n1,40,150,0.4\n", "t.csv:2: the header must be the first line"},
  };
}

INSTANTIATE_TEST_SUITE_P(Table, BadDropFileTest, ::testing::ValuesIn(badDropFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lamso5::survey
