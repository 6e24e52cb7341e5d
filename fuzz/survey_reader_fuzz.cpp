// Fuzz target: the survey readers (F25, PDDX, drops CSV, chosen by content)
// on arbitrary text. A survey they accept has drops the drop builder finds
// no fault in, each at a station of the survey, and its drops CSV reads back
// to the same drops at stations with the same fields.
#include <cstdint>
#include <string_view>

#include "backcalc/drop_builder.h"
#include "fuzz_console.h"
#include "survey/drop_file.h"
#include "survey/survey_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace lamso5;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const survey::Survey read = survey::readSurvey(text, "fuzz", problem::siUnits);
  if (read.error) {
    fuzz::require(read.drops.empty() && read.stations.empty() && !read.error->message().empty());
    return 0;
  }
  fuzz::require(!read.drops.empty());
  for (const survey::SurveyDrop& drop : read.drops)
    fuzz::require(drop.station < read.stations.size() && !backcalc::dropFault(drop.drop));
  const survey::Survey again = survey::readDropFile(survey::dropFileText(read), "again.csv", problem::siUnits);
  fuzz::require(!again.error && again.drops.size() == read.drops.size());
  for (std::size_t i = 0; i < read.drops.size(); ++i) {
    const backcalc::Drop &a = read.drops[i].drop, &b = again.drops[i].drop;
    fuzz::require(a.pressure == b.pressure && a.radius == b.radius && a.offsets == b.offsets &&
                  a.deflections == b.deflections && read.drops[i].load.value == again.drops[i].load.value);
    fuzz::require(read.stations[read.drops[i].station] == again.stations[again.drops[i].station]);
  }
  return 0;
}
