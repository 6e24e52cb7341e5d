// The destination dialog, the Return pause and the close of the results
// output, as the user sees them on an 80x25 screen.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "interactive/results_output.h"
#include "support/program_fixture.h"
#include "support/stray_keys.h"
#include "files/file_channel.h"

namespace lamso5::interactive {
namespace {

using testsupport::ProgramTest;
using testsupport::readFile;
using testsupport::writeFile;
using testsupport::ScriptedConsole;

class DialogTest : public ProgramTest {
 protected:
  files::DeviceContext devices() { return {&console, printerCommand}; }
  std::string printerCommand = "tee printed.txt";
};

const std::string question = "Do you wish the Results Saved on a File (Y/N) ==> ";
const std::string namePrompt = "Enter Filename  (DEV:FILE.EXT or PRN or CON)  ==> ";

TEST_F(DialogTest, QuestionLayout) {
  console.text("N");
  files::FileChannel resultsOut("resultsOut", devices());
  EXPECT_EQ(askResultsDestination(terminal, resultsOut), OutputMode::ScreenOnly);
  EXPECT_FALSE(resultsOut.isOpen());
  const auto s = screen();
  // Three empty lines below the first one, the title and its underline after
  // 25 columns, the question after 15 (the first blank of each line is its
  // carriage control).
  for (int row : {1, 2, 3, 4}) EXPECT_EQ(s.rowTrimmed(row), "") << row;
  EXPECT_EQ(s.rowTrimmed(5), std::string(24, ' ') + "ANALYSIS MODE OF LAMSO5");
  EXPECT_EQ(s.rowTrimmed(6), std::string(24, ' ') + std::string(23, '-'));
  EXPECT_EQ(s.rowTrimmed(7), std::string(14, ' ') + question + "N");
  EXPECT_EQ(s.cursorRow(), 7);
  EXPECT_EQ(s.cursorColumn(), 66);
}

TEST_F(DialogTest, StrayKeysAreErasedAndOnlyYOrNAnswer) {
  for (const testsupport::StrayKey& c : testsupport::strayKeys) {
    for (const char* answer : {"n", "N"}) {
      ScriptedConsole keys;
      terminal::Terminal term(keys);
      c.press(keys);
      keys.text(answer);
      files::FileChannel resultsOut("resultsOut", devices());
      EXPECT_EQ(askResultsDestination(term, resultsOut), OutputMode::ScreenOnly) << c.name;
      EXPECT_EQ(keys.remainingInput(), 0u) << c.name;
      testsupport::ScreenModel s;
      s.feed(keys.output());
      EXPECT_EQ(s.rowTrimmed(7), std::string(14, ' ') + question + answer) << c.name << "\n" << s.dump();
      EXPECT_EQ(s.rowTrimmed(8), "") << c.name;
      EXPECT_EQ(s.cursorColumn(), 66) << c.name;
      EXPECT_EQ(s.bellCount(), c.extendedKeys) << c.name;
    }
  }
}

TEST_F(DialogTest, BlankAndUnopenableNamesAreAskedAgain) {
  console.text("y").text("   ").enter().text("nodir/out.txt").enter().text(" out.txt").enter();
  files::FileChannel resultsOut("resultsOut", devices());
  EXPECT_EQ(askResultsDestination(terminal, resultsOut), OutputMode::ScreenAndResults);
  ASSERT_TRUE(resultsOut.isOpen());
  EXPECT_EQ(console.remainingInput(), 0u);
  const auto s = screen();
  EXPECT_EQ(s.rowTrimmed(7), std::string(14, ' ') + question + "y");
  EXPECT_EQ(s.rowTrimmed(8), "");
  EXPECT_EQ(s.rowTrimmed(9) + " ", std::string(14, ' ') + namePrompt);  // the blank name
  // The typed line is ended, so the prompt's two line ends give two blank lines.
  EXPECT_EQ(s.rowTrimmed(10), "") << s.dump();
  EXPECT_EQ(s.rowTrimmed(11), "");
  EXPECT_EQ(s.rowTrimmed(12), std::string(14, ' ') + namePrompt + "nodir/out.txt");
  EXPECT_EQ(s.rowTrimmed(13), "nodir/out.txt CAN NOT BE OPENED: No such file or directory");
  EXPECT_EQ(s.rowTrimmed(16), std::string(14, ' ') + namePrompt + " out.txt");

  resultsOut.records().write(" FIRST RECORD");
  EXPECT_EQ(resultsOut.close(), 0);
  EXPECT_EQ(readFile("out.txt"), " FIRST RECORD\r\n");
}

// Letters outside ASCII are refused: typed as UTF-8 they arrive as code
// page 437 bytes, and a file made of those would not carry the name shown.
TEST_F(DialogTest, NamesOutsideAsciiAreRefusedAndAskedAgain) {
  for (const std::string typed : {"r\u00e9sultats", "\u03a9.txt", "na\u00efve.out"}) {
    SCOPED_TRACE(typed);
    ScriptedConsole keys;
    terminal::Terminal term(keys);
    keys.text("y").text(typed).enter().text("out.txt").enter();
    files::FileChannel resultsOut("resultsOut", devices());
    EXPECT_EQ(askResultsDestination(term, resultsOut), OutputMode::ScreenAndResults);
    EXPECT_EQ(resultsOut.fileName(), "out.txt");
    resultsOut.close();
    testsupport::ScreenModel s;
    s.feed(keys.output());
    EXPECT_EQ(s.rowTrimmed(9), std::string(14, ' ') + namePrompt + typed);
    EXPECT_EQ(s.rowTrimmed(10), typed + " CAN NOT BE USED: A FILE NAME MAY HOLD ONLY ASCII CHARACTERS") << s.dump();
    std::vector<std::string> files;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path()))
      files.push_back(entry.path().filename().string());
    EXPECT_EQ(files, std::vector<std::string>{"out.txt"});
    std::filesystem::remove("out.txt");
  }
}

