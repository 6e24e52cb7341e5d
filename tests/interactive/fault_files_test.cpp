// Files that fail under the program: an input file removed while it is
// open, and data files whose names are valid but cannot be created.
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
    textio::FileChannel& (*channel)(DataFileChannels&);
  };
  const Flow flows[] = {
      {"analysis", [](DataFileContext& c) { return readDataSetForAnalysis(c); },
       [](DataFileChannels& c) -> textio::FileChannel& { return c.analysisInput; }},
      {"modify",
       [](DataFileContext& c) {
         const ProblemDataSet before = c.dataSet;
         readDataSetForModify(c);
         return !(c.dataSet == before);
       },
       [](DataFileChannels& c) -> textio::FileChannel& { return c.modifyInput; }},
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
