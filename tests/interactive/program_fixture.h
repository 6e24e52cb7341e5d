// Shared by the tests of the interactive analysis: a temporary current
// directory, a scripted console with its terminal and screen model, a work
// area, and the lines of what a record writer wrote.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "analysis/work_area.h"
#include "support/file_bytes.h"
#include "support/scripted_console.h"
#include "support/screen_model.h"
#include "support/string_sink.h"
#include "support/temp_dir.h"
#include "terminal/terminal.h"

namespace lamso5::interactive {

using testsupport::readFile;
using testsupport::StringSink;
using testsupport::writeFile;

// The lines of disk-file output: every record ends with CR LF.
inline std::vector<std::string> diskLines(const std::string& bytes) {
  return testsupport::wholeCrlfLines(bytes, "output does not end with a complete record");
}

class ProgramTest : public ::testing::Test {
 private:
  // First made and last removed, so that all the program does happens in it.
  testsupport::TempCurrentDir scratch_{"lamso5-analysis"};

 protected:
  // The screen after everything written so far.
  testsupport::ScreenModel screen() const { return console.screen(); }

  testsupport::ScriptedConsole console;
  terminal::Terminal terminal{console};
  std::unique_ptr<analysis::AnalysisWorkArea> workArea = std::make_unique<analysis::AnalysisWorkArea>();
  analysis::AnalysisWorkArea& work = *workArea;
};

}  // namespace lamso5::interactive
