// The application object: it owns the single program-wide instances (the
// data set and its companions, the screen images, the terminal, the data
// file channels) and runs the main menu and the instructions viewer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "classic/work_area.h"
#include "forms/form_state.h"
#include "interactive/data_file_channels.h"
#include "interactive/run_analysis.h"
#include "model/problem_data.h"
#include "terminal/console.h"
#include "terminal/screen_image.h"
#include "terminal/terminal.h"

namespace lamso5::app {

// The instructions file in the current directory, then where an installed
// program keeps it.
std::vector<std::string> defaultInstructionsFiles();

class Application {
 public:
  // commandLineWords: the program's arguments, the fallback names for a
  // blank file name. instructionsFiles: where LAMINS.DAT is looked up, in
  // order; the first that exists is shown.
  Application(terminal::Console& console, std::vector<std::string> commandLineWords,
              std::vector<std::string> instructionsFiles = defaultInstructionsFiles());

  // The main menu until "5. Exit"; returns the exit status. The screen
  // images have had their start-up fix-up when the object was made.
  int runMainMenu();
  // The instructions viewer: the first existing file of the lookup list, 22
  // lines a page; returns to the menu when the user has seen the end.
  void showInstructions();
  void showInstructions(const std::string& fileName);
  // The create or modify menu, as editMode says.
  void runEditMenu();
  // "Perform Analysis": while no create or modify work has started, first
  // the next data set of an input data file, and only if one was read.
  void performAnalysis();

  // The engine "Perform Analysis" uses (the command line's --engine).
  void setEngine(const interactive::EngineSetting& engine) { engine_ = engine; }

  ProblemDataSet& dataSet() { return dataSet_; }
  forms::ProgramState& programState() { return programState_; }
  forms::RigidBaseInfo& rigidBaseInfo() { return rigidBaseInfo_; }
  const terminal::ScreenImages& screenImages() const { return screenImages_; }
  terminal::Terminal& terminal() { return terminal_; }
  interactive::DataFileChannels& channels() { return channels_; }
  const std::vector<std::string>& commandLineWords() const { return commandLineWords_; }

 private:
  int readMenuSelection();
  void waitForEnter();
  void reportInstructionsUnavailable(const std::string& fileName, int status);

  ProblemDataSet dataSet_;
  forms::ProgramState programState_;
  forms::RigidBaseInfo rigidBaseInfo_;
  terminal::ScreenImages screenImages_;
  terminal::Terminal terminal_;
  std::vector<std::string> commandLineWords_;
  std::vector<std::string> instructionsFiles_;
  files::DeviceContext devices_;
  interactive::DataFileChannels channels_;
  // Large, so allocated once here and reused by every analysis.
  std::unique_ptr<classic::AnalysisWorkArea> workArea_;
  interactive::EngineSetting engine_;
};

}  // namespace lamso5::app
