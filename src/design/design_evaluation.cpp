// One structure's design analysis: per season one computation of the
// single-tyre fields, a search per load group and criterion, then the
// transfer functions, Miner's sums and the life.
#include "design/design_evaluation.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

#include "design/axles.h"
#include "design/critical_responses.h"
#include "design/traffic.h"
#include "design/transfer_functions.h"

namespace lamso5::design {
namespace {

constexpr double infinity = std::numeric_limits<double>::infinity();

converged::Structure changedStructure(const Design& design, const LayerChanges& changes) {
  converged::Structure s = design.structure;
  for (std::size_t i = 0; i < s.layers.size(); ++i) {
    if (i < changes.modulusFactors.size()) s.layers[i].modulus *= changes.modulusFactors[i];
    if (i < changes.thicknesses.size() && changes.thicknesses[i]) s.layers[i].thickness = *changes.thicknesses[i];
  }
  return s;
}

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
  double z = 0;
  for (int i = 0; i <= layer; ++i) z += s.layers[i].thickness;
  return z;
}

std::string wrongSign(Mode mode) {
  return mode == Mode::Fatigue ? "in compression everywhere: no fatigue damage"
                               : "in vertical tension everywhere: no rutting damage";
}

}  // namespace

const Cell& Evaluation::cell(int season, int group, int criterion) const {
  for (const Cell& c : cells)
    if (c.season == season && c.group == group && c.criterion == criterion) return c;
  throw std::out_of_range("no such cell of the evaluation");
}

Evaluation evaluateDesign(const Design& design) { return evaluateDesign(design, LayerChanges{}); }

Evaluation evaluateDesign(const Design& design, const LayerChanges& changes) {
  const converged::Structure base = changedStructure(design, changes);
  std::vector<std::vector<Tyre>> groups;
  std::vector<double> radii;
  for (const LoadGroup& g : design.loadGroups) {
    groups.push_back(tyresOf(g.axle, design.units));
    const double a = groups.back().front().radius;
    if (std::find(radii.begin(), radii.end(), a) == radii.end()) radii.push_back(a);
  }
  std::vector<CriterionPlace> places;
  for (const Criterion& c : design.criteria) places.push_back({c.layer, modeOf(c.model), c.strain});
  const double reach = reachOf(groups);
  const double toMegapascals = problem::pascalsPer(design.units.stress) / 1e6;
  const double toMillimetres = problem::millimetresPer(design.units.length);
  const bool traffic = design.traffic.has_value();
  const double period = traffic ? cumulativeTrafficFactor(design.traffic->growthRate, design.traffic->designPeriod) : 0;

  Evaluation out;
  const std::size_t criteria = design.criteria.size();
  if (traffic) {
    out.criteria.assign(criteria, {});
    for (CriterionTotals& t : out.criteria) {
      t.bySeason.assign(design.seasons.size(), 0.0);
      t.byGroup.assign(design.loadGroups.size(), 0.0);
    }
  }
  for (std::size_t s = 0; s < design.seasons.size(); ++s) {
    const Season& season = design.seasons[s];
    const converged::Structure structure = seasonStructure(base, season, changes);
    StructureResponses responses(structure, places, radii, reach, design.tolerance);
    ++out.engineCalls;
    for (std::size_t g = 0; g < groups.size(); ++g)
      for (std::size_t c = 0; c < criteria; ++c) {
        const Criterion& criterion = design.criteria[c];
        Cell cell{static_cast<int>(s), static_cast<int>(g), static_cast<int>(c), {}, 0, 0, 0, ""};
        cell.critical = criticalStrain(responses, static_cast<int>(c), groups[g]);
        const Mode mode = places[c].mode;
        const double magnitude = mode == Mode::Fatigue ? cell.critical.value : -cell.critical.value;
        if (magnitude > 0) {
          ModelInputs in;
          in.strain = magnitude;
          in.modulusMegapascals = structure.layers[criterion.layer].modulus * toMegapascals;
          in.asphaltThicknessMillimetres = bottomOf(structure, criterion.layer) * toMillimetres;
          const Allowable allowable = allowableRepetitions(criterion.model, in);
          cell.allowable = allowable.repetitions;
          cell.flag = allowable.flag;
        } else {
          cell.allowable = infinity;
          cell.flag = wrongSign(mode);
        }
        if (traffic) {
          const double yearly = design.loadGroups[g].repetitionsPerYear * season.share;
          cell.applied = yearly * period;
          cell.damage = cell.applied / cell.allowable;
          CriterionTotals& t = out.criteria[c];
          t.firstYearDamage += yearly / cell.allowable;
          t.damage += cell.damage;
          t.bySeason[s] += cell.damage;
          t.byGroup[g] += cell.damage;
        }
        out.cells.push_back(std::move(cell));
      }
  }
  if (!traffic) return out;
  out.life = infinity;
  for (std::size_t c = 0; c < criteria; ++c) {
    CriterionTotals& t = out.criteria[c];
    t.life = lifeYears(t.firstYearDamage, design.traffic->growthRate);
    if (out.governing < 0 || t.life < out.life) {
      out.governing = static_cast<int>(c);
      out.life = t.life;
    }
  }
  out.remainingLife = std::max(0.0, out.life - design.traffic->yearsInService);
  return out;
}

}  // namespace lamso5::design
