// The single-key questions of the data file dialogs and flows: a key that
// is not an answer leaves the question as it was, whatever the key; an
// extended key is no letter and only rings.
#include "interactive/data_file_fixture.h"
#include "datafile/sample_data_sets.h"
#include "support/stray_keys.h"

namespace lamso5::interactive {
namespace {

using testsupport::ScriptedConsole;
using testsupport::StrayKey;
using testsupport::strayKeys;

class AnswerKeyTest : public DataFileTest {
 protected:
  // Each question starts on an empty screen, with closed channels and no
  // files.
  void startAfresh() {
    console.takeOutput();
    useCommandLine({});
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::current_path()))
      std::filesystem::remove(entry.path());
  }
  // The row that shows question, in full, on a screen drawn from the
  // output since the last look.
  std::string rowOf(std::string_view question) {
    testsupport::ScreenModel model;
    model.feed(console.takeOutput());
    const int row = model.find(question).first;
    bells = model.bellCount();
    return row == 0 ? "(not shown)\n" + model.dump() : model.rowTrimmed(row);
  }
  int bells = 0;  // rung on the screen of the last rowOf
};

TEST_F(AnswerKeyTest, AStrayKeyIsTakenBackWithoutTouchingTheQuestion) {
  for (const StrayKey& stray : strayKeys) {
    SCOPED_TRACE(stray.name);
    {
      SCOPED_TRACE("last data set");
      startAfresh();
      DataFileContext ctx = context();
      dataSet = datafile::dualTirePavement("ONE", 30000.0f);
      console.text("LAST.DAT").enter();
      stray.press(console);
      console.text("y");
      writeDataSet(ctx);
      EXPECT_EQ(rowOf("(Y/N)? "), "IS THIS THE LAST DATA SET FOR THE FILE (Y/N)? y");
      EXPECT_EQ(bells, stray.extendedKeys);
    }
    {
      SCOPED_TRACE("close the open output");
      startAfresh();
      DataFileContext ctx = context();
      console.text("KEEP.DAT").enter().text("n");
      writeDataSet(ctx);
      console.takeOutput();
      stray.press(console);
      console.text("n").text("y");
      writeDataSet(ctx);
      EXPECT_EQ(rowOf("CREATED (Y/N)? "), "SO THAT A NEW DATA FILE MAY BE CREATED (Y/N)? n");
      EXPECT_EQ(bells, stray.extendedKeys);
    }
    {
      SCOPED_TRACE("use or close the open input");
      startAfresh();
      DataFileContext ctx = context();
      writeFile("TWO.DAT", crlfLines(datafile::dataSetLines(datafile::dualTirePavement("A", 1.0f))) +
                               crlfLines(datafile::dataSetLines(datafile::dualTirePavement("B", 2.0f))));
      console.text("TWO.DAT").enter();
      readDataSetForModify(ctx);
      console.takeOutput();
      stray.press(console);
      console.text("U");
      readDataSetForModify(ctx);
      EXPECT_EQ(rowOf("(U/C)? "), "TWO.DAT        IS CURRENTLY OPENED! SHOULD IT BE USED OR CLOSED (U/C)? U");
      EXPECT_EQ(bells, stray.extendedKeys);
    }
    {
      SCOPED_TRACE("existing file");
      startAfresh();
      DataFileContext ctx = context();
      writeFile("OLD.DAT", "OLD\r\n");
      console.text("OLD.DAT").enter();
      stray.press(console);
      console.text("2").text("y");
      writeDataSet(ctx);
      EXPECT_EQ(rowOf("SELECTION: "), "           SELECTION: 2");
      EXPECT_EQ(bells, stray.extendedKeys);
    }
  }
}

}  // namespace
}  // namespace lamso5::interactive
