// Test fixture of the data file tests: a fresh temporary directory as the
// current directory, a scripted console with its terminal, the three
// channels and a data set, and helpers for files and the screen.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "datafile/datafile.h"
#include "support/scripted_console.h"
#include "support/screen_model.h"

namespace lamso5::datafile {

class DataFileTest : public ::testing::Test {
 protected:
  DataFileTest() : home_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "lamso5-datafile-XXXXXX").string();
    directory_ = mkdtemp(pattern.data());
    std::filesystem::current_path(directory_);
    useCommandLine({});
  }
  ~DataFileTest() override {
    channels_.reset();
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(directory_);
  }

  // The channels as the program makes them for this command line.
  void useCommandLine(std::vector<std::string> words) {
    channels_.emplace(textio::DeviceContext{&console, "cat >/dev/null"}, std::move(words));
  }
  DataFileChannels& channels() { return *channels_; }
  DataFileContext context() { return DataFileContext{terminal, *channels_, dataSet}; }

  static void writeFile(const std::string& name, const std::string& bytes) {
    std::ofstream(name, std::ios::binary) << bytes;
  }
  static std::string readFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  // Lines ended by CR LF, as the writer ends them.
  static std::string crlfLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const std::string& line : lines) bytes += line + "\r\n";
    return bytes;
  }

  testsupport::ScreenModel screen() const {
    testsupport::ScreenModel model;
    model.feed(console.output());
    return model;
  }

  testsupport::ScriptedConsole console;
  terminal::Terminal terminal{console};
  ProblemDataSet dataSet;

 private:
  std::filesystem::path home_;
  std::filesystem::path directory_;
  std::optional<DataFileChannels> channels_;
};

}  // namespace lamso5::datafile
