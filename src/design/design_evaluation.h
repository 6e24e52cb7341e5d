// The design analysis of one structure: for every season, load group and
// criterion the critical strain and where it is, the allowable and applied
// repetitions and the damage; Miner's sums, the governing criterion, the
// life and the remaining life. Pure and re-entrant: any number of
// evaluations may run at once in as many threads.
#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "design/design_model.h"

namespace lamso5::design {

// The critical strain of one criterion under one axle group in one season:
// its value (m/m, tension positive) and where it is (the design's length
// unit; layer 0-based).
struct CriticalStrain {
  double value = 0;
  double x = 0, y = 0, z = 0;
  int layer = 0;
};

struct Cell {
  int season = 0, group = 0, criterion = 0;  // indices into the design's lists
  CriticalStrain critical;
  double allowable = 0;  // N
  double applied = 0;    // n over the design period in this season (0 without traffic)
  double damage = 0;     // n / N
  std::string flag;      // empty, or why the value is outside its model's calibrated range
};

struct CriterionTotals {
  double damage = 0;                  // Miner's sum over seasons and load groups for the design period
  double firstYearDamage = 0;         // the same for the first year's traffic
  std::vector<double> bySeason;       // one per season
  std::vector<double> byGroup;        // one per load group
  double life = 0;                    // years to damage 1 (+infinity when no damage)
};

struct Evaluation {
  std::vector<Cell> cells;  // season-major, then load group, then criterion
  std::vector<CriterionTotals> criteria;  // empty without traffic
  int governing = -1;                     // the criterion of the shortest life; -1 without traffic
  double life = 0;                        // the governing criterion's, years
  double remainingLife = 0;               // life less the years in service
  int engineCalls = 0;                    // axisymmetric response computations, one per season
  const Cell& cell(int season, int group, int criterion) const;
};

// A structure's layers changed from the design's: each modulus (every
// season's) multiplied by its factor and each thickness replaced where
// given. What a Monte Carlo sample draws.
struct LayerChanges {
  std::vector<double> modulusFactors;                // empty, or one per layer
  std::vector<std::optional<double>> thicknesses;    // empty, or one per layer
};

// A critical strain of the wrong sign for its criterion (the bottom of the
// asphalt in compression) is reported in the cell's flag and does no damage.
// Throws std::invalid_argument when the engine refuses a season's
// structure, naming the season. The design is expected as readDesign
// checks it.
Evaluation evaluateDesign(const Design& design);
Evaluation evaluateDesign(const Design& design, const LayerChanges& changes);
// The same with the seasons shared out over `workers` threads (<= 0: one
// per processor); the result is the same bit for bit.
Evaluation evaluateDesign(const Design& design, const LayerChanges& changes, int workers);

// The strain a criterion reads (m/m, tension positive) at points (x, y) of
// the plan area under a load group in a season, from the tabulated fields
// the search uses: what a picture of the search shows. Points may lie up
// to two tyre radii beyond the group's tyres.
std::vector<double> strainOverPlan(const Design& design, int season, int group, int criterion,
                                   const std::vector<std::array<double, 2>>& points);

}  // namespace lamso5::design
