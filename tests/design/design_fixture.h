// A four-season design on three layers under five load groups, with a
// fatigue and a rutting criterion, in SI units, and its US twin.
#pragma once

#include "design/design_model.h"

namespace lamso5::design::testing {

// Values are in mm, kN and MPa. The pressure is set and the radius is not, so the tyre radius
// follows from load and pressure. Callers wanting single wheels change the wheels field
// afterwards.
inline AxleGroup dualAxle(AxleCount axles, double load, double pressure) {
  AxleGroup g;
  g.axles = axles;
  g.wheels = WheelsPerEnd::Dual;
  g.load = load;
  g.axleSpacing = 1300;
  g.dualSpacing = 340;
  g.pressure = pressure;
  return g;
}

// Returned by value, so each test alters its own copy. Tests rely on the four seasons, five
// groups, two criteria and three layers, and on their order.
inline Design fourSeasons() {
  Design d;
  d.title = "four seasons";
  d.units = problem::siUnits;
  d.structure.layers = {{150, 3000, 0.35}, {300, 300, 0.35}, {0, 60, 0.4}};
  AxleGroup single = dualAxle(AxleCount::Single, 60, 0.7);
  // The dual spacing stays set but has no effect on single wheels.
  single.wheels = WheelsPerEnd::Single;
  d.loadGroups = {{"single 80 kN", dualAxle(AxleCount::Single, 80, 0.7), 2.5e4},
                  {"tandem 150 kN", dualAxle(AxleCount::Tandem, 150, 0.75), 1.25e4},
                  {"steering 60 kN", single, 5e4},
                  {"tridem 210 kN", dualAxle(AxleCount::Tridem, 210, 0.8), 2.5e3},
                  {"single 100 kN", dualAxle(AxleCount::Single, 100, 0.8), 7.5e3}};
  d.traffic = Traffic{0.03, 20, 5};
  // The shares add up to 1. Moduli run from the top layer down, and an empty one gives no seasonal
  // value for that layer.
  d.seasons = {{"winter", 0.25, {6000, 400, 90}},
               {"spring", 0.2, {4000, 200, 40}},
               {"summer", 0.3, {1500, std::nullopt, std::nullopt}},
               {"autumn", 0.25, {3000, std::nullopt, std::nullopt}}};
  Criterion fatigue;
  fatigue.name = "fatigue";
  // Layers count from 0 at the top, so the rutting criterion's 2 is the lowest.
  fatigue.layer = 0;
  fatigue.model.kind = ModelKind::AsphaltInstituteFatigue;
  fatigue.model.binderVolume = 11;
  fatigue.model.airVoids = 5;
  Criterion rutting;
  rutting.name = "rutting";
  rutting.layer = 2;
  rutting.strain = StrainKind::Vertical;
  rutting.model.kind = ModelKind::AsphaltInstituteRutting;
  d.criteria = {fatigue, rutting};
  return d;
}

}  // namespace lamso5::design::testing
