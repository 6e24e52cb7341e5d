// The results menu of one depth and its three screen tables, as the user
// sees them on an 80x25 screen. On the console the first character of every
// record is its carriage control, so each line shows from its second
// character on.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "../reports/work_area_record.h"
#include "interactive/results_menu.h"
#include "support/program_fixture.h"
#include "support/stray_keys.h"

namespace lamso5::interactive {
namespace {

using testsupport::ProgramTest;
using testsupport::ScreenModel;
using testsupport::ScriptedConsole;

// -(100 g + 10 k + p) for group g, component k (both from 1) and position p
// (from 0): three digits, exact in the E10.3 form.
void fillDepth(classic::AnalysisWorkArea& work, int depthIndex, int points) {
  work.pointCount = points;
  for (int p = 0; p < points; ++p) {
    work.pointX[p] = 1.5f * static_cast<float>(p);
    work.pointY[p] = -2.25f * static_cast<float>(p);
  }
  classic::DepthResult& result = work.depthResults[depthIndex];
  result.depth = 3.5f;
  result.layerNumber = 2;
  for (int p = 0; p < points; ++p)
    for (int g = 0; g < classic::ResultGroupCount; ++g)
      for (int k = 0; k < classic::ResultComponentCount; ++k)
        result.values[p][g][k] = -static_cast<float>(100 * (g + 1) + 10 * (k + 1) + p);
}

class MenuTest : public ProgramTest {
 protected:
  MenuTest() { fillDepth(work, 2, 2); }
  ScreenModel run(ScriptedConsole& keys) {
    terminal::Terminal term(keys);
    showResultsMenu(term, testsupport::workAreaRecord(work), 2);
    ScreenModel s;
    s.feed(keys.output());
    return s;
  }
};

const std::string blanks14(14, ' ');

// The menu as it stands from row `top` (the empty line above its title).
void expectMenu(const ScreenModel& s, int top, const std::string& selection) {
  EXPECT_EQ(s.rowTrimmed(top), "");
  EXPECT_EQ(s.rowTrimmed(top + 1), blanks14 + "RESULTS MENU FOR LAMSO5") << s.dump();
  EXPECT_EQ(s.rowTrimmed(top + 2), blanks14 + std::string(27, '-'));
  EXPECT_EQ(s.rowTrimmed(top + 3), blanks14 + "LAYER =  2      Z =    3.50");
  EXPECT_EQ(s.rowTrimmed(top + 4), "");
  EXPECT_EQ(s.rowTrimmed(top + 5), "    1. -  Stresses  Normal & Shear & Principal");
  EXPECT_EQ(s.rowTrimmed(top + 6), "    2. -  Strains   Normal & Shear & Principal");
  EXPECT_EQ(s.rowTrimmed(top + 7), "    3. -  Displacements");
  EXPECT_EQ(s.rowTrimmed(top + 8), "    4. -  Return or Continue with Next Layer");
  EXPECT_EQ(s.rowTrimmed(top + 9), "");
  EXPECT_EQ(s.rowTrimmed(top + 10), "      Selection ==> " + selection);
}

TEST_F(MenuTest, MenuLayoutAndReturnOnFour) {
  ScriptedConsole keys;
  keys.text("4").text("next");
  const ScreenModel s = run(keys);
  EXPECT_EQ(keys.remainingInput(), 4u);
  EXPECT_EQ(s.rowTrimmed(1), "");
  expectMenu(s, 2, "4");
  EXPECT_EQ(s.attribute(12, 21), 0x0F);  // the answer is shown in high intensity
  EXPECT_EQ(s.attribute(12, 20), 0x07);
  EXPECT_EQ(s.currentAttribute(), 0x07);
}

TEST_F(MenuTest, StrayKeysLeaveThePromptUnchanged) {
  for (const testsupport::StrayKey& c : testsupport::strayKeys) {
    ScriptedConsole keys;
    c.press(keys);
    keys.text("4");
    const ScreenModel s = run(keys);
    EXPECT_EQ(keys.remainingInput(), 0u) << c.name;
    EXPECT_EQ(s.rowTrimmed(12), "      Selection ==> 4") << c.name << "\n" << s.dump();
    EXPECT_EQ(s.rowTrimmed(13), "") << c.name;
    EXPECT_EQ(s.cursorRow(), 12) << c.name;
    EXPECT_EQ(s.cursorColumn(), 22) << c.name;
    EXPECT_EQ(s.bellCount(), c.extendedKeys) << c.name;
  }
}

// The row of position 2 (X 1.50, Y -2.25) with the components of the groups
// given by their hundreds digit.
std::string secondRow(std::initializer_list<int> groups) {
  std::string row = "   1.50  -2.25";
  for (int g : groups)
    for (int k = 1; k <= 3; ++k) row += " -." + std::to_string(100 * g + 10 * k + 1) + "E+03 ";
  while (row.back() == ' ') row.pop_back();
  return row;
}

struct TableCase {
  const char* key;
  std::vector<std::pair<int, std::string>> rows;  // screen row, its text
  int menuTop;
};

const TableCase tableCases[] = {
    {"1",
     {{3, std::string(18, ' ') + "Normal Stresses                Shear Stresses"},
      {5, "   XP     YP      SXX       SYY       SZZ        SXY        SXZ         SYZ"},
      {6, "    .00    .00 -.110E+03  -.120E+03  -.130E+03  -.210E+03  -.220E+03  -.230E+03"},
      {7, secondRow({1, 2})},
      {9, "               Principal  -- Stresses             Shear Stresses"},
      {11, "   XP     YP      PS1       PS2       PS3        PSS1       PSS2        PSS3"},
      {13, secondRow({3, 4})}},
     14},
    {"2",
     {{3, std::string(18, ' ') + "Normal Strains                 Shear Strains"},
      {5, "   XP     YP      EXX       EYY       EZZ        EXY        EXZ         EYZ"},
      {7, secondRow({6, 7})},
      {9, "               Principal --  Strains              Shear Strains"},
      {11, "   XP     YP      PE 1      PE 2      PE 3       PSE1       PSE2        PSE3"},
      {13, secondRow({8, 9})}},
     14},
    {"3",
     {{3, "                     Displacements"},
      {5, "    XP     YP      UX        UY        UZ"},
      {7, secondRow({5})}},
     8},
};

TEST_F(MenuTest, EachChoiceShowsItsTableWithTheMenuBelow) {
  for (const TableCase& c : tableCases) {
    ScriptedConsole keys;
    keys.text(c.key).text("4");
    const ScreenModel s = run(keys);
    for (const auto& [row, text] : c.rows) EXPECT_EQ(s.rowTrimmed(row), text) << "choice " << c.key << " row " << row;
    expectMenu(s, c.menuTop, "4");
  }
}

TEST_F(MenuTest, ChoosingAgainShowsTheSameTable) {
  ScriptedConsole once;
  once.text("1").text("4");
  const ScreenModel first = run(once);
  ScriptedConsole again;
  again.text("1").text("3").text("1").text("4");
  const ScreenModel last = run(again);
  for (int row = 1; row <= ScreenModel::Rows; ++row) EXPECT_EQ(last.rowText(row), first.rowText(row)) << row;
}

// Coordinates that fill their seven columns are shown in full, one row
// each, as the results file has them.
TEST_F(MenuTest, WideCoordinatesAreShownInFull) {
  fillDepth(work, 2, 5);
  work.pointX = {1200.0f, -150.0f, 1500.0f, 5.0f, -99.99f};
  work.pointY = {0.0f, -999.5f, 0.0f, 0.0f, 0.0f};
  ScriptedConsole keys;
  keys.text("3").text("4");
  const ScreenModel s = run(keys);
  EXPECT_EQ(s.rowTrimmed(6), "1200.00    .00 -.510E+03  -.520E+03  -.530E+03");
  EXPECT_EQ(s.rowTrimmed(7), "-150.00-999.50 -.511E+03  -.521E+03  -.531E+03");
  EXPECT_EQ(s.rowTrimmed(8), "1500.00    .00 -.512E+03  -.522E+03  -.532E+03");
  EXPECT_EQ(s.rowTrimmed(9), "   5.00    .00 -.513E+03  -.523E+03  -.533E+03");
  EXPECT_EQ(s.rowTrimmed(10), " -99.99    .00 -.514E+03  -.524E+03  -.534E+03");
}

TEST_F(MenuTest, TenPositionsScrollTheTableTop) {
  fillDepth(work, 2, 10);
  ScriptedConsole keys;
  keys.text("1").text("4");
  const ScreenModel s = run(keys);
  // 28 table lines below the empty first row, then the 11 rows of the menu:
  // the screen keeps the last 14 rows of the table, from the second heading.
  expectMenu(s, 15, "4");
  EXPECT_EQ(s.rowTrimmed(14).substr(0, 14), "  13.50 -20.25");
  EXPECT_EQ(s.rowTrimmed(2), "               Principal  -- Stresses             Shear Stresses");
}

}  // namespace
}  // namespace lamso5::interactive
