// The main menu loop and the instructions viewer.
#include "app/application.h"

#include <unistd.h>

#include <utility>

#include "interactive/data_file_flows.h"
#include "interactive/edit_menu.h"
#include "interactive/run_analysis.h"
#include "terminal/prompt_key.h"
#include "files/file_channel.h"
#include "files/file_names.h"

namespace lamso5::app {
namespace {

// Drives the interactive program: a loop shows the main menu, waits for a digit and hands over to
// the instructions viewer, the edit menu or the analysis, until choice 5 returns 0. The steps
// communicate through the application's members, above all the data set and editMode, which tells
// the analysis whether it must first read a data set from a file. The viewer tries a list of
// places for its text and comes back to the menu even when none can be opened.
constexpr int InstructionLinesPerPage = 22;
constexpr std::size_t InstructionWidth = 79;

#ifndef LAMSO5_DATA_DIR
#define LAMSO5_DATA_DIR "/usr/local/share/lamso5"
#endif

// A line of the instructions file cut or padded to 79 characters.
std::string instructionLine(std::string line) {
  line.resize(InstructionWidth, ' ');
  return line;
}

}  // namespace

namespace {

// The data folder beside an installed program (bin/../share/lamso5), so that
// an installation under another prefix still finds its instructions.
std::string dataFolderBesideProgram() {
  char path[4096];
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  // readlink adds no terminating zero, so the string is built from the returned length. On failure
  // the empty result makes the caller leave this folder out.
  if (n <= 0) return {};
  std::string program(path, static_cast<std::size_t>(n));
  auto slash = program.rfind('/');
  if (slash == std::string::npos) return {};
  // A program at /opt/x/bin/lamso5 yields /opt/x/bin/../share/lamso5.
  return program.substr(0, slash) + "/../share/lamso5";
}

}  // namespace

std::vector<std::string> defaultInstructionsFiles() {
  std::vector<std::string> files = {"LAMINS.DAT"};
  if (std::string beside = dataFolderBesideProgram(); !beside.empty()) files.push_back(beside + "/LAMINS.DAT");
  files.push_back(std::string(LAMSO5_DATA_DIR) + "/LAMINS.DAT");
  return files;
}

// Members are initialised in the order the class declares them, so devices_ and commandLineWords_
// must stay declared ahead of channels_, which is built from them.
Application::Application(terminal::Console& console, std::vector<std::string> commandLineWords,
                         std::vector<std::string> instructionsFiles)
    : screenImages_(terminal::startupScreenImages()),
      terminal_(console),
      commandLineWords_(std::move(commandLineWords)),
      instructionsFiles_(std::move(instructionsFiles)),
      devices_{&console, "lp"},
      channels_(devices_, commandLineWords_),
      workArea_(std::make_unique<classic::AnalysisWorkArea>()) {}

// Any other key starts the round again, and moving back and erasing clears what it echoed. The
// answer is the digit's value, '3' - '0' = 3, so the menu's switch needs no default.
int Application::readMenuSelection() {
  for (;;) {
    terminal_.moveCursor(20, 42);
    terminal_.eraseToEndOfLine();
    terminal_.setAttribute(1);
    const terminal::KeyEvent key = terminal_.readKeyEcho();
    terminal_.setAttribute(0);
    if (char digit = terminal::matchAnswerKey(key, "12345", terminal::ExtendedKeys::AnswerNothing)) return digit - '0';
  }
}

int Application::runMainMenu() {
  for (;;) {
    terminal_.clearScreen();
    terminal_.showScreenImage(screenImages_.mainMenuImage);
    terminal_.records().write(" ", true);
    switch (readMenuSelection()) {
      case 1:
        showInstructions();
        continue;
      case 2:
        // The mode is set before the menu runs because the form context carries programState_ into
        // it.
        programState_.editMode = forms::EditMode::Create;
        runEditMenu();
        break;
      case 3:
        programState_.editMode = forms::EditMode::Modify;
        runEditMenu();
        break;
      case 4:
        performAnalysis();
        break;
      case 5:
        terminal_.setAttribute(0);
        terminal_.records().finish();
        terminal_.records().write(" Stop - Program terminated.");
        terminal_.write("\r\n");
        return 0;
    }
    terminal_.setAttribute(0);
  }
}

void Application::runEditMenu() {
  forms::FormContext context{terminal_, screenImages_, dataSet_, programState_, rigidBaseInfo_};
  interactive::runEditMenu(context, channels_);
}

// Once editMode is no longer None, the data set in memory is analysed without asking for a file.
void Application::performAnalysis() {
  if (programState_.editMode == forms::EditMode::None) {
    interactive::DataFileContext context{terminal_, channels_, dataSet_};
    if (!interactive::readDataSetForAnalysis(context)) return;
  }
  interactive::runAnalysis(terminal_, dataSet_, *workArea_, devices_, &channels_, engine_);
}

void Application::showInstructions() {
  for (const std::string& candidate : instructionsFiles_) {
    if (files::fileExists(candidate)) {
      showInstructions(candidate);
      return;
    }
  }
  // With no candidate present, the first name is opened anyway, so that the failure is reported
  // under that name.
  showInstructions(instructionsFiles_.empty() ? std::string("LAMINS.DAT") : instructionsFiles_.front());
}

// Borrows the analysis input channel for the text and closes it before the last wait, leaving it
// free for the next data file.
void Application::showInstructions(const std::string& fileName) {
  files::FileChannel& file = channels_.analysisInput;
  text::RecordWriter& records = terminal_.records();
  if (int status = file.openForReading(fileName); status != 0) {
    reportInstructionsUnavailable(fileName, status);
    return;
  }
  std::string line;
  for (bool atEnd = false; !atEnd;) {
    terminal_.clearScreen();
    records.write(" ");
    for (int shown = 0; shown < InstructionLinesPerPage; ++shown) {
      // Any status but Ok ends the text, a read error as well as the end of the file.
      if (file.readLine(line) != files::ReadStatus::Ok) {
        atEnd = true;
        break;
      }
      records.write(instructionLine(std::move(line)));
    }
    // A part-filled page skips the page prompt and gets the closing one below. A text of 44 lines
    // fills two pages, so the closing prompt then stands alone on a third screen.
    if (atEnd) break;
    records.emptyRecord();
    records.write(" PRESS <CR> TO CONTINUE....", true);
    waitForEnter();
  }
  records.emptyRecord();
  records.write(" END OF INSTRUCTIONS. PRESS <CR> TO RETURN TO MAIN MENU.", true);
  file.close();
  waitForEnter();
}

// A missing instructions file is reported and the menu shown again: a
// program that ends because its help text is missing loses the user's work.
void Application::reportInstructionsUnavailable(const std::string& fileName, int status) {
  text::RecordWriter& records = terminal_.records();
  terminal_.clearScreen();
  records.write(" ");
  records.write(" The instructions file " + fileName + " cannot be opened: " + files::errorText(status));
  records.emptyRecord();
  records.write(" PRESS <CR> TO RETURN TO MAIN MENU.", true);
  waitForEnter();
}

void Application::waitForEnter() {
  for (;;) {
    terminal::KeyEvent key = terminal_.readKeyNoEcho();
    if (key.isCharacter(terminal::key::Enter)) return;
  }
}

}  // namespace lamso5::app
