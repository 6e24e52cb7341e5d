// The file-name validator and the three dialogs as seen on the screen.
#include <sys/resource.h>

#include "interactive/data_file_fixture.h"

namespace lamso5::interactive {
namespace {

bool validName(std::string_view typed) { return isValidDosFileName(FixedText<14>(typed).view()); }

TEST(DosFileName, AcceptsPlainNamesWithOptionalDriveAndShortExtension) {
  for (const char* name : {"DATA1.DAT", "B:DATA1.DAT", "data1", "ABCDEFGH.XYZ", "ABCDEFGHIJKL",
                           "ABCDEFGHIJKLMN", "A:ABCDEFGH.XYZ", "@`Z9.A", "A.", "X:Y", ""}) {
    EXPECT_TRUE(validName(name)) << '"' << name << '"';
  }
  EXPECT_TRUE(isValidDosFileName(std::string_view("DATA.DAT\0\0\0\0\0\0", 14))) << "NUL padding";
}

TEST(DosFileName, RejectsWhatDosDoesNotTake) {
  for (const char* name :
       {".DAT", "DATA1.DATA", "ABCDEFGHI.DAT", "A:ABCDEFGHI.D", "MY DATA", "DATA_1.DAT", "DATA-1",
        "X.Y.Z", " DATA", "DATA$", "A\\B", "A/B", "ABC{", "ABC~", "NAME\x80"}) {
    EXPECT_FALSE(validName(name)) << '"' << name << '"';
  }
}

class FileNameDialogTest : public DataFileTest {
 protected:
  void SetUp() override { writeFile("DATA1.DAT", "HELLO\r\n"); }
  std::string firstLine(files::FileChannel& channel) {
    std::string line;
    EXPECT_EQ(channel.readLine(line), files::ReadStatus::Ok);
    return line;
  }
};

TEST_F(FileNameDialogTest, ReadDialogAsksAgainUntilANameOpens) {
  console.text("DATA_1.DAT").enter().text("MISSING.DAT").enter().text("CON").enter();
  console.text("b:Data1.dat").enter();
  DataFileContext ctx = context();
  askModifyFileName(ctx);
  // Every answer scrolls the screen up; the dialog began on row 22. Each
  // typed name ends its line, and the empty record before a message leaves
  // a blank line under it.
  const char* const expectedRows[] = {
      "ENTER THE NAME OF DATA FILE TO BE MODIFIED: DATA_1.DAT",
      "",
      "DATA_1.DAT     IS NOT A VALID DOS FILENAME, TRY AGAIN...",
      "ENTER THE NAME OF DATA FILE TO BE MODIFIED: MISSING.DAT",
      "",
      "MISSING.DAT    CAN NOT BE FOUND, TRY AGAIN...",
      "ENTER THE NAME OF DATA FILE TO BE MODIFIED: CON",
      "",
      " ERROR NUMBER   13 OCCURED IN OPENING THE FILE.",
      "TRY AGAIN...",
      "ENTER THE NAME OF DATA FILE TO BE MODIFIED: b:Data1.dat",
  };
  const auto screen = this->screen();
  for (int i = 0; i < 11; ++i) EXPECT_EQ(screen.rowTrimmed(15 + i), expectedRows[i]) << screen.dump();
  ASSERT_TRUE(ctx.channels.modifyInput.isOpen());
  EXPECT_EQ(firstLine(ctx.channels.modifyInput), "HELLO") << "drive dropped, case ignored";
  EXPECT_EQ(console.remainingInput(), 0u);
}

TEST_F(FileNameDialogTest, ATypedNameIsCutToFourteenCharacters) {
  writeFile("ABCDEFGHIJKLMN", "CUT\n");
  console.text("ABCDEFGHIJKLMNOPQ").enter();
  DataFileContext ctx = context();
  askAnalysisFileName(ctx);
  EXPECT_EQ(firstLine(ctx.channels.analysisInput), "CUT");
  console.text("U");
  console.takeOutput();
  askAnalysisFileName(ctx);
  testsupport::ScreenModel screen;
  screen.feed(console.takeOutput());
  // The typed name ended the prompt's record: the question is a record of
  // its own, one line below row 21 like the prompt.
  EXPECT_EQ(screen.rowTrimmed(22),
            "ABCDEFGHIJKLMN IS CURRENTLY OPENED! SHOULD IT BE USED OR CLOSED (U/C)? U");
}

struct InvalidNameCase {
  void (*dialog)(DataFileContext&);
  const char* prompt;
  const char* message;
  const char* goodName;  // one the dialog takes: an existing file to read, a new one to create
};

// An invalid typed name, then a good one: the name's line, a blank line, the
// message, and the prompt again on the last row.
TEST_F(FileNameDialogTest, AnInvalidNameIsAnsweredBelowABlankLine) {
  const InvalidNameCase cases[] = {
      {askModifyFileName, "ENTER THE NAME OF DATA FILE TO BE MODIFIED: ",
       " IS NOT A VALID DOS FILENAME, TRY AGAIN...", "DATA1.DAT"},
      {askCreateFileName, "ENTER THE NAME OF THE DATA FILE TO BE CREATED:",
       " IS NOT A VALID DOS NAME.  PLEASE TRY AGAIN...", "NEW.DAT"},
  };
  // The name as typed and as the message shows it in its 14 columns; letters
  // outside ASCII are shown as typed, not as code page 437 bytes.
  const std::pair<std::string, std::string> badNames[] = {{"DATA-1", "DATA-1        "},
                                                           {"r\u00e9sum\u00e9.dat", "r\u00e9sum\u00e9.dat    "}};
  for (const auto& c : cases) {
    for (const auto& [typed, shown] : badNames) {
      console.text(typed).enter().text(c.goodName).enter();
      DataFileContext ctx = context();
      c.dialog(ctx);
      testsupport::ScreenModel screen;
      screen.feed(console.takeOutput());
      EXPECT_EQ(screen.rowTrimmed(22), std::string(c.prompt) + typed) << screen.dump();
      EXPECT_EQ(screen.rowTrimmed(23), "") << c.prompt;
      EXPECT_EQ(screen.rowTrimmed(24), shown + c.message) << c.prompt;
      EXPECT_EQ(screen.rowTrimmed(25), std::string(c.prompt) + c.goodName) << c.prompt;
      ctx.channels.modifyInput.close();
      ctx.channels.dataOutput.close();
      std::filesystem::remove("NEW.DAT");  // so that the create dialog takes it again
    }
  }
}

TEST_F(FileNameDialogTest, CreateDialogOffersToReenterOrReplaceAnExistingFile) {
  writeFile("OLD.DAT", "KEEP ME\r\n");
  console.text("OLD.DAT").enter().text("3").text("1").text("NEW.DAT").enter();
  DataFileContext ctx = context();
  askCreateFileName(ctx);
  const auto screen = this->screen();
  for (const char* line : {"OLD.DAT        ALREADY EXISTS! SELECT ONE OF THE FOLLOWING:",
                           "    1. RE-ENTER A NEW DATA FILE NAME",
                           "    2. DELETE OLD.DAT        AND REPLACE IT WITH A NEW DATA FILE",
                           "       NOTE: A DELETED DATA FILE CAN NOT BE MODIFIED",
                           "ENTER THE NAME OF THE DATA FILE TO BE CREATED:NEW.DAT"}) {
    EXPECT_TRUE(screen.contains(line)) << line << "\n" << screen.dump();
  }
  const auto [row, column] = screen.find("           SELECTION: ");
  ASSERT_NE(row, 0);
  EXPECT_EQ(screen.text(row, column + 22, 2), "1 ") << "the wrong key is erased";
  EXPECT_EQ(screen.attribute(row, column + 22), 0x0F) << "the answer is shown in bold";
  EXPECT_EQ(readFile("OLD.DAT"), "KEEP ME\r\n");
  ASSERT_TRUE(ctx.channels.dataOutput.isOpen());
  EXPECT_TRUE(std::filesystem::exists("NEW.DAT"));

  console.text("Y").text("old.dat").enter().text("2");
  askCreateFileName(ctx);
  EXPECT_TRUE(ctx.channels.dataOutput.isOpen());
  EXPECT_EQ(readFile("OLD.DAT"), "KEEP ME\r\n") << "kept until its replacement holds a record";
  ctx.channels.dataOutput.records().write("NEW");
  EXPECT_TRUE(ctx.channels.dataOutput.flush());
  EXPECT_EQ(readFile("OLD.DAT"), "NEW\r\n") << "replaced";
}

TEST_F(FileNameDialogTest, FailedOpensForWritingAreReportedAndTheNameAskedAgain) {
  std::filesystem::create_directory("SUBDIR");
  console.text("SUBDIR").enter().text("GOOD.DAT").enter();
  DataFileContext ctx = context();
  askCreateFileName(ctx);
  auto screen = this->screen();
  EXPECT_TRUE(screen.contains(" ERROR   21 OCCURED WHILE OPENING FILE.")) << screen.dump();
  EXPECT_TRUE(screen.contains("TRY AGAIN..."));
  EXPECT_TRUE(ctx.channels.dataOutput.isOpen());
  EXPECT_TRUE(std::filesystem::exists("GOOD.DAT"));
}

// With no file descriptor left, replacing an existing file fails; the
// dialog says so and asks for a name again instead of returning closed.
TEST_F(FileNameDialogTest, AFailedReplaceIsReportedLikeAFailedCreate) {
  writeFile("OLD.DAT", "KEEP ME\r\n");
  console.text("OLD.DAT").enter().text("2");
  DataFileContext ctx = context();
  // The sanitizers' runtime needs a descriptor to check a virtual call the
  // first time it meets it; make those first calls while there are some.
  ctx.terminal.write("");
  ctx.terminal.console().flush();
  terminal::ScreenTranscript spareTranscript(ctx.terminal.console());
  text::ByteSink& recordSink = spareTranscript;  // the records' sink type, called as they call it
  recordSink.writeBytes("");
  rlimit saved{};
  ASSERT_EQ(getrlimit(RLIMIT_NOFILE, &saved), 0);
  const int lowestFree = dup(0);
  ASSERT_GE(lowestFree, 0);
  close(lowestFree);
  rlimit none = saved;
  none.rlim_cur = static_cast<rlim_t>(lowestFree);
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &none), 0);
  // The descriptors come back once the failure is on the screen.
  console.beforeRead = [&] {
    if (console.output().find("OCCURED WHILE OPENING FILE.") != std::string::npos)
      setrlimit(RLIMIT_NOFILE, &saved);
  };
  EXPECT_THROW(askCreateFileName(ctx), terminal::InputClosed) << "still asking after the failure";
  ASSERT_EQ(setrlimit(RLIMIT_NOFILE, &saved), 0);
  const auto screen = this->screen();
  EXPECT_TRUE(screen.contains(" ERROR   24 OCCURED WHILE OPENING FILE.")) << screen.dump();
  EXPECT_EQ(screen.rowTrimmed(25), "ENTER THE NAME OF THE DATA FILE TO BE CREATED:");
  EXPECT_FALSE(ctx.channels.dataOutput.isOpen());
}

