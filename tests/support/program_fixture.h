// The fixture of the tests that run the program's dialogs and analysis on a
// scripted console: a temporary current directory, the console with its
// terminal and screen model, a work area, and the lines of what a record
// writer wrote. Header-only: the tests that use it link the analysis
// library themselves.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "classic/work_area.h"
#include "support/file_bytes.h"
#include "support/screen_model.h"
#include "support/scripted_console.h"
#include "support/temp_dir.h"
#include "terminal/terminal.h"

namespace lamso5::testsupport {

// The lines of disk-file output: every record ends with CR LF.
inline std::vector<std::string> diskLines(const std::string& bytes) {
  return wholeCrlfLines(bytes, "output does not end with a complete record");
}

class ProgramTest : public ::testing::Test {
 private:
  // First made and last removed, so that all the program does happens in it.
  TempCurrentDir scratch_{"lamso5-analysis"};

 protected:
  // The screen after everything written so far.
  ScreenModel screen() const { return console.screen(); }

  ScriptedConsole console;
  terminal::Terminal terminal{console};
  std::unique_ptr<classic::AnalysisWorkArea> workArea = std::make_unique<classic::AnalysisWorkArea>();
  classic::AnalysisWorkArea& work = *workArea;
};

}  // namespace lamso5::testsupport
