// The read and write flows as the user sees them: messages, pauses, what
// stays open, and what ends up in the files.
#include "interactive/data_file_fixture.h"
#include "datafile/sample_data_sets.h"

namespace lamso5::interactive {
namespace {

using Pauses = std::vector<double>;
// A failure message stays two seconds (pause units are tenths of a second).
constexpr double TwoSeconds = 20;

// Both helpers below consume what they return: a screen or a list of pauses covers only what came
// since the previous call. Several tests therefore call one of them and ignore the result, to
// leave earlier steps out of the next check.
class DataFileFlowTest : public DataFileTest {
 protected:
  // The screen after the output written since the last look, drawn on a
  // blank screen (every dialog starts by placing the cursor on row 21).
  testsupport::ScreenModel newScreen() {
    testsupport::ScreenModel model;
    // Taking the output empties the console's record, so text seen here cannot show up in the next
    // screen. Checks that a message is absent rely on this.
    model.feed(console.takeOutput());
    return model;
  }
  // The console keeps its pauses for the whole test, so an index marks how far they have been
  // looked at. With one pause seen and two more added since, the copy starts at index 1 and
  // returns those two.
  Pauses newPauses() {
    Pauses all = console.pauses();
    Pauses fresh(all.begin() + static_cast<long>(pausesSeen_), all.end());
    pausesSeen_ = all.size();
    return fresh;
  }
  // The sets are joined back to back with no separator, which is how one file holds several data
  // sets.
  void writeDataSets(const std::string& name, const std::vector<ProblemDataSet>& sets) {
    std::string bytes;
    for (const ProblemDataSet& d : sets) bytes += crlfLines(datafile::dataSetLines(d));
    writeFile(name, bytes);
  }
  std::size_t pausesSeen_ = 0;
};

// The two sets differ in title and in number, so comparing the whole record tells which one a flow
// delivered.
const ProblemDataSet first = datafile::dualTirePavement("FIRST", 30000.0f);
const ProblemDataSet second = datafile::dualTirePavement("SECOND", 60000.0f);

TEST_F(DataFileFlowTest, AnalysisReadsTwoDataSetsInTurnThenReportsTheEndAndCloses) {
  writeDataSets("TWO.DAT", {first, second});
  DataFileContext ctx = context();

  // The file was written as TWO.DAT but is asked for in lower case: the dialog must find it
  // whatever the case and still show the name as typed.
  console.text("two.dat").enter();
  ASSERT_TRUE(readDataSetForAnalysis(ctx));
  EXPECT_EQ(dataSet, first);
  auto screen = newScreen();
  EXPECT_EQ(screen.rowTrimmed(22), "ENTER THE INPUT DATA FILE NAME : two.dat");
  EXPECT_EQ(screen.rowTrimmed(23), "") << screen.dump();
  EXPECT_EQ(screen.rowTrimmed(24), "DATA SUCCESSFULLY READ.....");
  EXPECT_EQ(newPauses(), Pauses{10});

  // The channel is still open, so this key answers the use-or-close question and no file name is
  // asked for.
  console.text("U");
  ASSERT_TRUE(readDataSetForAnalysis(ctx));
  EXPECT_EQ(dataSet, second);
  screen = newScreen();
  EXPECT_EQ(screen.rowTrimmed(22),
            "two.dat        IS CURRENTLY OPENED! SHOULD IT BE USED OR CLOSED (U/C)? U");
  EXPECT_EQ(screen.rowTrimmed(23), "");
  EXPECT_EQ(screen.rowTrimmed(24), "DATA SUCCESSFULLY READ.....");

  console.text("u");
  // Drops the pauses of the second read, so that the check below sees those of the end-of-file
  // report alone.
  newPauses();
  EXPECT_FALSE(readDataSetForAnalysis(ctx));
  screen = newScreen();
  EXPECT_EQ(screen.rowTrimmed(23), "") << screen.dump();
  EXPECT_EQ(screen.rowTrimmed(24), "END OF INPUT DATA FILE- NO DATA SET BE READ IN");
  EXPECT_EQ(screen.rowTrimmed(25), "RETURN TO MAIN MENU");
  EXPECT_EQ(newPauses(), (Pauses{10, 10}));
  EXPECT_FALSE(channels().analysisInput.isOpen());
  EXPECT_EQ(dataSet, second) << "nothing of a data set was read";

  // Closed at its end: the next time asks for a name again.
  console.text("TWO.DAT").enter();
  EXPECT_TRUE(readDataSetForAnalysis(ctx));
  EXPECT_EQ(dataSet, first);
  // Nothing left over means the flows asked exactly as many questions as the script answers.
  EXPECT_EQ(console.remainingInput(), 0u);
}

TEST_F(DataFileFlowTest, ModifyReadsOneDataSetAndClosesAtTheEnd) {
  writeDataSets("ONE.DAT", {first});
  DataFileContext ctx = context();
  console.text("ONE.DAT").enter();
  readDataSetForModify(ctx);
  EXPECT_EQ(dataSet, first);
  auto screen = newScreen();
  EXPECT_EQ(screen.rowTrimmed(22), "ENTER THE NAME OF DATA FILE TO BE MODIFIED: ONE.DAT");
  EXPECT_EQ(screen.rowTrimmed(23), "");
  EXPECT_EQ(screen.rowTrimmed(24), "DATA SUCCESSFULLY READ.....");
  EXPECT_EQ(newPauses(), Pauses{15});
  // The only data set has been read, yet the channel stays open: the end is noticed by the next
  // read, which then closes it.
  EXPECT_TRUE(channels().modifyInput.isOpen());

  console.text("U");
  readDataSetForModify(ctx);
  screen = newScreen();
  EXPECT_TRUE(screen.contains("END OF INPUT DATA FILE- NO DATA SET BE READ IN")) << screen.dump();
  EXPECT_FALSE(screen.contains("RETURN TO MAIN MENU"));
  // Unlike the analysis flow, this one gives no hint about the main menu and pauses once, for 15
  // units.
  EXPECT_EQ(newPauses(), Pauses{15});
  EXPECT_FALSE(channels().modifyInput.isOpen());
}

TEST_F(DataFileFlowTest, ClosingAndNamingTheSameFileAgainStartsAtItsBeginning) {
  writeDataSets("TWO.DAT", {first, second});
  DataFileContext ctx = context();
  console.text("TWO.DAT").enter();
  readDataSetForModify(ctx);
  // The x is a wrong key to be erased, C closes the open file, and the name typed next opens it
  // anew. If the old position survived, the second data set would arrive instead of the first.
  console.text("xC").text("TWO.DAT").enter();
  readDataSetForModify(ctx);
  EXPECT_EQ(dataSet, first);
  const auto screen = this->screen();
  EXPECT_TRUE(screen.contains("(U/C)? C")) << "the wrong key is erased: " << screen.dump();
  EXPECT_NE(console.output().find("x\b \bC"), std::string::npos);
}

TEST_F(DataFileFlowTest, AReadErrorLeavesTheFileInErrorUntilItIsClosed) {
  std::vector<std::string> lines = datafile::dataSetLines(first);
  // The line has three fields of 12 characters. Asterisks fill the third, so it cannot be read as
  // a number.
  lines[4] = "       0.000        .450************";  // a modulus too wide
  writeFile("BAD.DAT", crlfLines(lines));
  DataFileContext ctx = context();

  console.text("BAD.DAT").enter();
  EXPECT_FALSE(readDataSetForAnalysis(ctx));
  auto screen = newScreen();
  EXPECT_EQ(screen.rowTrimmed(23), "");
  EXPECT_EQ(screen.rowTrimmed(24), "DATA UNSUCCESSFULLY READ.....");
  EXPECT_FALSE(screen.contains("DATA SUCCESSFULLY"));
  EXPECT_EQ(newPauses(), (Pauses{1, TwoSeconds}));
  EXPECT_TRUE(channels().analysisInput.isOpen());

  // Using the file again does not retry the bad line: the channel remembers the error and reports
  // its number, and the file remains open.
  console.text("U");
  EXPECT_FALSE(readDataSetForAnalysis(ctx));
  screen = newScreen();
  // The failure message was left open: the question continues its record.
  EXPECT_EQ(screen.rowTrimmed(21),
            " BAD.DAT        IS CURRENTLY OPENED! SHOULD IT BE USED OR CLOSED (U/C)? U");
  EXPECT_EQ(screen.rowTrimmed(22), " FILE ERROR          1000 OCCURRED. NO DATA WAS READ.") << screen.dump();
  EXPECT_EQ(newPauses(), Pauses{TwoSeconds});
}

TEST_F(DataFileFlowTest, AFileAlreadyAtItsEndIsRefusedBeforeReading) {
  writeFile("END.DAT", "");
  // The flows close a file when they meet its end, so the channel is driven directly here to get
  // one that is open and already at its end.
  ASSERT_EQ(channels().modifyInput.openForReading("END.DAT"), 0);
  std::string line;
  ASSERT_EQ(channels().modifyInput.readLine(line), files::ReadStatus::EndOfFile);
  DataFileContext ctx = context();
  console.text("U");
  readDataSetForModify(ctx);
  const auto screen = newScreen();
  EXPECT_EQ(screen.rowTrimmed(23), " END OF FILE REACHED BEFORE ANY DATA WAS READ. COMMAND IGNORED.");
  EXPECT_EQ(newPauses(), Pauses{TwoSeconds});
}

TEST_F(DataFileFlowTest, WritingAppendsAfterNAndClosesAfterY) {
  DataFileContext ctx = context();
  dataSet = first;
  // The q is a stray key at the last-data-set question. N then keeps the file open for the next
  // call.
  console.text("out.dat").enter().text("q").text("N");
  writeDataSet(ctx);
  auto screen = newScreen();
  // One line more than the screen holds below row 21: it scrolls up by one.
  EXPECT_EQ(screen.rowTrimmed(21), "ENTER THE NAME OF THE DATA FILE TO BE CREATED:out.dat");
  EXPECT_EQ(screen.rowTrimmed(22), "") << screen.dump();
  EXPECT_EQ(screen.rowTrimmed(23), "DATA SUCCESSFULLY WRITTEN.....");
  EXPECT_EQ(screen.rowTrimmed(24), "");
  EXPECT_EQ(screen.rowTrimmed(25), "IS THIS THE LAST DATA SET FOR THE FILE (Y/N)? N");
  EXPECT_TRUE(channels().dataOutput.isOpen());

  dataSet = second;
  // The first key declines to close the open file, so the set is appended without a name being
  // asked for. The second says it was the last one, which closes the file.
  console.text("n").text("y");
  writeDataSet(ctx);
  screen = newScreen();
  EXPECT_TRUE(screen.contains(
      "out.dat        IS CURRENTLY OPENED.  SHOULD IT BE CLOSED"))
      << screen.dump();
  EXPECT_TRUE(screen.contains("SO THAT A NEW DATA FILE MAY BE CREATED (Y/N)? n"));
  EXPECT_FALSE(screen.contains("ENTER THE NAME"));
  EXPECT_FALSE(channels().dataOutput.isOpen());
  EXPECT_EQ(readFile("out.dat"), crlfLines(datafile::dataSetLines(first)) + crlfLines(datafile::dataSetLines(second)));
  EXPECT_TRUE(console.pauses().empty());
}

TEST_F(DataFileFlowTest, AValueThatDoesNotFitIsRefusedAndNothingOfTheDataSetIsWritten) {
  DataFileContext ctx = context();
  dataSet = first;
  console.text("out.dat").enter().text("N");
  writeDataSet(ctx);
  // With three decimals this is 100000000.000, 13 characters for a field of 12. Index 1 is
  // reported as layer 2.
  dataSet.modulus[1] = 1e8f;
  // Drops the success message of the first write, which would otherwise break the check that none
  // appears for the refused one.
  newScreen();
  writeDataSet(ctx);  // refused before the dialog asks anything
  const auto screen = newScreen();
  EXPECT_TRUE(screen.contains(
      "DATA NOT WRITTEN: MODULUS OF LAYER 2 DOES NOT FIT THE FILE LAYOUT."))
      << screen.dump();
  EXPECT_FALSE(screen.contains("SUCCESSFULLY"));
  EXPECT_EQ(newPauses(), Pauses{TwoSeconds});
  ASSERT_TRUE(channels().dataOutput.isOpen()) << "the data sets written before stay intact";
  // Closed before the file is read back, so that everything written has reached it.
  EXPECT_EQ(channels().dataOutput.close(), 0);
  EXPECT_EQ(readFile("out.dat"), crlfLines(datafile::dataSetLines(first)));
}

TEST_F(DataFileFlowTest, AFailedWriteOrCloseIsReportedWithTheSystemsReason) {
  DataFileContext ctx = context();
  dataSet = first;
  // Records refused by the device as they are written.
  console.text("CON").enter().text("N");
  writeDataSet(ctx);
  ASSERT_TRUE(channels().dataOutput.isOpen());
  console.failWrites(true);
  // Declines to close the open output. No answer follows for the last-data-set question, because a
  // failed write ends the flow before it.
  console.text("N");
  newScreen();
  writeDataSet(ctx);
  auto screen = newScreen();
  EXPECT_TRUE(screen.contains("ERROR    5 OCCURRED - DATA NOT WRITTEN: Input/output error"))
      << screen.dump();
  EXPECT_FALSE(screen.contains("SUCCESSFULLY WRITTEN"));
  EXPECT_FALSE(channels().dataOutput.isOpen());
  // Switched off again so that the next failure comes from the full disk alone.
  console.failWrites(false);

  // A full disk: the data set is handed to the system before success is
  // reported, so the failure shows instead of "DATA SUCCESSFULLY WRITTEN".
  std::filesystem::create_symlink("/dev/full", "FULL.DAT");
  // The link makes the name an existing file, so the dialog asks what to do with it, and 2 chooses
  // to replace it.
  console.text("FULL.DAT").enter().text("2");
  // Drops the pauses of the console failure, leaving only the disk failure's two seconds to be
  // checked.
  newPauses();
  writeDataSet(ctx);
  screen = newScreen();
  EXPECT_TRUE(screen.contains("ERROR   28 OCCURRED - DATA NOT WRITTEN: No space left on device"))
      << screen.dump();
  EXPECT_FALSE(screen.contains("SUCCESSFULLY WRITTEN"));
  EXPECT_FALSE(channels().dataOutput.isOpen());
  EXPECT_EQ(newPauses(), Pauses{TwoSeconds});
}

}  // namespace
}  // namespace lamso5::interactive
