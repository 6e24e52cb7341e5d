// Shared by the tests of the interactive analysis: a temporary current
// directory, a scripted console with its terminal and screen model, a work
// area, and the lines of what a record writer wrote.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "analysis/work_area.h"
#include "support/scripted_console.h"
#include "support/screen_model.h"
#include "terminal/terminal.h"
#include "textio/byte_sink.h"

namespace lamso5::analysis {

// Collects the bytes of a record writer.
class StringSink : public textio::ByteSink {
 public:
  bool writeBytes(std::string_view bytes) override {
    bytes_ += bytes;
    return true;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
};

// The lines of disk-file output: every record ends with CR LF.
inline std::vector<std::string> diskLines(const std::string& bytes) {
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = bytes.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(bytes.substr(at, end - at));
  EXPECT_EQ(at, bytes.size()) << "output does not end with a complete record";
  return lines;
}

inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ProgramTest : public ::testing::Test {
 protected:
  ProgramTest() : home_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "lamso5-analysis-XXXXXX").string();
    directory_ = mkdtemp(pattern.data());
    std::filesystem::current_path(directory_);
  }
  ~ProgramTest() override {
    std::filesystem::current_path(home_);
    std::filesystem::remove_all(directory_);
  }

  // The screen after everything written so far.
  testsupport::ScreenModel screen() const {
    testsupport::ScreenModel model;
    model.feed(console.output());
    return model;
  }

  testsupport::ScriptedConsole console;
  terminal::Terminal terminal{console};
  std::unique_ptr<AnalysisWorkArea> workArea = std::make_unique<AnalysisWorkArea>();
  AnalysisWorkArea& work = *workArea;
  std::filesystem::path directory_;

 private:
  std::filesystem::path home_;
};

}  // namespace lamso5::analysis
