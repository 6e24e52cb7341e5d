// The destination dialog, the Return pause and the close of the results
// output.
#include "interactive/results_output.h"

#include <cerrno>
#include <optional>
#include <string>
#include <string_view>

#include "interactive/answer_key.h"
#include "text/cp437.h"
#include "files/file_names.h"
#include "text/record.h"

namespace lamso5::interactive {
namespace {

using text::Record;

std::string_view trimmed(std::string_view name) {
  const auto first = name.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  return name.substr(first, name.find_last_not_of(' ') - first + 1);
}

void writeQuestion(text::RecordWriter& records) {
  for (int i = 0; i < 3; ++i) records.emptyRecord();
  records.write(Record().x(25).a("ANALYSIS MODE OF LAMSO5", 23));
  records.write(Record().x(25).a("-----------------------", 23));
  records.write(Record().x(15).a("Do you wish the Results Saved on a File (Y/N) ==> ", 50), true);
}


// The name typed at the prompt, at most ResultsNameLength characters,
// without its surrounding blanks.
std::string readResultsName(terminal::Terminal& terminal) {
  text::RecordWriter& records = terminal.records();
  // Two line ends before the prompt: the first ends the line of the open
  // question (without a line of its own) or, after a typed name, is an
  // empty line; the second is always an empty line.
  records.write("");
  records.emptyRecord();
  records.write(Record().x(15).text("Enter Filename  (DEV:FILE.EXT or PRN or CON)  ==> "), true);
  return std::string(trimmed(terminal.readLine(ResultsNameLength)));
}

// The system's reason; for the printer, also what was being started, since
// "No such file or directory" alone does not say that the spooler is missing.
std::string openFailureText(const std::string& name, int status) {
  std::string text = files::errorText(status);
  if (files::deviceOf(name) == files::Device::Printer) text += " (the print spooler)";
  return text;
}

// What the data file that a results name stands for is open for; nullptr
// when the name stands for no file open on a data file channel.
const char* heldDataFile(const DataFileChannels& channels, const std::string& name) {
  const std::optional<files::FileIdentity> file = files::identityOf(name);
  if (!file) return nullptr;
  const std::pair<const files::FileChannel*, const char*> held[] = {
      {&channels.analysisInput, "THE INPUT DATA FILE OF THE ANALYSIS"},
      {&channels.modifyInput, "THE DATA FILE BEING MODIFIED"},
      {&channels.dataOutput, "THE DATA FILE BEING WRITTEN"},
  };
  for (const auto& [channel, role] : held)
    if (channel->standsFor(*file)) return role;
  return nullptr;
}

void openResultsOutput(terminal::Terminal& terminal, files::FileChannel& resultsOut,
                       const DataFileChannels* dataFiles) {
  for (;;) {
    const std::string name = readResultsName(terminal);
    if (name.empty()) continue;
    // A typed name holds code page 437 bytes; the file system would take
    // them as UTF-8 and make another name of them than the one shown.
    if (!text::isAscii(name)) {
      terminal.records().write(" " + text::cp437FieldToUtf8(name) +
                               " CAN NOT BE USED: A FILE NAME MAY HOLD ONLY ASCII CHARACTERS");
      continue;
    }
    // Opening it would empty the data file at once.
    if (const char* role = dataFiles != nullptr ? heldDataFile(*dataFiles, name) : nullptr) {
      terminal.records().write(" " + name + " IS " + role + " - ENTER ANOTHER NAME");
      continue;
    }
    const int status = resultsOut.openForWriting(name);
    if (status == 0 && resultsOut.isOpen()) return;
    terminal.records().write(" " + name + " CAN NOT BE OPENED: " + openFailureText(name, status));
  }
}

}  // namespace

OutputMode askResultsDestination(terminal::Terminal& terminal, files::FileChannel& resultsOut,
                                 const DataFileChannels* dataFiles) {
  terminal.clearScreen();
  terminal.records().finish();  // the dialog starts its own lines on the new screen
  writeQuestion(terminal.records());
  if (readAnswerKey(terminal, "YN") == 'N') return OutputMode::ScreenOnly;
  openResultsOutput(terminal, resultsOut, dataFiles);
  return OutputMode::ScreenAndResults;
}

void pauseForReturn(terminal::Terminal& terminal) {
  text::RecordWriter& records = terminal.records();
  records.write(" Pause.");
  records.write(" Please press <return> to continue.", true);
  for (;;) {
    const terminal::KeyEvent key = terminal.readKeyNoEcho();
    if (key.isCharacter(terminal::key::Enter)) break;
  }
  records.finish();  // the Return, not shown, ends the prompt's line
}

void closeResultsOutput(terminal::Terminal& terminal, files::FileChannel& resultsOut) {
  if (!resultsOut.isOpen()) return;
  const std::string name = resultsOut.fileName();
  const bool written = resultsOut.writesSucceeded();
  const int status = resultsOut.close();
  if (written && status == 0) return;
  text::RecordWriter& records = terminal.records();
  records.finish();
  records.emptyRecord();
  records.write(" THE RESULTS COULD NOT ALL BE WRITTEN TO " + name + ": " +
                files::errorText(status != 0 ? status : EIO));
  records.emptyRecord();
  pauseForReturn(terminal);
}

}  // namespace lamso5::interactive
