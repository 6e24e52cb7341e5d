// One structure's design analysis: per season one computation of the
// single-tyre fields, a search per load group and criterion, then the
// transfer functions, Miner's sums and the life.
#include "design/design_evaluation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "problem/axle_groups.h"
#include "converged/work_area.h"
#include "parallel/parallel_for.h"
#include "design/critical_responses.h"
#include "design/traffic.h"
#include "design/transfer_functions.h"

namespace lamso5::design {
namespace {

// Turns a design into cells, one per season, load group and criterion, and then into damage totals
// and a life. setupOf gathers what the seasons share, seasonCells computes one season from it, and
// evaluateDesign runs the seasons, joins their cells in season order and sums them. Layer changes
// enter through the base structure and again where a season replaces a modulus. strainOverPlan
// takes the same setup but reads one criterion's strain at given points, without a search.
constexpr double infinity = std::numeric_limits<double>::infinity();

// Works on a copy, so the design stays as it was. Both lists of changes may be shorter than the
// layers; a layer beyond their end, or without a thickness, keeps its own value.
converged::Structure changedStructure(const Design& design, const LayerChanges& changes) {
  converged::Structure s = design.structure;
  for (std::size_t i = 0; i < s.layers.size(); ++i) {
    if (i < changes.modulusFactors.size()) s.layers[i].modulus *= changes.modulusFactors[i];
    if (i < changes.thicknesses.size() && changes.thicknesses[i]) s.layers[i].thickness = *changes.thicknesses[i];
  }
  return s;
}

// The base already has the modulus factors in it, but a season's modulus replaces that value and
// so needs the factor again. With a factor of 1.1, a base of 3000 stands at 3300 and a season's
// 5000 becomes 5500. Layers the season leaves out keep the base's value.
converged::Structure seasonStructure(const converged::Structure& base, const Season& season,
                                     const LayerChanges& changes) {
  converged::Structure s = base;
  for (std::size_t i = 0; i < s.layers.size() && i < season.moduli.size(); ++i)
    if (season.moduli[i])
      s.layers[i].modulus =
          *season.moduli[i] * (i < changes.modulusFactors.size() ? changes.modulusFactors[i] : 1.0);
  return s;
}

// The depth of a layer's bottom.
double bottomOf(const converged::Structure& s, int layer) {
  // Includes the layer itself: with thicknesses 100 and 200, layer 1 ends at 300.
  double z = 0;
  for (int i = 0; i <= layer; ++i) z += s.layers[i].thickness;
  return z;
}

std::string wrongSign(Mode mode) {
  return mode == Mode::Fatigue ? "in compression everywhere: no fatigue damage"
                               : "in vertical tension everywhere: no rutting damage";
}

}  // namespace

// A linear search by the three indices. The reference points into this evaluation's cells and
// lasts no longer than they do.
const Cell& Evaluation::cell(int season, int group, int criterion) const {
  for (const Cell& c : cells)
    if (c.season == season && c.group == group && c.criterion == criterion) return c;
  throw std::out_of_range("no such cell of the evaluation");
}

Evaluation evaluateDesign(const Design& design) { return evaluateDesign(design, LayerChanges{}, 1); }

Evaluation evaluateDesign(const Design& design, const LayerChanges& changes) { return evaluateDesign(design, changes, 1); }

namespace {

// What every season shares: the tyres of each group, the distinct radii,
// the criteria's places and how far each radius's search reaches.
struct Setup {
  converged::Structure base;
  std::vector<std::vector<Tyre>> groups;
  std::vector<double> radii;
  std::vector<CriterionPlace> places;
  std::vector<double> reaches;  // one per radius
  // The period is the cumulative traffic factor, not a number of years; it stays 0 without
  // traffic, where seasonCells does not use it.
  double toMegapascals = 1, toMillimetres = 1, period = 0;
};

Setup setupOf(const Design& design, const LayerChanges& changes) {
  Setup s;
  s.base = changedStructure(design, changes);
  for (const LoadGroup& g : design.loadGroups) {
    s.groups.push_back(tyresOf(g.axle, design.units));
    const double a = s.groups.back().front().radius;
    // Radii are compared exactly, so groups share one only when their values are identical.
    if (std::find(s.radii.begin(), s.radii.end(), a) == s.radii.end()) s.radii.push_back(a);
  }
  for (const Criterion& c : design.criteria) s.places.push_back({c.layer, modeOf(c.model), c.strain});
  for (double a : s.radii) {
    // Only the groups with this radius set its reach, so a wide group with other tyres does not
    // change the distances tabulated for it.
    std::vector<std::vector<Tyre>> sharing;
    for (const std::vector<Tyre>& tyres : s.groups)
      if (tyres.front().radius == a) sharing.push_back(tyres);
    s.reaches.push_back(reachOf(sharing));
  }
  // The transfer functions take MPa and mm whatever the design's units: with stresses in kPa the
  // factor is 0.001.
  s.toMegapascals = problem::pascalsPer(design.units.stress) / 1e6;
  s.toMillimetres = problem::millimetresPer(design.units.length);
  if (design.traffic) s.period = cumulativeTrafficFactor(design.traffic->growthRate, design.traffic->designPeriod);
  return s;
}

// One season's cells, group-major, then criterion: one engine computation
// and a search per group and criterion.
std::vector<Cell> seasonCells(const Design& design, const Setup& setup, const LayerChanges& changes, std::size_t s,
                              converged::WorkArea* work) {
  const Season& season = design.seasons[s];
  const converged::Structure structure = seasonStructure(setup.base, season, changes);
  const StructureResponses responses(structure, setup.places, setup.radii, setup.reaches, design.tolerance, work);
  std::vector<Cell> cells;
  for (std::size_t g = 0; g < setup.groups.size(); ++g)
    for (std::size_t c = 0; c < design.criteria.size(); ++c) {
      const Criterion& criterion = design.criteria[c];
      Cell cell{static_cast<int>(s), static_cast<int>(g), static_cast<int>(c), {}, 0, 0, 0, ""};
      cell.critical = criticalStrain(responses, static_cast<int>(c), setup.groups[g]);
      const Mode mode = setup.places[c].mode;
      // Tension is positive, so fatigue takes the strain as it is and rutting takes its opposite:
      // -0.0004 at the top of a layer gives 0.0004. Zero or the other sign goes to the branch
      // without damage.
      const double magnitude = mode == Mode::Fatigue ? cell.critical.value : -cell.critical.value;
      if (magnitude > 0) {
        ModelInputs in;
        in.strain = magnitude;
        in.modulusMegapascals = structure.layers[criterion.layer].modulus * setup.toMegapascals;
        // The depth from the surface to the bottom of the criterion's layer, so layers above it
        // are counted in.
        in.asphaltThicknessMillimetres = bottomOf(structure, criterion.layer) * setup.toMillimetres;
        const Allowable allowable = allowableRepetitions(criterion.model, in);
        cell.allowable = allowable.repetitions;
        cell.flag = allowable.flag;
      } else {
        // An infinite N makes the damage below exactly zero, with no special case in the sums.
        cell.allowable = infinity;
        cell.flag = wrongSign(mode);
      }
      if (design.traffic) {
        // Repetitions over the whole design period that fall in this season: 100000 a year, a
        // share of 0.25 and a factor of 20 give 500000. With N at 2000000 the damage is 0.25.
        cell.applied = design.loadGroups[g].repetitionsPerYear * season.share * setup.period;
        cell.damage = cell.applied / cell.allowable;
      }
      cells.push_back(std::move(cell));
    }
  return cells;
}

}  // namespace

std::vector<double> strainOverPlan(const Design& design, int season, int group, int criterion,
                                   const std::vector<std::array<double, 2>>& points) {
  const Setup setup = setupOf(design, {});
  const std::vector<Tyre>& tyres = setup.groups[group];
  const double radius = tyres.front().radius;
  const converged::Structure structure = seasonStructure(setup.base, design.seasons[season], {});
  // One place and one radius are passed, hence place 0 below instead of the criterion's index. The
  // table extends two radii past the search's reach for points outside the searched area.
  const StructureResponses responses(structure, {setup.places[criterion]}, {radius}, {reachOf({tyres}) + 2 * radius},
                                     design.tolerance);
  std::vector<double> out;
  for (const auto& [x, y] : points) out.push_back(responses.strain(0, tyres, x, y));
  return out;
}

Evaluation evaluateDesign(const Design& design, const LayerChanges& changes, int workers) {
  const Setup setup = setupOf(design, changes);
  // Sized beforehand so that each season writes its own slot, whichever worker runs it.
  std::vector<std::vector<Cell>> seasons(design.seasons.size());
  if (workers == 1) {
    // One season after another in one work area.
    converged::WorkArea work;
    for (std::size_t s = 0; s < seasons.size(); ++s) seasons[s] = seasonCells(design, setup, changes, s, &work);
  } else {
    // No work area is passed here, as the seasons may run at the same time and cannot share one.
    parallel::parallelFor(seasons.size(), workers,
                          [&](std::size_t s) { seasons[s] = seasonCells(design, setup, changes, s, nullptr); });
  }
  Evaluation out;
  out.engineCalls = static_cast<int>(seasons.size());
  for (std::vector<Cell>& cells : seasons)
    for (Cell& cell : cells) out.cells.push_back(std::move(cell));
  // Without traffic the cells are complete, but the criteria stay empty and no life is set.
  if (!design.traffic) return out;
  out.criteria.assign(design.criteria.size(), {});
  for (CriterionTotals& t : out.criteria) {
    t.bySeason.assign(design.seasons.size(), 0.0);
    t.byGroup.assign(design.loadGroups.size(), 0.0);
  }
  // Summed in the cells' order whatever the workers, so that the totals
  // are the same bit for bit.
  for (const Cell& cell : out.cells) {
    CriterionTotals& t = out.criteria[cell.criterion];
    // Leaves out the period factor, because lifeYears takes the growth rate itself; summing
    // cell.damage here would count the growth twice.
    t.firstYearDamage += design.loadGroups[cell.group].repetitionsPerYear * design.seasons[cell.season].share / cell.allowable;
    t.damage += cell.damage;
    t.bySeason[cell.season] += cell.damage;
    t.byGroup[cell.group] += cell.damage;
  }
  out.life = infinity;
  for (std::size_t c = 0; c < design.criteria.size(); ++c) {
    CriterionTotals& t = out.criteria[c];
    t.life = lifeYears(t.firstYearDamage, design.traffic->growthRate);
    // The first criterion is taken even if its life is infinite, so an index is set whenever there
    // is a criterion. On a tie the earlier one stays.
    if (out.governing < 0 || t.life < out.life) {
      out.governing = static_cast<int>(c);
      out.life = t.life;
    }
  }
  // A life of 12 years after 15 in service gives 0, not -3; an infinite life stays infinite.
  out.remainingLife = std::max(0.0, out.life - design.traffic->yearsInService);
  return out;
}

}  // namespace lamso5::design
