// The critical strains of a structure under axle groups, found by a search
// over each group's plan area on responses computed once per structure: the
// single-tyre axisymmetric fields at the criteria's depths, tabulated over
// the distance from a tyre and superposed tyre by tyre.
#pragma once

#include <vector>

#include "converged/converged_problem.h"
#include "converged/half_space_surface.h"
#include "converged/work_area.h"
#include "design/design_evaluation.h"
#include "design/design_model.h"

namespace lamso5::design {

// Where a criterion reads its strain: the bottom of its layer (fatigue) or
// the top (rutting), on the layer's own side of the interface.
struct CriterionPlace {
  int layer = 0;
  Mode mode = Mode::Fatigue;
  StrainKind strain = StrainKind::HorizontalPrincipal;
};

// The strains of one structure under tyres anywhere on its surface, from
// one computation of the single-tyre fields (one engine call).
class StructureResponses {
 public:
  // Every tyre radius that the groups use, every criterion's depth, and
  // distances up to each radius's reach (reachOf the groups of that
  // radius). Throws std::invalid_argument when the engine refuses the
  // structure. The engine works in `work` when given (kept by a caller
  // that computes one structure after another).
  StructureResponses(const converged::Structure& structure, const std::vector<CriterionPlace>& places,
                     const std::vector<double>& radii, const std::vector<double>& reaches, double tolerance,
                     converged::WorkArea* work = nullptr);

  // The criterion's strain (m/m, tension positive) at (x, y) under the tyres.
  double strain(int place, const std::vector<Tyre>& tyres, double x, double y) const;
  double depth(int place) const;
  const CriterionPlace& place(int i) const { return places_[i]; }

 private:
  // The stresses per unit pressure of one depth and tyre radius at each
  // tabulated distance.
  struct Table {
    double radius = 0;
    std::size_t distances = 0;  // the index of the radius's tabulated distances
    std::vector<converged::AxisymmetricResponse> fields;
  };
  const Table& table(int place, double radius) const;

  std::vector<CriterionPlace> places_;
  std::vector<double> depths_, moduli_, poissons_;
  std::vector<double> radii_;
  std::vector<std::vector<double>> distances_;  // one list per radius, so that a group's values do not
                                                // depend on the other groups' tyres
  std::vector<Table> tables_;      // place-major, radius-minor
};

// The distances from a tyre of radius a at which the fields are
// tabulated for depths from the smallest z down: steps of z / 8 (at least
// a / 16, at most a / 4) out to 3 a, then growing by 10 % a step out to
// `reach`.
std::vector<double> tabulatedDistances(double radius, double smallestDepth, double reach);

// The largest strain magnitude a criterion reads over an axle group's plan
// area (the tyres' extent and a radius around it): a grid of spacing
// min(a, z) / 2 over the quarter that the group's symmetry leaves, then a
// pattern search from its three best local maxima down to a step of
// 1/64 of that spacing. The sign is kept: a fatigue criterion whose
// largest strain is compressive reports it negative.
CriticalStrain criticalStrain(const StructureResponses& responses, int place, const std::vector<Tyre>& tyres);

// How far from a tyre the search over the groups' plan areas may look.
double reachOf(const std::vector<std::vector<Tyre>>& groups);

}  // namespace lamso5::design
