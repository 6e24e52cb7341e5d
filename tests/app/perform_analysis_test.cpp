// Main menu choice 4 and the analysis input channel it shares with the
// instructions viewer: which data set is analysed, and when a file is asked.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/application.h"
#include "support/file_bytes.h"
#include "support/scripted_console.h"
#include "support/temp_dir.h"

namespace lamso5::app {
namespace {

using testsupport::ScriptedConsole;

// A scratch folder as the current directory, holding a copy of a sample
// data file of three data sets and a one-line instructions file.
class PerformAnalysisTest : public ::testing::Test {
 protected:
  PerformAnalysisTest() {
    std::filesystem::copy_file(std::filesystem::path(LAMSO5_EXAMPLES_FOLDER) / "basemods.dat", "basemods.dat");
    testsupport::writeFile("LAMINS.DAT", " HELP\r\n");
  }

  static int occurrences(const std::string& text, const std::string& what) {
    int count = 0;
    for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++count;
    return count;
  }

  ScriptedConsole console;

 private:
  testsupport::TempCurrentDir scratch_{"lamso5-analysis"};
};

// Results not saved, then the results menu of each of the four depths left.
constexpr const char* AnalyseOnScreen = "N4444";

TEST_F(PerformAnalysisTest, AtStartUpEachAnalysisReadsTheNextDataSetAndInstructionsCloseTheFile) {
  console.text("4").text("basemods.dat").enter().text(AnalyseOnScreen);
  console.text("4").text("U").text(AnalyseOnScreen);
  console.text("1").enter();
  console.text("4").text("basemods.dat").enter().text(AnalyseOnScreen);
  console.text("5");
  Application app(console, {}, {"LAMINS.DAT"});
  ASSERT_EQ(app.runMainMenu(), 0);

  const std::string& output = console.output();
  EXPECT_EQ(occurrences(output, "DATA SUCCESSFULLY READ....."), 3);
  EXPECT_EQ(occurrences(output, "ANALYSIS MODE OF LAMSO5"), 3);
  EXPECT_EQ(occurrences(output, "RESULTS MENU FOR LAMSO5"), 12);
  EXPECT_EQ(occurrences(output, "ENTER THE INPUT DATA FILE NAME : "), 2)
      << "after the instructions the file is asked for again";
  EXPECT_EQ(occurrences(output, "IS CURRENTLY OPENED! SHOULD IT BE USED OR CLOSED (U/C)? "), 1);
  EXPECT_EQ(app.dataSet().runTitle.view(), "BASE 30000 PSI      ") << "the file from its start";
  EXPECT_EQ(app.programState().editMode, forms::EditMode::None);
  EXPECT_EQ(console.remainingInput(), 0u);
}

// The results are not written over the data file being analysed: its name
// is refused, and the next analysis reads the file's second data set.
TEST_F(PerformAnalysisTest, TheResultsCannotReplaceTheInputDataFile) {
  const std::string before = testsupport::readFile("basemods.dat");
  console.text("4").text("basemods.dat").enter().text("Y").text("BASEMODS.DAT").enter();
  console.text("RESULTS.TXT").enter().text("4444");
  console.text("4").text("U").text(AnalyseOnScreen).text("5");
  Application app(console, {}, {});
  ASSERT_EQ(app.runMainMenu(), 0);
  const std::string& output = console.output();
  EXPECT_EQ(occurrences(output, "BASEMODS.DAT IS THE INPUT DATA FILE OF THE ANALYSIS - ENTER ANOTHER NAME"), 1);
  EXPECT_EQ(occurrences(output, "DATA SUCCESSFULLY READ....."), 2);
  EXPECT_EQ(occurrences(output, "RESULTS MENU FOR LAMSO5"), 8);
  EXPECT_EQ(app.dataSet().runTitle.view(), "BASE 45000 PSI      ");
  EXPECT_EQ(testsupport::readFile("basemods.dat"), before);
  EXPECT_NE(testsupport::readFile("RESULTS.TXT").find("LAYER NO,  1"), std::string::npos);
  EXPECT_EQ(console.remainingInput(), 0u);
}

TEST_F(PerformAnalysisTest, NoAnalysisWhenNoDataSetWasRead) {
  testsupport::writeFile("BAD.DAT", "BAD\r\n  1  1  1  1\r\n************\r\n");
  testsupport::writeFile("EMPTY.DAT", "");
  console.text("4").text("BAD.DAT").enter();
  console.text("4").text("C").text("EMPTY.DAT").enter();  // BAD.DAT is still open
  console.text("5");
  Application app(console, {}, {});
  ASSERT_EQ(app.runMainMenu(), 0);
  const std::string& output = console.output();
  EXPECT_EQ(occurrences(output, "DATA UNSUCCESSFULLY READ....."), 1);
  EXPECT_EQ(occurrences(output, "END OF INPUT DATA FILE- NO DATA SET BE READ IN"), 1);
  EXPECT_EQ(occurrences(output, "ANALYSIS MODE OF LAMSO5"), 0);
  EXPECT_EQ(console.remainingInput(), 0u);
}

TEST_F(PerformAnalysisTest, AfterCreateOrModifyTheDataSetInMemoryIsAnalysedWithoutAFile) {
  for (forms::EditMode mode : {forms::EditMode::Create, forms::EditMode::Modify}) {
    ScriptedConsole keys;
    keys.text("4").text("N").enter().text("5");
    Application app(keys, {}, {});
    app.programState().editMode = mode;
    ASSERT_EQ(app.runMainMenu(), 0);
    // The empty data set in memory is what the input check rejects.
    EXPECT_EQ(occurrences(keys.output(), "ANALYSIS MODE OF LAMSO5"), 1);
    EXPECT_EQ(occurrences(keys.output(), "NUMBER OF ELASTIC LAYERS OUTSIDE LIMIT OF 1 - 5"), 1);
    EXPECT_EQ(occurrences(keys.output(), "ENTER THE INPUT DATA FILE NAME"), 0);
    EXPECT_EQ(keys.remainingInput(), 0u);
  }
}

}  // namespace
}  // namespace lamso5::app
