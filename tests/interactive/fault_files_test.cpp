// Files that fail under the program: an input file removed while it is
// open, and data files whose names are valid but cannot be created.
#include <signal.h>
#include <sys/resource.h>

#include <filesystem>

#include "interactive/data_file_fixture.h"
#include "datafile/sample_data_sets.h"

namespace lamso5::interactive {
namespace {

class FaultFileTest : public DataFileTest {};

ProblemDataSet numbered(int n) {
  return datafile::dualTirePavement("SET " + std::to_string(n), 1000.0f * static_cast<float>(n));
}

// Both read flows keep reading a file that is deleted once they have it
// open: far more data sets than are read ahead, then the end of the file.
TEST_F(FaultFileTest, AnInputFileRemovedWhileOpenIsReadToItsEnd) {
  struct Flow {
    const char* name;
    std::function<bool(DataFileContext&)> read;  // true: a data set was read
    files::FileChannel& (*channel)(DataFileChannels&);
  };
  const Flow flows[] = {
      {"analysis", [](DataFileContext& c) { return readDataSetForAnalysis(c); },
       [](DataFileChannels& c) -> files::FileChannel& { return c.analysisInput; }},
      {"modify",
       [](DataFileContext& c) {
         const ProblemDataSet before = c.dataSet;
         readDataSetForModify(c);
         return !(c.dataSet == before);
       },
       [](DataFileChannels& c) -> files::FileChannel& { return c.modifyInput; }},
  };
  constexpr int Sets = 60;  // some 20 kB, beyond the channel's read-ahead
  for (const Flow& flow : flows) {
    SCOPED_TRACE(flow.name);
    std::string bytes;
    for (int n = 1; n <= Sets; ++n) bytes += crlfLines(datafile::dataSetLines(numbered(n)));
    writeFile("MANY.DAT", bytes);
    DataFileContext ctx = context();
    console.text("MANY.DAT").enter();
    ASSERT_TRUE(flow.read(ctx));
    ASSERT_TRUE(std::filesystem::remove("MANY.DAT"));
    for (int n = 2; n <= Sets; ++n) {
      console.text("U");
      ASSERT_TRUE(flow.read(ctx)) << "data set " << n;
      ASSERT_EQ(dataSet, numbered(n));
    }
    console.text("U");
    EXPECT_FALSE(flow.read(ctx));
    EXPECT_TRUE(screen().contains("END OF INPUT DATA FILE- NO DATA SET BE READ IN"));
    EXPECT_FALSE(flow.channel(channels()).isOpen());
    // Gone from the directory: asking for it again finds nothing.
    console.text("MANY.DAT").enter();
    EXPECT_THROW(flow.read(ctx), terminal::InputClosed);
    EXPECT_TRUE(screen().contains("MANY.DAT       CAN NOT BE FOUND, TRY AGAIN...")) << screen().dump();
  }
}

// Modify in place: each data set read from a file, changed and written back
// to the same file, replaced with "2" for the first and appended after it.
// The reader goes on in the old contents, so every data set comes through;
// stopping early leaves the file with the data sets written so far, and
// the reader can still read the rest.
TEST_F(FaultFileTest, ModifyingAFileInPlaceKeepsWhatIsStillToBeRead) {
  constexpr int Sets = 40;  // beyond the reader's read ahead
  for (int written : {Sets, 2}) {
    SCOPED_TRACE(std::to_string(written) + " written");
    std::string bytes;
    for (int n = 1; n <= Sets; ++n) bytes += crlfLines(datafile::dataSetLines(numbered(n)));
    writeFile("F.DAT", bytes);
    DataFileContext ctx = context();
    std::string expected;
    for (int n = 1; n <= written; ++n) {
      console.text(n == 1 ? "F.DAT\r" : "U");
      readDataSetForModify(ctx);
      ASSERT_EQ(dataSet, numbered(n));
      dataSet.runTitle.assign("EDITED " + std::to_string(n));
      dataSet.modulus[0] = 500.0f * static_cast<float>(n);
      expected += crlfLines(datafile::dataSetLines(dataSet));
      // Replace the file for the first, then keep it open; the last closes it.
      console.text(n == 1 ? "F.DAT\r2" : "N").text(n == written ? "Y" : "N");
      writeDataSet(ctx);
      ASSERT_TRUE(screen().contains("DATA SUCCESSFULLY WRITTEN.....")) << screen().dump();
      if (n == 1) {
        const auto shown = screen();
        EXPECT_EQ(shown.rowTrimmed(20), "F.DAT          IS BEING READ. ITS DATA SETS NOT YET READ CAN STILL BE READ,")
            << shown.dump();
        EXPECT_EQ(shown.rowTrimmed(21), "BUT THE NEW FILE WILL HOLD ONLY THE DATA SETS WRITTEN TO IT FROM NOW ON.");
      }
    }
    EXPECT_FALSE(channels().dataOutput.isOpen());
    EXPECT_EQ(readFile("F.DAT"), expected);
    for (int n = written + 1; n <= Sets; ++n) {
      console.text("U");
      readDataSetForModify(ctx);
      EXPECT_EQ(dataSet, numbered(n)) << "still read from the old contents";
    }
    console.text("U");
    readDataSetForModify(ctx);
    EXPECT_TRUE(screen().contains("END OF INPUT DATA FILE- NO DATA SET BE READ IN"));
    EXPECT_FALSE(channels().modifyInput.isOpen());
    EXPECT_EQ(readFile("F.DAT"), expected);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1)
        << "nothing is left beside the file";
    EXPECT_EQ(console.remainingInput(), 0u);
  }
}

// Nothing written, nothing lost: a data set the layout cannot hold is
// refused before the file dialog, and one whose writing fails leaves the
// file it was to replace as it was.
TEST_F(FaultFileTest, AnExistingFileIsNeverEmptiedWhenNothingWasWritten) {
  std::string bytes;
  for (int n = 1; n <= 3; ++n) bytes += crlfLines(datafile::dataSetLines(numbered(n)));
  writeFile("OLD.DAT", bytes);
  DataFileContext ctx = context();

  dataSet = numbered(4);
  dataSet.modulus[0] = 200000000.0f;
  EXPECT_NO_THROW(writeDataSet(ctx)) << "no key is read: nothing is asked";
  EXPECT_TRUE(screen().contains("DATA NOT WRITTEN: MODULUS OF LAYER 1 DOES NOT FIT THE FILE LAYOUT."))
      << screen().dump();
  EXPECT_FALSE(screen().contains("ENTER THE NAME OF THE DATA FILE TO BE CREATED")) << "no dialog";
  EXPECT_FALSE(channels().dataOutput.isOpen());
  EXPECT_EQ(readFile("OLD.DAT"), bytes);

  // The file size limit stops the data set within its first lines.
  dataSet = numbered(4);
  struct sigaction ignore {};
  struct sigaction saved {};
  ignore.sa_handler = SIG_IGN;
  ASSERT_EQ(sigaction(SIGXFSZ, &ignore, &saved), 0);
  rlimit limit{};
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limit), 0);
  const rlimit small{100, limit.rlim_max};
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
  console.text("OLD.DAT").enter().text("2");
  writeDataSet(ctx);
  ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
  ASSERT_EQ(sigaction(SIGXFSZ, &saved, nullptr), 0);
  EXPECT_TRUE(screen().contains("OCCURRED - DATA NOT WRITTEN: File too large")) << screen().dump();
  EXPECT_FALSE(channels().dataOutput.isOpen());
  EXPECT_EQ(readFile("OLD.DAT"), bytes);
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator("."), std::filesystem::directory_iterator()), 1);
}

