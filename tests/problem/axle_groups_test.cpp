// Axle groups expanded to tyres: positions, the load per tyre, the radius.
#include "problem/axle_groups.h"
#include "problem/problem_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace lamso5::problem {
namespace {

// Starts each case from the same SI figures: 1300 between axles, 340 between dual tyres, 0.7 MPa.
// The spacings are filled in even for a single axle or a single wheel, where they must not move
// the tyre: the first case below still expects one tyre at the origin.
AxleGroup group(AxleCount axles, WheelsPerEnd wheels, double load) {
  AxleGroup g;
  g.axles = axles;
  g.wheels = wheels;
  g.load = load;
  g.axleSpacing = 1300;
  g.dualSpacing = 340;
  g.pressure = 0.7;
  return g;
}

// The expected order matters, since tyres are compared by index: axle by axle with y rising, and x
// rising within an axle. Groups are centred on the origin, so duals lie at -170 and 170 (340 / 2),
// tandem axles at -650 and 650 (1300 / 2), and a tridem has its middle axle at 0.
TEST(Axles, TyresLieWhereTheGroupPutsThem) {
  struct Case {
    AxleGroup group;
    std::vector<std::pair<double, double>> xy;
  };
  AxleGroup tracked = group(AxleCount::Tandem, WheelsPerEnd::Single, 100);
  // A track adds the other wheel end at x + 1800 and leaves the first end at x = 0, so the group
  // is not centred across the track and the tandem has four tyres instead of two.
  tracked.track = 1800;
  const Case cases[] = {
      {group(AxleCount::Single, WheelsPerEnd::Single, 40), {{0, 0}}},
      {group(AxleCount::Single, WheelsPerEnd::Dual, 80), {{-170, 0}, {170, 0}}},
      {group(AxleCount::Tandem, WheelsPerEnd::Dual, 150), {{-170, -650}, {170, -650}, {-170, 650}, {170, 650}}},
      {group(AxleCount::Tridem, WheelsPerEnd::Single, 180), {{0, -1300}, {0, 0}, {0, 1300}}},
      {tracked, {{0, -650}, {1800, -650}, {0, 650}, {1800, 650}}},
  };
  for (const Case& c : cases) {
    const std::vector<Tyre> tyres = tyresOf(c.group, siUnits);
    // Stops here on a wrong count, because the loop below indexes both lists up to the number of
    // tyres.
    ASSERT_EQ(tyres.size(), c.xy.size());
    EXPECT_EQ(tyreCount(c.group), static_cast<int>(c.xy.size()));
    for (std::size_t i = 0; i < tyres.size(); ++i) {
      EXPECT_DOUBLE_EQ(tyres[i].x, c.xy[i].first) << i;
      EXPECT_DOUBLE_EQ(tyres[i].y, c.xy[i].second) << i;
    }
  }
}

TEST(Axles, EachTyreCarriesItsShareAtThePressureOrOnTheRadius) {
  // A tandem of 150 kN on duals: 18.75 kN a tyre; at 0.7 MPa the radius is
  // sqrt(18750 N / (pi 0.7 N/mm^2)) = 92.34 mm.
  const AxleGroup tandem = group(AxleCount::Tandem, WheelsPerEnd::Dual, 150);
  // The load is that of the whole group with both wheel ends: 150 / (2 axles x 2 ends x 2 tyres) =
  // 18.75, although only one end's four tyres are laid out.
  EXPECT_DOUBLE_EQ(tyreLoad(tandem), 18.75);
  const std::vector<Tyre> tyres = tyresOf(tandem, siUnits);
  EXPECT_NEAR(tyres[0].radius, 92.34, 0.005);
  EXPECT_DOUBLE_EQ(tyres[0].pressure, 0.7);
  // On a radius of 150 mm: 18750 / (pi 150^2) = 0.2653 MPa.
  AxleGroup onRadius = tandem;
  // The helper has set a pressure; it is cleared so that the radius is the given quantity and the
  // pressure the derived one.
  onRadius.pressure.reset();
  onRadius.radius = 150;
  EXPECT_NEAR(tyresOf(onRadius, siUnits)[0].pressure, 0.2653, 5e-5);
  // In US units: 18000 lbf on a dual single axle, 4500 lbf a tyre at 100 psi: 3.785 in.
  AxleGroup us = group(AxleCount::Single, WheelsPerEnd::Dual, 18000);
  us.pressure = 100;
  // The tolerance of 1e-12 holds the radius to pi in double precision; 1/pi rounded to a float
  // would miss it.
  EXPECT_NEAR(tyresOf(us, usUnits)[0].radius, std::sqrt(4500 / (std::numbers::pi * 100)), 1e-12);
  // Both ends modelled carry the same load per tyre as one end.
  AxleGroup both = tandem;
  both.track = 1800;
  EXPECT_DOUBLE_EQ(tyresOf(both, siUnits)[0].radius, tyres[0].radius);
}

}  // namespace
}  // namespace lamso5::problem