TEST_F(DialogTest, NameIsCutAt64CharactersAndAnExistingFileReplaced) {
  const std::string typed(70, 'a');
  const std::string kept(64, 'a');
  writeFile(kept, "old contents");
  console.text("Y").text(typed).enter();
  files::FileChannel resultsOut("resultsOut", devices());
  EXPECT_EQ(askResultsDestination(terminal, resultsOut), OutputMode::ScreenAndResults);
  EXPECT_EQ(resultsOut.close(), 0);
  EXPECT_EQ(readFile(kept), "");
  EXPECT_FALSE(std::filesystem::exists(typed));
}

TEST_F(DialogTest, DeviceNames) {
  // CON: on the console, with carriage control.
  console.text("Y").text("con").enter();
  files::FileChannel console_out("resultsOut", devices());
  ASSERT_EQ(askResultsDestination(terminal, console_out), OutputMode::ScreenAndResults);
  console.takeOutput();
  console_out.records().write(" ON THE SCREEN");
  EXPECT_EQ(console.takeOutput(), "\r\nON THE SCREEN");
  EXPECT_EQ(console_out.close(), 0);

  // PRN: the spooler command gets the records on its standard input.
  console.text("Y").text("PRN").enter();
  files::FileChannel printer("resultsOut", devices());
  ASSERT_EQ(askResultsDestination(terminal, printer), OutputMode::ScreenAndResults);
  printer.records().write(" PRINTED");
  EXPECT_EQ(printer.close(), 0);
  EXPECT_EQ(readFile("printed.txt"), "\r\nPRINTED");

  // NUL: accepted, and everything written vanishes.
  console.text("Y").text("NUL").enter();
  files::FileChannel nothing("resultsOut", devices());
  ASSERT_EQ(askResultsDestination(terminal, nothing), OutputMode::ScreenAndResults);
  nothing.records().write(" GONE");
  EXPECT_EQ(nothing.close(), 0);
  EXPECT_FALSE(std::filesystem::exists("NUL"));
}

TEST_F(DialogTest, MissingSpoolerIsReportedAndTheNameAskedAgain) {
  printerCommand = "lamso5-no-such-spooler";
  console.text("Y").text("LPT1").enter().text("NUL").enter();
  files::FileChannel resultsOut("resultsOut", devices());
  EXPECT_EQ(askResultsDestination(terminal, resultsOut), OutputMode::ScreenAndResults);
  EXPECT_EQ(resultsOut.fileName(), "NUL");
  EXPECT_EQ(screen().rowTrimmed(10), "LPT1 CAN NOT BE OPENED: No such file or directory (the print spooler)");
}

