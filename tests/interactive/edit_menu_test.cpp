// The create and modify menus, driven by key scripts: ignored keys, a whole
// data set entered through every form and written to a file, a data set read
// back for modification.
#include "interactive/edit_menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "forms/form_rig.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace lamso5::interactive {
namespace {

using forms::CR;
using forms::F1;
using forms::F2;

// A form rig with the program's data file channels, for the menu entries that
// read and write data files.
struct MenuRig : forms::FormRig {
  DataFileChannels channels{files::DeviceContext{&console}, {}};
};

// The edit menu on the rig's records and channels, as a form the rig runs.
auto editMenu(MenuRig& rig) {
  return [&rig](forms::FormContext& context) { runEditMenu(context, rig.channels); };
}

int clearCount(const std::string& output) {
  int n = 0;
  for (std::size_t at = output.find("\x1b[2J"); at != std::string::npos;
       at = output.find("\x1b[2J", at + 1))
    ++n;
  return n;
}

// Runs the test inside a fresh directory, as the dialogs take file names
// relative to the current directory.
class InScratchDirectory : public ::testing::Test {
 protected:
  static std::vector<std::string> fileLines(const std::string& name) {
    return testsupport::splitCrlf(testsupport::readFile(name)).lines;
  }

 private:
  testsupport::TempCurrentDir scratch_{"lamso5-forms"};
};

using CreateMenu = InScratchDirectory;

TEST_F(CreateMenu, TwoLayerDataSetThroughEveryFormWrittenToAFile) {
  MenuRig rig;
  rig.state.editMode = forms::EditMode::Create;
  rig.keys("1" + std::string("TWO LAYER TEST") + CR + "N");
  rig.keys("2" + std::string("2") + "6" + CR + ".35" + CR + "500000" + CR + "0" + CR + ".45" + CR +
           "10000" + CR + F2);
  rig.keys("3" + std::string("9000") + CR + "80" + CR + CR + "1" + CR + "0" + CR + "0" + CR + F2);
  rig.keys("4" + std::string("2") + CR + "2" + CR + "0" + CR + "0" + CR + "10" + CR + "0" + CR +
           "0" + CR + "6" + CR + F2);
  rig.keys("5" + std::string("TWOLAYER.DAT") + CR + "Y");
  rig.keys("6");
  rig.runToEnd(editMenu(rig));

  ProblemDataSet expected;
  expected.runTitle.assign("TWO LAYER TEST");
  expected.layerCount = 2;
  expected.thickness = {6, 0, 0, 0, 0};
  // Typed fractions are summed digit by digit, one float above 0.35f and 0.45f.
  expected.poissonRatio = {0x1.666668p-2f, 0x1.cccccep-2f, 0, 0, 0};
  expected.modulus = {500000, 10000, 0, 0, 0};
  expected.totalLoad = 9000;
  expected.contactPressure = 80;
  expected.loadCount = 1;
  expected.pointCount = 2;
  expected.pointX[1] = 10;
  expected.depthCount = 2;
  expected.depthZ[1] = 6;
  EXPECT_EQ(rig.data, expected);
  EXPECT_EQ(rig.base.bottomThickness, 0.0f);

  EXPECT_EQ(fileLines("TWOLAYER.DAT"),
            (std::vector<std::string>{"TWO LAYER TEST      ", "  2  1  2  2  ",
                                      "       6.000        .350  500000.000",
                                      "        .000        .450   10000.000",
                                      "    9000.000      80.000        .000",
                                      "        .000        .000", "        .000        .000",
                                      "      10.000        .000", "        .000", "       6.000"}));
  // The menu is drawn afresh after every entry: six menus and five screens.
  EXPECT_EQ(clearCount(rig.console.output()), 10);
  const auto screen = rig.screen();
  EXPECT_TRUE(screen.contains("Create a New Data File Menu"));
  EXPECT_FALSE(screen.contains("DATA SUCCESSFULLY WRITTEN"));
}

using ModifyMenu = InScratchDirectory;

TEST_F(ModifyMenu, ReadsADataSetAndShowsItInTheForms) {
  testsupport::writeFile("OLD.DAT",
                         "FROM A FILE\r\n  1  1  1  1NF\r\n      12.000        .400    3000.000\r\n"
                         "    5000.000        .000       5.000\r\n        .000        .000\r\n"
                         "       1.000       2.000\r\n       3.000\r\n");
  MenuRig rig;
  rig.state.editMode = forms::EditMode::Modify;
  rig.keys("5" + std::string("OLD.DAT") + CR + "2").runUntilKeysEnd(editMenu(rig));
  EXPECT_EQ(rig.data.runTitle.view(), "FROM A FILE         ");
  EXPECT_EQ(rig.data.baseInterface.view(), "NF");
  const auto screen = rig.screen();
  // The layer form of the modify path asks about deletion first.
  EXPECT_EQ(screen.text(10, 27, 10), "     12.00");
  EXPECT_EQ(screen.text(10, 47, 10), "       .40");
  EXPECT_EQ(screen.rowTrimmed(24), "Which one Layer will be deleted (If NONE, enter 0)?");
}

struct MenuKeysCase {
  const char* name;
  forms::EditMode mode;
  std::string ignored;
  std::string returnKey;
  int promptRow;
  const char* title;
};

class EditMenuKeys : public ::testing::TestWithParam<MenuKeysCase> {};

TEST_P(EditMenuKeys, IgnoresAllButItsDigits) {
  const MenuKeysCase& c = GetParam();
  MenuRig rig;
  rig.state.editMode = c.mode;
  rig.keys(c.ignored + c.returnKey).runToEnd(editMenu(rig));
  EXPECT_EQ(clearCount(rig.console.output()), 1);  // nothing was run
  const auto screen = rig.screen();
  EXPECT_TRUE(screen.contains(c.title));
  // Every ignored key was erased; the return key stays where it was typed.
  EXPECT_EQ(screen.text(c.promptRow, 42, 2), c.returnKey + " ");
  EXPECT_EQ(screen.attribute(c.promptRow, 42) & 0x08, 0x08);  // typed in high intensity
}

INSTANTIATE_TEST_SUITE_P(
    Menus, EditMenuKeys,
    ::testing::Values(MenuKeysCase{"Create", forms::EditMode::Create, "07a9" + F1 + "8", "6", 18,
                                   "Create a New Data File Menu"},
                      MenuKeysCase{"Modify", forms::EditMode::Modify, "890Z", "7", 20,
                                   "Modify an Existing Data File Menu"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lamso5::interactive
