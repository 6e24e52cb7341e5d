// Conversion between data files and problem files.
#include "batch/convert_file.h"

#include <fstream>
#include <optional>
#include <vector>

#include "batch/input_files.h"
#include "batch/say.h"
#include "datafile/data_set_writer.h"
#include "problem/classic_conversion.h"
#include "problem/problem_reader.h"
#include "problem/problem_writer.h"
#include "survey/drop_file.h"
#include "survey/survey_file.h"
#include "text/cp437.h"
#include "files/file_channel.h"
#include "files/plain_path.h"

namespace lamso5::batch {
namespace {


// A title of UTF-8 text in the data file's code page 437; a character the
// code page lacks becomes "?".
std::string cp437Title(std::string_view text) {
  // Decodes one character per turn and maps it to a single byte. For the two bytes C3 A9, the lead
  // gives length 2 and 0xC3 & 0x1F = 3; the next byte makes it (3 << 6) | 0x29 = 0xE9, "é", which
  // code page 437 holds as 0x82.
  std::string out;
  for (std::size_t at = 0; at < text.size();) {
    const auto lead = static_cast<unsigned char>(text[at]);
    const std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
    // The mask strips the length marker from the lead byte: 0x3F shifted right by length - 1
    // leaves 0x1F, 0x0F or 0x07 for two, three or four bytes.
    char32_t character = length == 1 ? lead : lead & (0x3F >> (length - 1));
    // The bound on at + i keeps a character cut short at the end of the title from reading past
    // it; the bits read so far are then looked up as they are.
    for (std::size_t i = 1; i < length && at + i < text.size(); ++i)
      character = (character << 6) | (static_cast<unsigned char>(text[at + i]) & 0x3F);
    const int byte = text::unicodeToCp437(character);
    out += byte < 0 ? '?' : static_cast<char>(byte);
    at += length;
  }
  return out;
}

int problemsToDataFile(const std::string& text, const ConvertOptions& options, text::RecordWriter& output,
                       text::ByteSink& diagnostics) {
  const problem::ReadResult read = problem::readProblemFile(text, options.inputFile);
  if (read.error) {
    say(diagnostics, "lamso5: " + read.error->message());
    return BatchSomeRejected;
  }
  // All the problems are converted before the first record is written, so one that does not fit
  // leaves the output untouched even when those before it fitted.
  std::vector<ProblemDataSet> dataSets;
  for (const problem::ProblemDescription& description : read.problems) {
    problem::DataSetConversion conversion = problem::dataSetFromDescription(description, problem::ClassicTarget::DataFile);
    if (!conversion.ok()) {
      // The error carries the problem's place in the file and its title, so that the message
      // points at the problem that does not fit.
      problem::ProblemError error{options.inputFile, description.position.index, description.position.count, description.title, "",
                                  conversion.whyNot + "; it does not fit a data file"};
      say(diagnostics, "lamso5: " + error.message());
      return BatchSomeRejected;
    }
    // The title is set here from the description, because the data set's own title field holds
    // code page 437 bytes and not UTF-8.
    conversion.dataSet.runTitle.assign(cp437Title(description.title));
    dataSets.push_back(conversion.dataSet);
  }
  for (const ProblemDataSet& dataSet : dataSets) {
    std::string badField;
    if (!datafile::writeDataSetRecords(output, dataSet, badField)) {
      // A failure with badField set is a value too wide for its column, the input's fault; a
      // failure with badField empty is taken as the output's and returns BatchFailed without a
      // message here.
      if (!badField.empty()) say(diagnostics, "lamso5: " + options.inputFile + ": " + badField + " does not fit its column");
      return badField.empty() ? BatchFailed : BatchSomeRejected;
    }
  }
  return BatchAllAnalysed;
}

int dataFileToProblems(std::string text, const ConvertOptions& options, text::RecordWriter& output,
                       text::ByteSink& diagnostics) {
  // The taker below runs inside readDataFile and fills these two by reference; they are looked at
  // only after the reading has ended. Returning false from it stops the reading at the first
  // fault.
  std::vector<problem::ProblemDescription> descriptions;
  bool unreadable = false;
  readDataFile(options.inputFile, std::move(text), [&](DataFileEntry entry) {
    if (!entry.message.empty()) {
      say(diagnostics, entry.message);
      unreadable = true;
      return false;
    }
    // The problem file holds UTF-8: the title's code page 437 bytes as
    // their characters.
    ProblemDataSet plain = entry.dataSet;
    // Only the copy loses its title. The conversion works on the copy, while entry.dataSet keeps
    // the original bytes for the message prefixes and for the title set afterwards.
    plain.runTitle.assign("");
    problem::DescriptionConversion conversion = problem::descriptionFromDataSet(plain);
    if (!conversion.ok()) {
      say(diagnostics, dataSetPrefix(options.inputFile, entry.number, entry.dataSet) + conversion.whyNot);
      unreadable = true;
      return false;
    }
    conversion.description.title = text::cp437FieldToUtf8(entry.dataSet.runTitle.view());
    // Notes do not stop the conversion: each goes to diagnostics and the data set is still kept.
    for (const std::string& note : conversion.notes)
      say(diagnostics, dataSetPrefix(options.inputFile, entry.number, entry.dataSet) + note);
    descriptions.push_back(std::move(conversion.description));
    return true;
  });
  // One bad data set drops the whole conversion: if the third of three fails, the two already in
  // descriptions are not written either.
  if (unreadable) return BatchSomeRejected;
  if (descriptions.empty()) {
    say(diagnostics, "lamso5: " + options.inputFile + ": no data set; nothing converted");
    return BatchSomeRejected;
  }
  output.writeBytes(problem::writeProblemFile(descriptions));  // JSON: LF line ends
  return output.failed() ? BatchFailed : BatchAllAnalysed;
}

// An F25 or PDDX survey as the drops CSV, in SI units (mm, kN, kPa as MPa).
int surveyToDropFile(const std::string& text, const ConvertOptions& options, text::RecordWriter& output,
                     text::ByteSink& diagnostics) {
  // The warnings are shown before the error is tested, so a survey that fails still reports what
  // was noticed on the way.
  const survey::Survey read = survey::readSurvey(text, options.inputFile, problem::siUnits);
  for (const survey::SurveyWarning& warning : read.warnings)
    say(diagnostics, "lamso5: warning: " + survey::warningMessage(options.inputFile, warning));
  if (read.error) {
    say(diagnostics, "lamso5: " + read.error->message());
    return BatchSomeRejected;
  }
  output.writeBytes(survey::dropFileText(read));  // CSV: LF line ends
  return output.failed() ? BatchFailed : BatchAllAnalysed;
}

}  // namespace

int convertFile(const ConvertOptions& options, text::RecordWriter& output, text::ByteSink& diagnostics) {
  std::string text;
  if (const int error = readInputFile(options.inputFile, text); error != 0) {
    say(diagnostics, "lamso5: cannot open " + options.inputFile + ": " + files::errorText(error));
    return BatchFailed;
  }
  // The order of the tests matters. A text classed as DropFile is not converted as a survey but
  // goes on to the next test, and whatever does not look like a problem file either is read as a
  // data file, the last resort.
  if (survey::surveyFormatOf(text) != survey::SurveyFormat::DropFile)
    return surveyToDropFile(text, options, output, diagnostics);
  if (problem::looksLikeProblemFile(text)) return problemsToDataFile(text, options, output, diagnostics);
  return dataFileToProblems(std::move(text), options, output, diagnostics);
}

}  // namespace lamso5::batch
