// Reading a survey file for Python: the file read whole, the reader chosen
// by content.
#include "survey_read.h"

#include "problem_files.h"
#include "survey/survey_file.h"
#include "files/plain_path.h"

namespace lamso5::python {

survey::Survey readSurveyFile(const std::string& path, const problem::Units& units) {
  std::string text;
  if (const int error = files::readWholeFile(path, text); error != 0) throw OpenFailure{error, path};
  survey::Survey read = survey::readSurvey(text, path, units);
  if (read.error) throw SurveyFailure{read.error->message()};
  return read;
}

}  // namespace lamso5::python
