// Axle groups expanded to tyres: positions, the load per tyre, the radius.
#include "design/axles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace lamso5::design {
namespace {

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

TEST(Axles, TyresLieWhereTheGroupPutsThem) {
  struct Case {
    AxleGroup group;
    std::vector<std::pair<double, double>> xy;
  };
  AxleGroup tracked = group(AxleCount::Tandem, WheelsPerEnd::Single, 100);
  tracked.track = 1800;
  const Case cases[] = {
      {group(AxleCount::Single, WheelsPerEnd::Single, 40), {{0, 0}}},
      {group(AxleCount::Single, WheelsPerEnd::Dual, 80), {{-170, 0}, {170, 0}}},
      {group(AxleCount::Tandem, WheelsPerEnd::Dual, 150), {{-170, -650}, {170, -650}, {-170, 650}, {170, 650}}},
      {group(AxleCount::Tridem, WheelsPerEnd::Single, 180), {{0, -1300}, {0, 0}, {0, 1300}}},
      {tracked, {{0, -650}, {1800, -650}, {0, 650}, {1800, 650}}},
  };
  for (const Case& c : cases) {
    const std::vector<Tyre> tyres = tyresOf(c.group, problem::siUnits);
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
  EXPECT_DOUBLE_EQ(tyreLoad(tandem), 18.75);
  const std::vector<Tyre> tyres = tyresOf(tandem, problem::siUnits);
  EXPECT_NEAR(tyres[0].radius, 92.34, 0.005);
  EXPECT_DOUBLE_EQ(tyres[0].pressure, 0.7);
  // On a radius of 150 mm: 18750 / (pi 150^2) = 0.2653 MPa.
  AxleGroup onRadius = tandem;
  onRadius.pressure.reset();
  onRadius.radius = 150;
  EXPECT_NEAR(tyresOf(onRadius, problem::siUnits)[0].pressure, 0.2653, 5e-5);
  // In US units: 18000 lbf on a dual single axle, 4500 lbf a tyre at 100 psi: 3.785 in.
  AxleGroup us = group(AxleCount::Single, WheelsPerEnd::Dual, 18000);
  us.pressure = 100;
  EXPECT_NEAR(tyresOf(us, problem::usUnits)[0].radius, std::sqrt(4500 / (std::numbers::pi * 100)), 1e-12);
  // Both ends modelled carry the same load per tyre as one end.
  AxleGroup both = tandem;
  both.track = 1800;
  EXPECT_DOUBLE_EQ(tyresOf(both, problem::siUnits)[0].radius, tyres[0].radius);
}

}  // namespace
}  // namespace lamso5::design
