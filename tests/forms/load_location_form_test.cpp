// The load form and the evaluation location form driven by key scripts:
// what F2 skips, erases and zeroes, the count checks and the depth checks.
#include <gtest/gtest.h>

#include <string>

#include "form_rig.h"
#include "forms/load_form.h"
#include "forms/location_form.h"

namespace lamso5::forms {
namespace {

// Scripts keystrokes into editLoadData and editLocationData, then compares both the stored records
// and the drawn screen with what those keys should leave behind. Each test builds its own FormRig,
// seeds data or base before the form runs, and reads the results afterwards. Scripts that stop
// while a field or the end prompt still waits go through runUntilKeysEnd, which exposes the cursor
// and messages in mid-form. Scripts that finish with F2 at the end prompt go through runToEnd,
// which also fails if a key is left over. The parameterized suites therefore depend on exact key
// counts: one CR too many or too few moves the remaining keys to other fields.
const std::string Blank10(10, ' ');

// Every coordinate and depth gets a distinct non-zero value.
void fillStale(ProblemDataSet& d) {
  // Non-zero leftovers make zeroing visible: index 2 gets loadX 103 and depthZ 503, so a later 0
  // can only have been written by the form. The counts are not set here, so tests that need one
  // set it themselves.
  for (int i = 0; i < 10; ++i) {
    const auto v = static_cast<float>(i + 1);
    d.loadX[i] = 100 + v;
    d.loadY[i] = 200 + v;
    d.pointX[i] = 300 + v;
    d.pointY[i] = 400 + v;
    d.depthZ[i] = 500 + v;
  }
}

TEST(LoadForm, StoresTheQuantitiesAsTyped) {
  FormRig rig;
  fillStale(rig.data);
  // All three quantities positive: the form takes them; 1 and 0 make 10.
  rig.keys("9000" + CR + "80" + CR + "6" + CR + "10").runUntilKeysEnd(editLoadData);
  EXPECT_EQ(rig.data.totalLoad, 9000.0f);
  EXPECT_EQ(rig.data.contactPressure, 80.0f);
  EXPECT_EQ(rig.data.loadRadius, 6.0f);
  EXPECT_EQ(rig.data.loadCount, 10);
  const auto screen = rig.screen();
  // No CR follows the 10 because two characters fill the count field, and the form moves on to the
  // first location by itself.
  EXPECT_EQ(screen.text(12, 13, 2), " 1");  // the first location is being read
  EXPECT_EQ(screen.cursorRow(), 12);
  EXPECT_EQ(screen.cursorColumn(), 45);
}

// Backspaces beyond what was typed ring and stay in the field: the label
// left of it ("Load Radius:") is not the field's to erase.
TEST(LoadForm, BackspacesStopAtTheFieldsFirstColumn) {
  FormRig rig;
  const std::string backspaces(6, '\b');
  // The two CRs keep the load and the pressure. The first backspace removes the 5, the other five
  // ring, and the 6 lands in the first column again.
  rig.keys(CR + CR + "5" + backspaces + "6" + CR).runUntilKeysEnd(editLoadData);
  EXPECT_EQ(rig.data.loadRadius, 6.0f);
  const auto screen = rig.screen();
  EXPECT_EQ(screen.text(6, 52, 12), "Load Radius:");
  // An entry stays left-aligned as typed; the right-aligned form with two decimals appears when
  // the screen is redrawn.
  EXPECT_EQ(screen.text(6, 65, 10), "6         ");
  EXPECT_EQ(screen.bellCount(), 5);
}

struct LoadCountCase {
  const char* name;
  std::string typed;
};

class LoadCountRejection : public ::testing::TestWithParam<LoadCountCase> {};

TEST_P(LoadCountRejection, ErasesAndWaits) {
  FormRig rig;
  rig.data.loadCount = 2;
  // Three CRs keep the quantities and lead to the count field, which starts at column 31.
  rig.keys(CR + CR + CR + GetParam().typed).runUntilKeysEnd(editLoadData);
  const auto screen = rig.screen();
  // The trimmed row ends at the label, so neither the rejected entry nor the stored 2 is left on
  // screen.
  EXPECT_EQ(screen.rowTrimmed(8), "    Number of load locations:");
  EXPECT_EQ(screen.cursorRow(), 8);
  EXPECT_EQ(screen.cursorColumn(), 31);
}

// Only the one-character entry needs a CR; 11 and -1 fill the field and are checked at once. The
// valid range is 1 to 10.
INSTANTIATE_TEST_SUITE_P(Counts, LoadCountRejection,
                         ::testing::Values(LoadCountCase{"Zero", "0" + CR},
                                           LoadCountCase{"Eleven", "11"},
                                           LoadCountCase{"Negative", "-1"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct LoadSkipCase {
  const char* name;
  std::string keys;
  int loadCount;
  bool unusedZeroed;
};

class LoadFormF2 : public ::testing::TestWithParam<LoadSkipCase> {};

TEST_P(LoadFormF2, SkipsToTheEnd) {
  const LoadSkipCase& c = GetParam();
  FormRig rig;
  fillStale(rig.data);
  rig.data.loadCount = 3;
  // The keys of a case end with the F2 that skips; the F2 added here answers the end prompt.
  rig.keys(c.keys + F2).runToEnd(editLoadData);
  EXPECT_EQ(rig.data.loadCount, c.loadCount);
  // Starts at the expected count, so with a count of 1 it checks indexes 1 to 9. Entries below the
  // count are not examined.
  for (int i = c.loadCount; i < MaxLoads; ++i) {
    EXPECT_EQ(rig.data.loadX[i] == 0.0f && rig.data.loadY[i] == 0.0f, c.unusedZeroed) << i;
  }
  const auto screen = rig.screen();
  // Location 3 was drawn; it is erased only when the table is closed.
  EXPECT_EQ(screen.text(14, 7, 74) == std::string(74, ' '), c.unusedZeroed);
}

// F2 up to and including the count field leaves the table alone; F2 in a coordinate comes after
// the count was accepted, so the unused entries are closed. In SecondY, CRs keep the first
// location, 5 goes into the second X, and F2 is pressed in the second Y.
INSTANTIATE_TEST_SUITE_P(
    Fields, LoadFormF2,
    ::testing::Values(LoadSkipCase{"TotalLoad", F2, 3, false},
                      LoadSkipCase{"Radius", CR + CR + F2, 3, false},
                      LoadSkipCase{"Count", CR + CR + CR + F2, 3, false},
                      LoadSkipCase{"X", CR + CR + CR + "1" + CR + F2, 1, true},
                      LoadSkipCase{"SecondY", CR + CR + CR + "2" + CR + CR + CR + "5" + CR + F2, 2,
                                   true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LoadForm, F1RedrawsFromTheStoredValues) {
  FormRig rig;
  rig.data.loadCount = 1;
  // F2 leaves the contact pressure field for the end prompt, where F1 starts the form again. The
  // keys then run out in the first field of the second pass.
  rig.keys("12.5" + CR + F2 + F1).runUntilKeysEnd(editLoadData);
  const auto screen = rig.screen();
  EXPECT_EQ(screen.text(6, 11, 10), "     12.50");
  EXPECT_EQ(screen.text(8, 31, 2), " 1");
  EXPECT_EQ(screen.rowTrimmed(23), "CR: To Next Data Field; F2: Skip to End of Screen");
}

struct LocationSkipCase {
  const char* name;
  std::string keys;
  int pointCount;
  int depthCount;
  // Kept apart from depthsClosed because the two tables close independently: F2 on the number of
  // depths finds the positions already closed but the depths untouched.
  bool positionsClosed;  // rows and values beyond pointCount
  bool depthsClosed;
};

class LocationFormF2 : public ::testing::TestWithParam<LocationSkipCase> {};

TEST_P(LocationFormF2, ErasesAndZeroesWhatItSkips) {
  const LocationSkipCase& c = GetParam();
  FormRig rig;
  fillStale(rig.data);
  rig.data.pointCount = 3;
  rig.data.depthCount = 3;
  rig.keys(c.keys + F2).runToEnd(editLocationData);
  const ProblemDataSet& d = rig.data;
  EXPECT_EQ(d.pointCount, c.pointCount);
  EXPECT_EQ(d.depthCount, c.depthCount);
  for (int i = c.pointCount; i < MaxPoints; ++i)
    EXPECT_EQ(d.pointX[i] == 0.0f && d.pointY[i] == 0.0f, c.positionsClosed) << i;
  for (int i = c.depthCount; i < MaxDepths; ++i)
    EXPECT_EQ(d.depthZ[i] == 0.0f, c.depthsClosed) << i;

  // Rows start at 9, so a count of 1 or 2 leaves row 11 unused, while a count of 3 still fills it.
  const auto screen = rig.screen();
  // Row 11 held position 3 and depth 3; the box lines always stay.
  EXPECT_EQ(screen.text(11, 8, 29) == std::string(29, ' '), c.positionsClosed && c.pointCount < 3);
  EXPECT_EQ(screen.text(11, 48, 23) == std::string(23, ' '), c.depthsClosed && c.depthCount < 3);
  EXPECT_EQ(screen.text(11, 3, 1), "│");
  EXPECT_EQ(screen.text(11, 41, 1), "║");
  EXPECT_EQ(screen.text(11, 78, 1), "│");
}

// Key order is both counts, then X and Y of the positions, then the depths. In Depth, the two CRs
// after the counts keep X and Y, 4 becomes the first depth, and F2 is pressed in the second,
// leaving depthZ from index 2 on at zero.
INSTANTIATE_TEST_SUITE_P(
    Fields, LocationFormF2,
    ::testing::Values(
        LocationSkipCase{"NumberOfPositions", F2, 3, 3, false, false},
        LocationSkipCase{"NumberOfDepths", "1" + CR + F2, 1, 3, true, false},
        LocationSkipCase{"X", "1" + CR + "1" + CR + F2, 1, 1, true, true},
        LocationSkipCase{"Y", "2" + CR + "2" + CR + CR + F2, 2, 2, true, true},
        LocationSkipCase{"Depth", "1" + CR + "2" + CR + CR + CR + "4" + CR + F2, 1, 2, true, true}),
    [](const auto& info) { return std::string(info.param.name); });

struct DepthCase {
  const char* name;
  RigidBaseInfo base;
  std::string depth;
  const char* message;  // on row 24; empty when the depth is accepted
};

class DepthChecks : public ::testing::TestWithParam<DepthCase> {};

TEST_P(DepthChecks, RejectsOrAccepts) {
  const DepthCase& c = GetParam();
  FormRig rig;
  rig.base = c.base;
  // One position and one depth, with X and Y kept by CR, so the typed depth is the last field
  // before the end prompt.
  rig.keys("1" + CR + "1" + CR + CR + CR + c.depth + CR).runUntilKeysEnd(editLocationData);
  const auto screen = rig.screen();
  EXPECT_EQ(screen.rowTrimmed(24), c.message);
  // An empty expected message marks an accepted depth; the blanked field and the cursor back at
  // column 61 must agree with it.
  const bool rejected = *c.message != '\0';
  EXPECT_EQ(screen.text(9, 61, 10) == Blank10, rejected);
  // A rejected depth is read again; an accepted one ends at the end prompt.
  EXPECT_EQ(screen.cursorColumn() == 61, rejected);
}

// The base values are the bottom thickness and the depth of the rigid base. The limit is
// inclusive: with a base at 20, a depth of 20 passes and 25 does not. A bottom thickness of 0
// turns the limit off, so 900 passes despite the stored 20.
INSTANTIATE_TEST_SUITE_P(
    Depths, DepthChecks,
    ::testing::Values(
        DepthCase{"BelowTheRigidBase", {12.0f, 20.0f}, "25",
                  "Z value cannot exceed the depth to the Rigid base      20.00 Please Re-Enter"},
        DepthCase{"AtTheRigidBase", {12.0f, 20.0f}, "20", ""},
        DepthCase{"Negative", {12.0f, 20.0f}, "-1", "Depth Z value should be Positive, Please re-enter"},
        DepthCase{"SurfaceAccepted", {0.0f, 0.0f}, "0", ""},
        // A semi-infinite bottom: the old base depth is not a limit.
        DepthCase{"SemiInfinite", {0.0f, 20.0f}, "900", ""}),
    [](const auto& info) { return std::string(info.param.name); });

// The message of the rejected 25 must be gone after the second entry, and the form must still
// reach its end prompt, where F2 leaves it.
TEST(LocationForm, RejectedDepthThenAnAcceptedOne) {
  FormRig rig;
  rig.base = {12.0f, 20.0f};
  rig.keys("1" + CR + "1" + CR + CR + CR + "25" + CR + "20" + CR + F2)
      .runToEnd(editLocationData);
  EXPECT_EQ(rig.data.depthZ[0], 20.0f);
  EXPECT_EQ(rig.screen().rowTrimmed(24), "");
}

TEST(LocationForm, CountsOutOfRangeAreErased) {
  FormRig rig;
  rig.data.pointCount = 1;
  // Two rejections in a row: 0 is checked on CR, 11 as soon as its second digit fills the field.
  // The cursor returns to column 30 for another try.
  rig.keys("0" + CR + "11").runUntilKeysEnd(editLocationData);
  const auto screen = rig.screen();
  EXPECT_EQ(screen.rowTrimmed(5), "    Number of X-Y positions:");
  EXPECT_EQ(screen.cursorColumn(), 30);
}

}  // namespace
}  // namespace lamso5::forms