// A results name that stands for a file open on a data file channel, in
// whatever form it is typed, is refused with what that file is open for;
// the data file stays as it was and the next name is taken.
TEST_F(DialogTest, AResultsNameOverAnOpenDataFileIsRefused) {
  using Channel = files::FileChannel& (*)(DataFileChannels&);
  const struct {
    const char* role;
    Channel channel;
    bool forWriting;
  } channels[] = {
      {"THE INPUT DATA FILE OF THE ANALYSIS", [](DataFileChannels& c) -> files::FileChannel& { return c.analysisInput; },
       false},
      {"THE DATA FILE BEING MODIFIED", [](DataFileChannels& c) -> files::FileChannel& { return c.modifyInput; }, false},
      {"THE DATA FILE BEING WRITTEN", [](DataFileChannels& c) -> files::FileChannel& { return c.dataOutput; }, true},
  };
  std::filesystem::create_symlink("data.dat", "LINK.DAT");
  for (const auto& c : channels) {
    for (const char* typed : {"DATA.DAT", "b:Data.Dat", "LINK.DAT"}) {
      SCOPED_TRACE(std::string(c.role) + ", " + typed);
      writeFile("data.dat", "DATA SET\r\n");
      DataFileChannels held(devices(), {});
      files::FileChannel& channel = c.channel(held);
      ASSERT_EQ(c.forWriting ? channel.openForReplacing("DATA.DAT") : channel.openForReading("DATA.DAT"), 0);
      if (c.forWriting) {
        channel.records().write("WRITTEN");
        ASSERT_TRUE(channel.flush());
      }
      console.takeOutput();
      console.text("Y").text(typed).enter().text("OTHER.TXT").enter();
      files::FileChannel resultsOut("resultsOut", devices());
      EXPECT_EQ(askResultsDestination(terminal, resultsOut, &held), OutputMode::ScreenAndResults);
      EXPECT_EQ(resultsOut.fileName(), "OTHER.TXT");
      EXPECT_TRUE(screen().contains(std::string(typed) + " IS " + c.role + " - ENTER ANOTHER NAME"))
          << screen().dump();
      EXPECT_EQ(readFile("data.dat"), c.forWriting ? "WRITTEN\r\n" : "DATA SET\r\n");
      EXPECT_TRUE(channel.isOpen());
    }
  }
  // A file of another name, or a data file no channel holds, is taken.
  DataFileChannels none(devices(), {});
  console.text("Y").text("data.dat").enter();
  files::FileChannel resultsOut("resultsOut", devices());
  EXPECT_EQ(askResultsDestination(terminal, resultsOut, &none), OutputMode::ScreenAndResults);
  EXPECT_EQ(resultsOut.fileName(), "data.dat");
}

// A data file read for modifying and then written back in place is a new
// file under the old name; the modify channel still holds the old one. The
// results name is compared with the file now on disk as well.
TEST_F(DialogTest, AResultsNameOverADataFileJustRewrittenInPlaceIsRefused) {
  writeFile("two.dat", "DATA SET\r\n");
  DataFileChannels held(devices(), {});
  ASSERT_EQ(held.modifyInput.openForReading("TWO.DAT"), 0);
  ASSERT_EQ(held.dataOutput.openForReplacing("TWO.DAT"), 0);
  held.dataOutput.records().write("WRITTEN BACK");
  ASSERT_EQ(held.dataOutput.close(), 0);
  ASSERT_EQ(readFile("two.dat"), "WRITTEN BACK\r\n");
  console.takeOutput();
  console.text("Y").text("two.dat").enter().text("OTHER.TXT").enter();
  files::FileChannel resultsOut("resultsOut", devices());
  EXPECT_EQ(askResultsDestination(terminal, resultsOut, &held), OutputMode::ScreenAndResults);
  EXPECT_EQ(resultsOut.fileName(), "OTHER.TXT");
  EXPECT_TRUE(screen().contains("two.dat IS THE DATA FILE BEING MODIFIED - ENTER ANOTHER NAME")) << screen().dump();
  EXPECT_EQ(readFile("two.dat"), "WRITTEN BACK\r\n");
}

TEST_F(DialogTest, PauseWaitsForReturnOnly) {
  console.text("x").f1().up().text(" ").enter().text("rest");
  pauseForReturn(terminal);
  EXPECT_EQ(console.remainingInput(), 4u);
  const auto s = screen();
  EXPECT_EQ(s.rowTrimmed(2), "Pause.");
  EXPECT_EQ(s.rowTrimmed(3), "Please press <return> to continue.");
}

TEST_F(DialogTest, FailedWriteIsReportedOnceAtTheClose) {
  files::FileChannel resultsOut("resultsOut", devices());
  ASSERT_EQ(resultsOut.openForWriting("/dev/full"), 0);
  for (int i = 0; i < 2000; ++i) resultsOut.records().write(" A LINE OF THE REPORT THAT FILLS THE DISK");
  console.enter();
  closeResultsOutput(terminal, resultsOut);
  EXPECT_FALSE(resultsOut.isOpen());
  EXPECT_EQ(console.remainingInput(), 0u);
  const auto s = screen();
  const auto at = s.find("THE RESULTS COULD NOT ALL BE WRITTEN TO /dev/full: No space left on device");
  EXPECT_EQ(at.first, 3) << s.dump();
  EXPECT_EQ(at.second, 1);
  EXPECT_TRUE(s.contains("Please press <return> to continue."));
  EXPECT_EQ(console.output().find("COULD NOT"), console.output().rfind("COULD NOT"));
}

TEST_F(DialogTest, GoodCloseSaysNothing) {
  files::FileChannel resultsOut("resultsOut", devices());
  closeResultsOutput(terminal, resultsOut);  // never opened
  ASSERT_EQ(resultsOut.openForWriting("good.txt"), 0);
  resultsOut.records().write(" LINE");
  closeResultsOutput(terminal, resultsOut);
  EXPECT_FALSE(resultsOut.isOpen());
  EXPECT_EQ(console.output(), "");
  EXPECT_EQ(readFile("good.txt"), " LINE\r\n");
}

}  // namespace
}  // namespace lamso5::interactive