namespace lamso5::problem {
namespace {

// The argument is spliced in as raw JSON, brackets included. The ordinary load at x = 5000 stands
// apart from the tyres, so its place in the expanded list can be recognised.
std::string problemWithAxles(const std::string& axles) {
  return R"({"format": "lamso5-problem/1", "units": "SI",
             "layers": [{"thickness": 100, "modulus": 3000, "poisson": 0.35}, {"modulus": 60, "poisson": 0.4}],
             "loads": [{"x": 5000, "y": 0, "force": 10, "pressure": 0.5}],
             "axles": )" + axles + R"(, "points": [{"x": 0, "y": 0}], "depths": [0]})";
}

TEST(AxleGroupsInProblemFiles, ExpandToLoadsAfterTheLoadsGiven) {
  const ReadResult read = readProblemFile(
      problemWithAxles(R"([{"axles": "tandem", "wheels": "dual", "load": 150, "axle_spacing": 1300,
                            "dual_spacing": 340, "pressure": 0.75, "x": 170, "y": 1000}])"),
      "p.json");
  // The message is evaluated only if the assertion fails, so the error is dereferenced only when
  // there is one.
  ASSERT_FALSE(read.error) << read.error->message();
  const std::vector<LoadDescription>& loads = read.problems[0].loads;
  ASSERT_EQ(loads.size(), 5u);
  EXPECT_EQ(loads[0].x, 5000);
  // The group's x and y move its centre: 170 - 170 = 0 and 170 + 170 = 340 across, 1000 - 650 =
  // 350 and 1000 + 650 = 1650 along.
  const double expected[4][2] = {{0, 350}, {340, 350}, {0, 1650}, {340, 1650}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_DOUBLE_EQ(loads[i + 1].x, expected[i][0]);
    EXPECT_DOUBLE_EQ(loads[i + 1].y, expected[i][1]);
    // 18.75 kN a tyre at 0.75 MPa.
    EXPECT_NEAR(loads[i + 1].completed.force, 18.75, 18.75 * 1e-6);
    EXPECT_DOUBLE_EQ(loads[i + 1].completed.pressure, 0.75);
  }
}

// Whole messages are compared, so the wording, the path and the numbering of problems and groups
// from 1 are all fixed here.
TEST(AxleGroupsInProblemFiles, FaultsAreNamedWithTheirPath) {
  const struct {
    const char* axles;
    const char* message;
  } cases[] = {
      {R"([{"axles": "single", "wheels": "dual", "load": 80, "pressure": 0.7}])",
       "p.json: problem 1 (untitled): axles[1].dual_spacing: missing; a dual wheel needs its tyres' centre-to-centre "
       "spacing"},
      {R"([{"axles": "quad", "wheels": "dual", "load": 80, "pressure": 0.7}])",
       "p.json: problem 1 (untitled): axles[1].axles: \"quad\" is not one of \"single\", \"tandem\" and \"tridem\""},
      {R"([{"axles": "single", "wheels": "single", "load": -1, "radius": 100}])",
       "p.json: problem 1 (untitled): axles[1].load: -1 kN is not positive"},
      {R"([{"axles": "single", "wheels": "single", "load": 40, "radius": 100, "spacing": 3}])",
       "p.json: problem 1 (untitled): axles[1].spacing: unknown key; an axle group has the keys \"axles\", \"wheels\", "
       "\"load\", \"axle_spacing\", \"dual_spacing\", \"pressure\", \"radius\", \"track\", \"x\" and \"y\""},
      {"[]", "p.json: problem 1 (untitled): axles: empty; give at least one axle group, or leave out \"axles\""},
  };
  for (const auto& c : cases) {
    const ReadResult read = readProblemFile(problemWithAxles(c.axles), "p.json");
    ASSERT_TRUE(read.error) << c.axles;
    EXPECT_EQ(read.error->message(), c.message);
  }
}

}  // namespace
}  // namespace lamso5::problem
