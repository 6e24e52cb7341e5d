// The batch command's command line: options in both forms, the requests,
// and every mistake named.
#include "batch/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lamso5::batch {
namespace {

TEST(BatchCommandLine, OptionsFilesAndMistakes) {
  struct Case {
    std::vector<std::string> words;
    BatchRequest request;
    std::string errorPart;  // Invalid: part of the message
    std::vector<std::string> files = {};
    BatchFormat format = BatchFormat::Report;
    int jobs = 0;
    std::string output = {};
  };
  const std::vector<Case> cases = {
      {{"--analyze", "a.dat", "b.dat", "--format", "csv", "--jobs", "3", "--output", "o.csv"}, BatchRequest::Analyze, "",
       {"a.dat", "b.dat"}, BatchFormat::Csv, 3, "o.csv"},
      {{"--format=json", "--analyze=a.dat", "b.dat", "--jobs=12"}, BatchRequest::Analyze, "", {"a.dat", "b.dat"},
       BatchFormat::Json, 12},
      {{"--analyze", "a.dat"}, BatchRequest::Analyze, "", {"a.dat"}},
      {{"--help"}, BatchRequest::Help, ""},
      {{"--analyze", "a.dat", "--version"}, BatchRequest::Version, ""},
      {{"--format", "csv"}, BatchRequest::Invalid, "--analyze FILE... is required"},
      {{"--analyze"}, BatchRequest::Invalid, "at least one file"},
      {{"--analyze", "a.dat", "--analyze", "b.dat"}, BatchRequest::Invalid, "twice"},
      {{"--analyze", "a.dat", "--format", "xml"}, BatchRequest::Invalid, "report, csv, json"},
      {{"--analyze", "a.dat", "--jobs", "0"}, BatchRequest::Invalid, "--jobs"},
      {{"--analyze", "a.dat", "--jobs", "2x"}, BatchRequest::Invalid, "--jobs"},
      {{"--analyze", "a.dat", "--jobs"}, BatchRequest::Invalid, "--jobs"},
      {{"--analyze", "a.dat", "--output"}, BatchRequest::Invalid, "--output"},
      {{"--analyze", "a.dat", "--output", "x", "--output", "y"}, BatchRequest::Invalid, "--output"},
      {{"--analyze", "a.dat", "--colour"}, BatchRequest::Invalid, "unknown option \"--colour\""},
      {{"a.dat", "--analyze", "b.dat"}, BatchRequest::Invalid, "unexpected argument \"a.dat\""},
      {{"--analyze", "a.dat", "--jobs", "2", "b.dat"}, BatchRequest::Invalid, "unexpected argument \"b.dat\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    EXPECT_TRUE(isBatchCommandLine(c.words));
    const BatchCommand command = parseBatchCommand(c.words);
    EXPECT_EQ(command.request, c.request);
    if (c.request == BatchRequest::Invalid) {
      EXPECT_NE(command.error.find(c.errorPart), std::string::npos) << command.error;
    } else if (c.request == BatchRequest::Analyze) {
      EXPECT_EQ(command.options.inputFiles, c.files);
      EXPECT_EQ(command.options.format, c.format);
      EXPECT_EQ(command.options.jobs, c.jobs);
      EXPECT_EQ(command.options.outputFile, c.output);
    }
  }
  // Plain words stay the interactive program's fallback file names.
  EXPECT_FALSE(isBatchCommandLine({}));
  EXPECT_FALSE(isBatchCommandLine({"IN.DAT", "OUT.DAT"}));
}

}  // namespace
}  // namespace lamso5::batch