TEST_F(FileNameDialogTest, ABlankNameTakesTheCommandLineWordsThenAsksForMore) {
  writeFile("first.dat", "ONE\n");
  writeFile("third.dat", "THREE\n");
  useCommandLine({"first.dat,second.dat", "third.dat"});
  DataFileContext ctx = context();
  files::FileChannel& input = ctx.channels.analysisInput;

  console.enter();
  askAnalysisFileName(ctx);
  EXPECT_EQ(firstLine(input), "ONE");

  console.text("C").enter().enter();
  askAnalysisFileName(ctx);
  EXPECT_EQ(firstLine(input), "THREE");
  EXPECT_TRUE(screen().contains(" ERROR NUMBER    2 OCCURED IN OPENING THE FILE.")) << "second.dat";

  console.text("C").enter().enter().text("first.dat").enter();
  console.takeOutput();
  askAnalysisFileName(ctx);
  EXPECT_EQ(firstLine(input), "ONE");
  testsupport::ScreenModel screen;
  screen.feed(console.takeOutput());
  EXPECT_EQ(screen.rowTrimmed(22), "ENTER THE INPUT DATA FILE NAME :") << screen.dump();
  EXPECT_EQ(screen.rowTrimmed(23), "Enter a file name for ANALYSISINPUT:");
  EXPECT_EQ(screen.rowTrimmed(24), "File name missing or blank - Please enter name");
  EXPECT_EQ(screen.rowTrimmed(25), "Enter a file name for ANALYSISINPUT: first.dat");
}

TEST_F(FileNameDialogTest, ABlankNameCountsAsAnExistingFileInTheCreateDialog) {
  useCommandLine({"made.dat"});
  console.enter().text("2");
  DataFileContext ctx = context();
  askCreateFileName(ctx);
  EXPECT_TRUE(screen().contains("               ALREADY EXISTS! SELECT ONE OF THE FOLLOWING:"));
  EXPECT_TRUE(ctx.channels.dataOutput.isOpen());
  EXPECT_EQ(ctx.channels.dataOutput.fileName(), "made.dat");
  EXPECT_TRUE(std::filesystem::exists("made.dat"));
}

}  // namespace
}  // namespace lamso5::interactive
