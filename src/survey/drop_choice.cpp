// Drop choice and load normalisation.
#include "survey/drop_choice.h"

#include <algorithm>
#include <numbers>

namespace lamso5::survey {
namespace {

// The drops at one station's highest load level, averaged.
SurveyDrop meanOf(const std::vector<const SurveyDrop*>& station) {
  // The level is judged by pressure, even for drops given by force. Pressures of 400, 700 and 690
  // set the bar at 630, so the last two are averaged to 695.
  double highest = 0;
  for (const SurveyDrop* drop : station) highest = std::max(highest, drop->drop.pressure);
  std::vector<const SurveyDrop*> level;
  for (const SurveyDrop* drop : station)
    if (drop->drop.pressure >= highestLevelShare * highest) level.push_back(drop);
  // Copying the last drop of the level keeps its number, radius and offsets. The level is not
  // empty when the highest pressure is positive, since the drop that has it passes the test.
  SurveyDrop mean = *level.back();
  const double count = static_cast<double>(level.size());
  mean.load.value = mean.drop.pressure = 0;
  std::fill(mean.drop.deflections.begin(), mean.drop.deflections.end(), 0.0);
  for (const SurveyDrop* drop : level) {
    mean.load.value += drop->load.value;
    mean.drop.pressure += drop->drop.pressure;
    // Sums sensor by sensor up to the last drop's count, so the drops of a station need the same
    // sensors in the same order.
    for (std::size_t s = 0; s < mean.drop.deflections.size(); ++s) mean.drop.deflections[s] += drop->drop.deflections[s];
  }
  mean.load.value /= count;
  mean.drop.pressure /= count;
  for (double& w : mean.drop.deflections) w /= count;
  return mean;
}

}  // namespace

std::optional<DropChoice> dropChoiceNamed(std::string_view name) {
  if (name == "all") return DropChoice::All;
  if (name == "last") return DropChoice::Last;
  if (name == "mean") return DropChoice::Mean;
  return std::nullopt;
}

std::vector<SurveyDrop> chosenDrops(const Survey& survey, DropChoice choice) {
  if (choice == DropChoice::All) return survey.drops;
  std::vector<SurveyDrop> chosen;
  std::vector<const SurveyDrop*> station;
  for (std::size_t i = 0; i < survey.drops.size(); ++i) {
    station.push_back(&survey.drops[i]);
    // A group ends where the next drop has another station index or the survey ends. Only
    // neighbouring drops are grouped, and the pointers stay valid because survey.drops is not
    // changed here.
    if (i + 1 < survey.drops.size() && survey.drops[i + 1].station == survey.drops[i].station) continue;
    chosen.push_back(choice == DropChoice::Last ? *station.back() : meanOf(station));
    station.clear();
  }
  return chosen;
}

void normalizeLoad(std::vector<SurveyDrop>& drops, double targetForce, const problem::Units& units) {
  for (SurveyDrop& drop : drops) {
    const double area = std::numbers::pi * drop.drop.radius * drop.drop.radius;
    const double targetPressure = problem::forceInStressArea(targetForce, units) / area;
    // Must be taken before the pressure is overwritten below. A 50 kN drop brought to 40 kN gets
    // 0.8, so 0.5 mm becomes 0.4 mm. The load value must share the target's unit, and neither
    // divisor may be 0.
    const double factor = drop.load.kind == backcalc::LoadKind::Force ? targetForce / drop.load.value
                                                                      : targetPressure / drop.drop.pressure;
    for (double& w : drop.drop.deflections) w *= factor;
    drop.drop.pressure = targetPressure;
    // The kind becomes Force even for a drop given by pressure, so a later call takes the force
    // branch.
    drop.load = {backcalc::LoadKind::Force, targetForce};
  }
}

}  // namespace lamso5::survey
