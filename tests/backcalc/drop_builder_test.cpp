// The one drop builder: a force spread over the plate in the structure's
// units, and a table of faulty values with the part and words of each.
#include "backcalc/drop_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>
#include <numbers>

namespace lamso5::backcalc {
namespace {

// Checks that a set of drop values becomes either a drop with its pressure or a fault that names
// the part, the sensor and the reason. The tests start from one good set of values in SI units and
// change what they examine, so a result follows from that change. A table walks through faults of
// the load, the radius and the sensors, one spoiled copy at a time. The last test puts a finished
// drop through the same rules after altering it.
DropValues goodValues() { return {"1+000", {LoadKind::Force, 40}, 150, {0, 300, 900}, {0.41, 0.2, 0.06}}; }

TEST(DropBuilderTest, AForceBecomesThePressureOnThePlate) {
  const BuiltDrop si = buildDrop(goodValues(), problem::siUnits);
  // The fault is read only when the assertion fails, which is when there is no drop and a fault
  // should stand in its place.
  ASSERT_TRUE(si.drop) << si.fault->detail();
  // 40 kN = 40000 N over pi 150^2 mm^2, in N/mm^2 = MPa.
  EXPECT_DOUBLE_EQ(si.drop->pressure, 40000 / (std::numbers::pi * 22500));
  EXPECT_EQ(si.drop->station, "1+000");
  EXPECT_EQ(si.drop->offsets, (std::vector<double>{0, 300, 900}));
  EXPECT_EQ(si.drop->deflections, (std::vector<double>{0.41, 0.2, 0.06}));
  DropValues us = goodValues();
  // In US units the force needs no factor of 1000: 9000 over pi 5.9^2 = 109.36 in^2 gives about
  // 82.3 psi.
  us.load = {LoadKind::Force, 9000};
  us.radius = 5.9;
  us.offsets = {0, 12, 36};  // in
  us.deflections = {0.016, 0.008, 0.0024};
  EXPECT_DOUBLE_EQ(buildDrop(us, problem::usUnits).drop->pressure, 9000 / (std::numbers::pi * 5.9 * 5.9));  // psi
  DropValues byPressure = goodValues();
  // A pressure passes through without arithmetic, so the comparison is exact and the plate radius
  // plays no part.
  byPressure.load = {LoadKind::Pressure, 0.7};
  EXPECT_EQ(buildDrop(byPressure, problem::siUnits).drop->pressure, 0.7);
}

TEST(DropBuilderTest, FaultyValuesNameTheirPartAndWhatIsWrong) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    std::function<void(DropValues&)> spoil;
    DropPart part;
    // Index from zero into the offsets or deflections. It is also 0 for a fault of the load, the
    // radius or a list as a whole, so part and sensor must be read together.
    std::size_t sensor;
    // Numbers appear as stored: 1e-320 is below the normal range of a double, and the nearest
    // value it can hold prints as 9.999889e-321.
    const char* detail;  // with the unit mm
  } cases[] = {
      {[](DropValues& v) { v.load.value = 0; }, DropPart::Load, 0, "0 mm is not positive"},
      {[](DropValues& v) { v.load.value = -40; }, DropPart::Load, 0, "-40 mm is not positive"},
      {[](DropValues& v) { v.load.value = 1e308; }, DropPart::Load, 0, "1e+308 mm gives a pressure beyond the range of numbers"},
      {[](DropValues& v) { v.radius = 0; }, DropPart::Radius, 0, "0 mm is not positive"},
      {[=](DropValues& v) { v.radius = nan; }, DropPart::Radius, 0, "nan mm is not positive"},
      {[](DropValues& v) { v.offsets.clear(), v.deflections.clear(); }, DropPart::Offsets, 0, "no sensors; give at least one"},
      {[](DropValues& v) { v.deflections.pop_back(); }, DropPart::Deflections, 0, "2 values for 3 offsets"},
      {[](DropValues& v) { v.offsets[1] = -300; }, DropPart::Offsets, 1, "-300 mm is not zero or positive"},
      {[](DropValues& v) { v.offsets[2] = 0; }, DropPart::Offsets, 2, "0 mm is given twice"},
      {[](DropValues& v) { v.deflections[2] = 0; }, DropPart::Deflections, 2, "0 mm is not positive"},
      {[=](DropValues& v) { v.deflections[1] = nan; }, DropPart::Deflections, 1, "nan mm is not positive"},
      // Values no deflectometer measures.
      {[](DropValues& v) { v.deflections[1] = 1e-300; }, DropPart::Deflections, 1,
       "1e-300 mm is not a deflection a pavement shows (1e-06 mm to 1000 mm)"},
      {[](DropValues& v) { v.deflections[2] = 1e-320; }, DropPart::Deflections, 2,
       "9.999889e-321 mm is not a deflection a pavement shows (1e-06 mm to 1000 mm)"},
      {[](DropValues& v) { v.deflections[0] = 1e300; }, DropPart::Deflections, 0,
       "1e+300 mm is not a deflection a pavement shows (1e-06 mm to 1000 mm)"},
      {[](DropValues& v) { v.offsets[2] = 1e12; }, DropPart::Offsets, 2,
       "1000000000000 mm lies beyond 10000 mm, farther than a deflectometer's sensors"},
      {[](DropValues& v) { v.offsets[2] = 1e7; }, DropPart::Offsets, 2,
       "10000000 mm lies beyond 10000 mm, farther than a deflectometer's sensors"},
  };
  for (const auto& c : cases) {
    DropValues values = goodValues();
    // Each case spoils a fresh copy, so no fault carries over into the next one.
    c.spoil(values);
    const BuiltDrop built = buildDrop(values, problem::siUnits);
    ASSERT_TRUE(built.fault) << c.detail;
    EXPECT_FALSE(built.drop);
    EXPECT_EQ(built.fault->part, c.part) << c.detail;
    EXPECT_EQ(built.fault->sensor, c.sensor) << c.detail;
    // The unit is whatever word the caller passes, which is why the load cases read mm as well.
    EXPECT_EQ(built.fault->detail("mm"), c.detail);
  }
}

TEST(DropBuilderTest, TheFitsChecksAreTheBuildersOnAMadeDrop) {
  Drop drop = *buildDrop(goodValues(), problem::siUnits).drop;
  EXPECT_FALSE(dropFault(drop));
  drop.deflections[0] = -0.4;
  const std::optional<DropFault> fault = dropFault(drop);
  ASSERT_TRUE(fault);
  EXPECT_EQ(fault->rule, "every measured deflection must be positive");
  // Without a unit the message gives the bare number, -0.4, with no word after it.
  EXPECT_EQ(fault->detail(), "-0.4 is not positive");
}

}  // namespace
}  // namespace lamso5::backcalc
