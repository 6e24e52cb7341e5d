// The choice of reader by content.
#include "survey/survey_file.h"

#include "survey/drop_file.h"
#include "survey/f25_file.h"
#include "survey/pddx_file.h"

namespace lamso5::survey {

// Chooses the reader from the text alone; the file name is merely handed on to it. F25 is tested
// before PDDX, and text that matches neither goes to the drops CSV reader, so an unrecognised file
// is dealt with there.
SurveyFormat surveyFormatOf(std::string_view text) {
  if (looksLikeF25(text)) return SurveyFormat::F25;
  if (looksLikePddx(text)) return SurveyFormat::Pddx;
  return SurveyFormat::DropFile;
}

std::string_view formatName(SurveyFormat format) {
  switch (format) {
    case SurveyFormat::DropFile: return "drops CSV";
    case SurveyFormat::F25: return "F25";
    case SurveyFormat::Pddx: return "PDDX";
  }
  // Reached only by a value outside the three enumerators.
  return "";
}

Survey readSurvey(std::string_view text, std::string_view fileName, const problem::Units& units) {
  switch (surveyFormatOf(text)) {
    case SurveyFormat::F25: return readF25File(text, fileName, units);
    case SurveyFormat::Pddx: return readPddxFile(text, fileName, units);
    case SurveyFormat::DropFile: break;
  }
  return readDropFile(text, fileName, units);
}

}  // namespace lamso5::survey
