// Drop choice (every drop, the last at each station, the mean at each
// station's highest load level) and load normalisation: deflections scaled
// by the load ratio, which a linear elastic basin follows exactly.
#include "survey/drop_choice.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "backcalc/basin_fit.h"
#include "converged/converged_engine.h"
#include "survey/f25_file.h"
#include "survey_fixtures.h"

namespace lamso5::survey {
namespace {

Survey fixture() { return readF25File(fixtures::f25, "s.F25", problem::siUnits); }

TEST(DropChoiceTest, AllLastAndMeanOfTheHighestLevel) {
  const Survey survey = fixture();
  ASSERT_FALSE(survey.error) << survey.error->message();
  EXPECT_EQ(chosenDrops(survey, DropChoice::All).size(), 6u);

  const std::vector<SurveyDrop> last = chosenDrops(survey, DropChoice::Last);
  ASSERT_EQ(last.size(), 2u);
  EXPECT_EQ(last[0].number, 3);
  EXPECT_EQ(last[0].load.value, 49.9);
  EXPECT_EQ(last[1].station, 1u);
  EXPECT_EQ(last[1].load.value, 50.4);

  // Drops 2 and 3 at about 50 kN are the highest level; drop 1 at 30 kN is not.
  const std::vector<SurveyDrop> mean = chosenDrops(survey, DropChoice::Mean);
  ASSERT_EQ(mean.size(), 2u);
  EXPECT_DOUBLE_EQ(mean[0].load.value, (50.3 + 49.9) / 2);
  EXPECT_DOUBLE_EQ(mean[0].drop.pressure, (50300 + 49900) / 2 / (std::numbers::pi * 22500));
  EXPECT_DOUBLE_EQ(mean[0].drop.deflections[0], (0.421 + 0.418) / 2);
  EXPECT_DOUBLE_EQ(mean[1].drop.deflections[7], (0.037 + 0.038) / 2);
  EXPECT_EQ(mean[1].station, 1u);
  EXPECT_EQ(mean[1].drop.station, "100.5");
}

TEST(DropChoiceTest, ADropOfItsOwnLevelIsItsOwnMean) {
  Survey survey = fixture();
  survey.drops.erase(survey.drops.begin() + 1, survey.drops.begin() + 3);  // station 1: the 30 kN drop alone
  const std::vector<SurveyDrop> mean = chosenDrops(survey, DropChoice::Mean);
  ASSERT_EQ(mean.size(), 2u);
  EXPECT_EQ(mean[0].drop.deflections, survey.drops[0].drop.deflections);
  EXPECT_EQ(mean[0].load.value, 30.1);
}

TEST(DropChoiceTest, NormalisedDeflectionsAreTheLoadRatioTimesTheMeasured) {
  const Survey survey = fixture();
  std::vector<SurveyDrop> drops = survey.drops;
  normalizeLoad(drops, 40, problem::siUnits);
  for (std::size_t i = 0; i < drops.size(); ++i) {
    const double ratio = 40 / survey.drops[i].load.value;
    for (std::size_t s = 0; s < drops[i].drop.deflections.size(); ++s)
      EXPECT_EQ(drops[i].drop.deflections[s], survey.drops[i].drop.deflections[s] * ratio);
    EXPECT_EQ(drops[i].load.value, 40);
    EXPECT_EQ(drops[i].drop.pressure, 40000 / (std::numbers::pi * 150 * 150));
  }
}

TEST(DropChoiceTest, ANormalisedBasinIsTheBasinOfTheTargetLoad) {
  // The engine's basin under 53 kN scaled to 40 kN is its basin under 40 kN:
  // the structure is linear elastic. A drop given by pressure scales by the
  // ratio of pressures.
  const converged::Structure structure{{{150, 4000, 0.35}, {300, 250, 0.35}, {0, 80, 0.4}}, {}, converged::Bottom::SemiInfinite};
  const std::vector<double> offsets{0, 300, 600, 1200};
  const double area = std::numbers::pi * 150 * 150;
  auto basin = [&](double kN) { return converged::surfaceDeflections(structure, {0, 0, kN * 1000 / area, 150}, offsets); };
  for (backcalc::LoadKind kind : {backcalc::LoadKind::Force, backcalc::LoadKind::Pressure}) {
    SurveyDrop drop;
    drop.load = {kind, kind == backcalc::LoadKind::Force ? 53 : 53000 / area};
    drop.drop = {"1", 53000 / area, 150, offsets, basin(53)};
    std::vector<SurveyDrop> drops{drop};
    normalizeLoad(drops, 40, problem::siUnits);
    const std::vector<double> target = basin(40);
    for (std::size_t s = 0; s < offsets.size(); ++s)
      EXPECT_NEAR(drops[0].drop.deflections[s], target[s], 1e-12 * target[s]) << "sensor " << s;
    EXPECT_EQ(drops[0].load.kind, backcalc::LoadKind::Force);
  }
}

TEST(DropChoiceTest, ChoicesAreNamed) {
  EXPECT_EQ(dropChoiceNamed("all"), DropChoice::All);
  EXPECT_EQ(dropChoiceNamed("last"), DropChoice::Last);
  EXPECT_EQ(dropChoiceNamed("mean"), DropChoice::Mean);
  EXPECT_FALSE(dropChoiceNamed("first"));
}

}  // namespace
}  // namespace lamso5::survey
