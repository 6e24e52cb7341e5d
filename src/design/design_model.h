// A pavement design as a design file describes it: the structure, the axle
// groups of the traffic, the seasons with the moduli that change, the
// criteria with their transfer functions, and the optional thickness search.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "converged/converged_problem.h"
#include "problem/axle_groups.h"
#include "problem/units.h"

namespace lamso5::design {

// Axle groups and their tyres are the problem files' (problem/axle_groups.h).
using problem::AxleCount;
using problem::AxleGroup;
using problem::Tyre;
using problem::WheelsPerEnd;

// The strain a criterion reads. Tension is positive, as in every lamso5 result.
enum class StrainKind {
  HorizontalPrincipal,  // the larger principal strain of the horizontal plane (the default for fatigue)
  Exx,
  Eyy,
  LargestPrincipal,  // PE1, of the full three-dimensional strain
  Vertical,          // EZZ (rutting: its compression)
};

// What a criterion guards against: cracking from tension at the bottom of a
// bound layer, or rutting from vertical compression at the top of a layer.
enum class Mode { Fatigue, Rutting };

enum class ModelKind {
  AsphaltInstituteFatigue,  // Nf = 0.0796 C et^-3.291 E^-0.854, E in psi
  AsphaltInstituteRutting,  // Nd = 1.365e-9 ev^-4.477
  ShellSubgrade,            // N = (k / ev)^4
  IrcFatigue,               // Nf = 2.21e-4 (1/et)^3.89 (1/E)^0.854, E in MPa
  IrcRutting,               // Nr = 4.1656e-8 (1/ev)^4.5337
  MepdgFatigue,             // Nf = 0.00432 k1' bf1 C (1/et)^(3.9492 bf2) (1/E)^(1.281 bf3), E in psi
  Generic,                  // N = k1 C (1/e)^k2 (1/E)^k3 in declared units
};

enum class ShellReliability { Percent50, Percent85, Percent95 };
enum class StrainUnit { PerUnit, Microstrain };
enum class ModulusUnit { Psi, Kilopascal, Megapascal };

struct TransferFunction {
  ModelKind kind = ModelKind::AsphaltInstituteFatigue;
  // The mix's effective binder volume and air voids in percent: C = 10^M,
  // M = 4.84 (Vb / (Va + Vb) - 0.69); C = 1 when not given.
  std::optional<double> binderVolume, airVoids;
  ShellReliability shell = ShellReliability::Percent50;
  double beta1 = 1, beta2 = 1, beta3 = 1;  // calibration factors (MepdgFatigue)
  // Generic only: the coefficients and their units; the mode it serves.
  double k1 = 0, k2 = 0, k3 = 0;
  StrainUnit strainUnit = StrainUnit::PerUnit;
  ModulusUnit modulusUnit = ModulusUnit::Megapascal;
  Mode genericMode = Mode::Fatigue;
};

struct Criterion {
  std::string name;
  int layer = 0;  // 0-based; fatigue at its bottom, rutting at its top
  StrainKind strain = StrainKind::HorizontalPrincipal;
  TransferFunction model;
};

// An axle group with the repetitions it makes in the first year (0 in a
// design without traffic, which gives the critical responses alone).
struct LoadGroup {
  std::string name;
  AxleGroup axle;
  double repetitionsPerYear = 0;
};

struct Traffic {
  double growthRate = 0;      // a year, compound: 0.03 for 3 %
  double designPeriod = 0;    // years
  double yearsInService = 0;  // the traffic to date, as years of this traffic carried
};

// A season: its share of the year and the moduli of the layers that change
// (nullopt: the structure's modulus).
struct Season {
  std::string name;
  double share = 1;
  std::vector<std::optional<double>> moduli;  // one per layer
};

struct ThicknessSearch {
  int layer = 0;  // 0-based
  double min = 0, max = 0;
  double targetDamage = 1;
};

struct Design {
  std::string title;
  problem::Units units = problem::siUnits;
  converged::Structure structure;  // in the design's length and stress units
  std::vector<LoadGroup> loadGroups;
  std::optional<Traffic> traffic;  // without it: the critical responses and N alone
  std::vector<Season> seasons;        // at least one (a design without seasons has one of share 1)
  std::vector<Criterion> criteria;
  std::optional<ThicknessSearch> thickness;
  double tolerance = 1e-6;  // the converged engine's
};

// The mode a criterion's model serves.
Mode modeOf(const TransferFunction& model);

}  // namespace lamso5::design