// A valid DOS name that the system will not create: the create dialog
// shows the system's error number and asks again; nothing is left open.
TEST_F(FaultFileTest, ANameThatCannotBeCreatedIsReportedAndAskedAgain) {
  struct Case {
    const char* name;
    void (*prepare)();
    const char* message;
  };
  const Case cases[] = {
      {"link into a missing folder",
       [] { std::filesystem::create_symlink("missing/NEW.DAT", "NEW.DAT"); },
       " ERROR    2 OCCURED WHILE OPENING FILE."},
      {"folder of that name", [] { std::filesystem::create_directory("NEW.DAT"); },
       " ERROR   21 OCCURED WHILE OPENING FILE."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all("NEW.DAT");
    std::filesystem::remove_all("GOOD.DAT");
    c.prepare();
    DataFileContext ctx = context();
    dataSet = numbered(1);
    console.text("NEW.DAT").enter().text("GOOD.DAT").enter().text("Y");
    const std::size_t before = console.output().size();
    writeDataSet(ctx);
    const std::string shown = console.output().substr(before);
    EXPECT_NE(shown.find(c.message), std::string::npos) << shown;
    EXPECT_NE(shown.find("TRY AGAIN...", shown.find(c.message)), std::string::npos);
    EXPECT_EQ(console.remainingInput(), 0u);
    EXPECT_FALSE(channels().dataOutput.isOpen());
    EXPECT_EQ(readFile("GOOD.DAT"), crlfLines(datafile::dataSetLines(numbered(1))));
    EXPECT_FALSE(std::filesystem::exists("missing"));
  }
}

}  // namespace
}  // namespace lamso5::interactive
