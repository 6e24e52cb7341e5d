// The survey's messages and the drop builder's faults named as a file's
// fields.
#include "survey/survey.h"

#include "text/control_characters.h"

namespace lamso5::survey {

std::string SurveyError::message() const {
  std::string text = fileName;
  if (line > 0) text += ":" + std::to_string(line);
  text += ": ";
  if (!field.empty()) text += field + ": ";
  // A field from the file may hold control characters that would act on
  // the terminal the message is shown on.
  return text::escapedControls(text + what);
}

std::string warningMessage(const std::string& fileName, const SurveyWarning& warning) {
  return text::escapedControls(fileName + ":" + std::to_string(warning.line) + ": " + warning.what);
}

void addDrop(Survey& survey, backcalc::DropValues values, const problem::Units& units, int line,
             const DropNames& names) {
  const backcalc::PlateLoad load = values.load;
  backcalc::BuiltDrop built = backcalc::buildDrop(std::move(values), units);
  if (built.fault) {
    const backcalc::DropFault& fault = *built.fault;
    switch (fault.part) {
      case backcalc::DropPart::Load: throw SurveyRefusal{line, names.load, fault.detail(names.loadUnit)};
      case backcalc::DropPart::Radius: throw SurveyRefusal{line, "radius", fault.detail(names.lengthUnit)};
      case backcalc::DropPart::Offsets:
      case backcalc::DropPart::Deflections:
        throw SurveyRefusal{line, fault.sensor < names.sensors.size() ? names.sensors[fault.sensor] : "",
                            fault.detail(names.lengthUnit)};
    }
  }
  SurveyDrop drop{survey.stations.size() - 1, 1, load, std::move(*built.drop)};
  if (!survey.drops.empty() && survey.drops.back().station == drop.station) drop.number = survey.drops.back().number + 1;
  survey.drops.push_back(std::move(drop));
}

}  // namespace lamso5::survey
