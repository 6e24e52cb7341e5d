// The design analysis: damage additive over load groups, the same in SI and
// US units, life and totals consistent with the cells, and the thickness
// search landing on the target damage.
#include "design/design_evaluation.h"

#include <gtest/gtest.h>

#include <cmath>

#include "design/thickness_search.h"
#include "design/traffic.h"
#include "design_fixture.h"

namespace lamso5::design {
namespace {

using testing::fourSeasons;

// The criterion is an index into the design's list: in fourSeasons 0 is fatigue and 1 is rutting.
double totalDamage(const Evaluation& e, int criterion) { return e.criteria[criterion].damage; }

TEST(DesignEvaluation, DamageOfTwoLoadGroupsIsTheSumOfEachAlone) {
  Design both = fourSeasons();
  both.loadGroups.resize(2);
  // Both copies are taken after the cut to two groups, so the three designs differ in nothing but
  // their load groups.
  Design first = both, second = both;
  first.loadGroups = {both.loadGroups[0]};
  second.loadGroups = {both.loadGroups[1]};
  const Evaluation e = evaluateDesign(both), a = evaluateDesign(first), b = evaluateDesign(second);
  // Alone, a group's fields come from a grid and a table of distances made
  // for it alone: the sums agree to the engine's tolerance, not to rounding.
  for (int c = 0; c < 2; ++c) {
    // The tolerance is scaled by the combined damage. The seasonal checks below use that same
    // scale, so a season with little damage is not held to a tighter error of its own.
    EXPECT_NEAR(totalDamage(e, c), totalDamage(a, c) + totalDamage(b, c), 1e-8 * totalDamage(e, c));
    for (int s = 0; s < 4; ++s)
      EXPECT_NEAR(e.criteria[c].bySeason[s], a.criteria[c].bySeason[s] + b.criteria[c].bySeason[s],
                  1e-8 * totalDamage(e, c));
  }
}

// The same design in US units: every length, stress and force converted.
Design inUsUnits(Design d) {
  // Each constant is one US unit in the design's SI units, mm, MPa and kN, so dividing converts:
  // 150 mm becomes about 5.906 in. The powers of ten turn Pa into MPa and N into kN.
  const double inch = 25.4, psi = 6894.757293168361e-6, lbf = 4.4482216152605e-3;
  d.units = problem::usUnits;
  for (converged::Layer& l : d.structure.layers) {
    l.thickness /= inch;
    l.modulus /= psi;
  }
  // Moduli that a season leaves empty stay empty, so the converted design has the same gaps as the
  // first.
  for (Season& s : d.seasons)
    for (std::optional<double>& e : s.moduli)
      if (e) *e /= psi;
  for (LoadGroup& g : d.loadGroups) {
    g.axle.load /= lbf;
    g.axle.axleSpacing /= inch;
    g.axle.dualSpacing /= inch;
    if (g.axle.pressure) *g.axle.pressure /= psi;
  }
  if (d.thickness) {
    d.thickness->min /= inch;
    d.thickness->max /= inch;
  }
  return d;
}

TEST(DesignEvaluation, SiAndUsUnitsGiveTheSameDamage) {
  const Design si = fourSeasons();
  const Evaluation a = evaluateDesign(si), b = evaluateDesign(inUsUnits(si));
  // Fatal, because the loop indexes both lists by the length of the first.
  ASSERT_EQ(a.cells.size(), b.cells.size());
  for (std::size_t i = 0; i < a.cells.size(); ++i) {
    // Comparing the ratio with 1 makes the tolerance relative, whatever the size of a cell's
    // damage; it needs a nonzero damage in each cell of the SI design.
    EXPECT_NEAR(b.cells[i].damage / a.cells[i].damage, 1, 1e-9) << i;
    EXPECT_NEAR(b.cells[i].critical.z * 25.4 / a.cells[i].critical.z, 1, 1e-12) << i;
  }
  EXPECT_NEAR(b.life / a.life, 1, 1e-9);
  EXPECT_EQ(a.governing, b.governing);
}

TEST(DesignEvaluation, TotalsAndLifeFollowFromTheCells) {
  const Design d = fourSeasons();
  const Evaluation e = evaluateDesign(d);
  // The count equals the number of seasons: the five load groups and two criteria add no engine
  // calls.
  EXPECT_EQ(e.engineCalls, 4);
  ASSERT_EQ(e.cells.size(), 4u * 5u * 2u);
  // The growth and years repeat the traffic data of fourSeasons and must be changed along with
  // them.
  const double factor = cumulativeTrafficFactor(0.03, 20);
  for (int c = 0; c < 2; ++c) {
    double sum = 0, firstYear = 0;
    for (const Cell& cell : e.cells)
      if (cell.criterion == c) {
        sum += cell.damage;
        // A season gets its share of the yearly repetitions: the first group in winter has 25000 *
        // 0.25 = 6250, divided by that cell's allowable number.
        firstYear += d.loadGroups[cell.group].repetitionsPerYear * d.seasons[cell.season].share / cell.allowable;
      }
    EXPECT_NEAR(e.criteria[c].damage / sum, 1, 1e-12);
    EXPECT_NEAR(e.criteria[c].damage / (firstYear * factor), 1, 1e-12);
    // The year-by-year damage reaches 1 at the life.
    double years = 0, damage = 0;
    while (damage + firstYear * std::pow(1.03, years) < 1) damage += firstYear * std::pow(1.03, years++);
    // The loop has counted the whole years that keep the damage below 1, so the life ends within
    // the next one. With a first-year damage of 0.3 the sums are 0.3, 0.609 and 0.927, the fourth
    // year would pass 1, and the life must lie between 3 and 4.
    EXPECT_GE(e.criteria[c].life, years);
    EXPECT_LE(e.criteria[c].life, years + 1);
  }
  // With two criteria, 1 minus the governing index is the other one.
  const int other = 1 - e.governing;
  EXPECT_LE(e.life, e.criteria[other].life);
  // The 5 is the last traffic value of fourSeasons; the plain difference below is checked just for
  // a life beyond it.
  ASSERT_GT(e.life, 5);
  EXPECT_NEAR(e.remainingLife, e.life - 5, 1e-12);
}

TEST(DesignEvaluation, ThicknessFoundGivesTheTargetDamage) {
  Design d = fourSeasons();
  d.thickness = ThicknessSearch{0, 60, 400, 1};
  const ThicknessOutcome found = designThickness(d);
  ASSERT_TRUE(found.found) << found.error;
  const double h = found.found->thickness;
  // This tolerance is wide, so the two evaluations half a millimetre either side pin the result
  // down: damage falls with thickness and must cross 1 between them.
  EXPECT_NEAR(governingDamage(found.found->evaluation), 1, 0.05);
  LayerChanges thinner, thicker;
  thinner.thicknesses = {h - 0.5, std::nullopt, std::nullopt};
  thicker.thicknesses = {h + 0.5, std::nullopt, std::nullopt};
  EXPECT_GT(governingDamage(evaluateDesign(d, thinner)), 1);
  EXPECT_LT(governingDamage(evaluateDesign(d, thicker)), 1);
}

TEST(DesignEvaluation, ThicknessOutsideTheRangeIsRefusedWithTheDamages) {
  Design d = fourSeasons();
  // The same search as above with its lower end raised from 60 to 300, which puts the thickness
  // for damage 1 outside the range.
  d.thickness = ThicknessSearch{0, 300, 400, 1};  // damage well below 1 throughout
  const ThicknessOutcome found = designThickness(d);
  EXPECT_FALSE(found.found);
  EXPECT_NE(found.error.find("is not reached between 300"), std::string::npos) << found.error;
}

TEST(DesignEvaluation, ModulusFactorsScaleEverySeason) {
  const Design d = fourSeasons();
  Design stiffer = d;
  // Layer moduli and seasonal moduli are both scaled, since summer and autumn give no values for
  // the lower two layers and have nothing there to multiply.
  for (converged::Layer& l : stiffer.structure.layers) l.modulus *= 1.3;
  for (Season& s : stiffer.seasons)
    for (std::optional<double>& e : s.moduli)
      if (e) *e *= 1.3;
  LayerChanges changes;
  changes.modulusFactors = {1.3, 1.3, 1.3};
  const Evaluation a = evaluateDesign(d, changes), b = evaluateDesign(stiffer);
  for (std::size_t i = 0; i < a.cells.size(); ++i) EXPECT_DOUBLE_EQ(a.cells[i].damage, b.cells[i].damage) << i;
}

TEST(DesignEvaluation, CompressionAtAFatigueCriterionIsFlaggedAndDoesNoDamage) {
  Design d = fourSeasons();
  // A soft top layer on one a hundred times stiffer puts the bottom of the top layer in
  // compression, so the strain has the sign opposite to the one that causes fatigue.
  d.structure.layers = {{40, 200, 0.35}, {300, 20000, 0.2}, {0, 100, 0.4}};
  d.seasons = {{"all year", 1, {}}};
  d.criteria[0].strain = StrainKind::Exx;
  d.loadGroups.resize(1);
  const Evaluation e = evaluateDesign(d);
  const Cell& cell = e.cell(0, 0, 0);
  EXPECT_LT(cell.critical.value, 0);
  // An infinite allowable number makes the damage exactly 0, so compression neither adds to nor
  // takes from the total.
  EXPECT_TRUE(std::isinf(cell.allowable));
  EXPECT_EQ(cell.damage, 0);
  EXPECT_NE(cell.flag.find("compression"), std::string::npos);
}

}  // namespace
}  // namespace lamso5::design
