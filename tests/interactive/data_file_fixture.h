// Test fixture of the data file tests: a fresh temporary directory as the
// current directory, a scripted console with its terminal, the three
// channels and a data set, and the screen.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "datafile/data_set_writer.h"
#include "interactive/data_file_channels.h"
#include "interactive/data_file_flows.h"
#include "interactive/file_name_dialogs.h"
#include "support/file_bytes.h"
#include "support/scripted_console.h"
#include "support/screen_model.h"
#include "support/string_sink.h"
#include "support/temp_dir.h"

namespace lamso5::interactive {

using testsupport::crlfLines;
using testsupport::readFile;
using testsupport::StringSink;
using testsupport::writeFile;

class DataFileTest : public ::testing::Test {
 protected:
  DataFileTest() { useCommandLine({}); }

  // The channels as the program makes them for this command line.
  void useCommandLine(std::vector<std::string> words) {
    channels_.emplace(files::DeviceContext{&console, "cat >/dev/null"}, std::move(words));
  }
  DataFileChannels& channels() { return *channels_; }
  DataFileContext context() { return DataFileContext{terminal, *channels_, dataSet}; }

  testsupport::ScreenModel screen() const { return console.screen(); }

  testsupport::ScriptedConsole console;
  terminal::Terminal terminal{console};
  ProblemDataSet dataSet;

 private:
  // Made before the channels and removed after they have closed their files.
  testsupport::TempCurrentDir scratch_{"lamso5-datafile"};
  std::optional<DataFileChannels> channels_;
};

}  // namespace lamso5::interactive
