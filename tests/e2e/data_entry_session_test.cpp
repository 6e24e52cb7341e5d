// The real program in a pseudo-terminal: a data set typed into the forms,
// written to a new data file, then analysed from memory; the data file is
// checked line by line and the results screens against closed forms.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/program_paths.h"
#include "support/pty_runner.h"
#include "support/temp_dir.h"

namespace lamso5::testsupport {
namespace {

constexpr int WaitMs = 10000;
constexpr const char* F2 = "\x1bOQ";

// An empty folder of its own as the program's current directory.
class DataEntrySession : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(access(lamso5Program().c_str(), X_OK), 0) << lamso5Program() << " is not there to run";
  }

  // The records of a file, each of which must end with CR LF.
  std::vector<std::string> fileLines(const std::string& name) const {
    EXPECT_TRUE(std::filesystem::is_regular_file(folder_ / name)) << name << " was not written";
    return wholeCrlfLines(readFile(folder_ / name), "the file ends with a whole record");
  }

  TempDir scratch_{"lamso5-entry"};
  const std::filesystem::path folder_ = scratch_.path();
};

// Sends keys once the screen shows what the program is waiting at.
void answer(PtyRunner& run, std::string_view awaited, std::string_view keys) {
  ASSERT_TRUE(run.waitForText(awaited, WaitMs)) << "waiting for " << awaited << "\n" << run.screen().dump();
  run.send(keys);
}

// Value k (from 0) of a screen table row: the carriage control takes the
// first column of the row, so X fills columns 1-6, Y 7-13 and each value
// ten columns after one blank from column 14 on.
double tableValue(const ScreenModel& screen, int row, int k) {
  const std::string field = screen.text(row, 15 + 11 * k, 10);
  try {
    return std::stod(field);
  } catch (const std::exception&) {
    ADD_FAILURE() << "no number at row " << row << " value " << k << ": '" << field << "'\n" << screen.dump();
    return NAN;
  }
}

// The first screen row below the column heading that starts with heading.
int rowAfter(const ScreenModel& screen, std::string_view heading) {
  const auto [row, column] = screen.find(heading);
  EXPECT_EQ(column, 4) << heading << "\n" << screen.dump();
  return row + 1;
}

// Closed forms of a uniform circular load q of radius a on a half-space
// (E, nu), on its axis at depth z.
struct AxisLoad {
  double q, a, e, nu;
  double root(double z) const { return std::sqrt(a * a + z * z); }
  double szz(double z) const { return -q * (1 - std::pow(z / root(z), 3)); }
  double sxx(double z) const {
    return -q / 2 * ((1 + 2 * nu) - 2 * (1 + nu) * z / root(z) + std::pow(z / root(z), 3));
  }
  double uz(double z) const { return q * a * (1 + nu) / e * (a / root(z) + (1 - 2 * nu) / a * (root(z) - z)); }
};

TEST_F(DataEntrySession, FormsToDataFileThenAnalysisOfTheDataSetInMemory) {
  PtyRunner run(lamso5Program(), {}, folder_.string());
  ASSERT_TRUE(run.started());

  answer(run, "Selection:", "2");
  answer(run, "Create a New Data File Menu", "1");
  answer(run, "Enter/Modify the following RUN TITLE:", "E2E TWO LAYERS\r");
  answer(run, "Modify the above RUN TITLE again (Y/N)? ", "n");

  // Two layers of the same material, the lower one semi-infinite: together
  // a half-space, with the deeper depth in layer 2. The number of layers is
  // a one-digit field that ends on its digit.
  answer(run, "Create a New Data File Menu", "2");
  answer(run, "CR: To Next Data Field; F2: Skip To End of Screen", "2" "8\r.4\r30000\r" "\r.4\r30000\r");
  answer(run, "F1: Modify This Screen; F2: Return To Screen 1.2", F2);

  // Total load and pressure; the radius is left 0 for the analysis to derive.
  answer(run, "Create a New Data File Menu", "3");
  answer(run, "LOAD DATA", "9000\r80\r\r" "1\r" "\r\r");
  answer(run, "F1: Modify This Screen; F2: Return To Screen 1.2 ", F2);

  // Two positions, on the axis and 12 inches off it; the depths typed
  // deepest first.
  answer(run, "Create a New Data File Menu", "4");
  answer(run, "EVALUATION LOCATION DATA", "2\r2\r" "\r\r" "12\r\r" "10\r\r");
  answer(run, "F1: Modify This Screen; F2: Return To Screen 1.2 ", F2);

  answer(run, "Create a New Data File Menu", "5");
  answer(run, "ENTER THE NAME OF THE DATA FILE TO BE CREATED:", "e2e.dat\r");
  answer(run, "IS THIS THE LAST DATA SET FOR THE FILE (Y/N)? ", "y");
  ASSERT_TRUE(run.waitForText("Create a New Data File Menu", WaitMs)) << run.screen().dump();
  const std::vector<std::string> expectedFile = {
      "E2E TWO LAYERS      ",
      "  2  1  2  2  ",
      "       8.000        .400   30000.000",
      "        .000        .400   30000.000",
      "    9000.000      80.000        .000",
      "        .000        .000",
      "        .000        .000",
      "      12.000        .000",
      "      10.000",
      "        .000",
  };
  EXPECT_EQ(fileLines("e2e.dat"), expectedFile);

  run.send("6");
  answer(run, "MAIN MENU", "4");
  // Create work has started: the data set in memory is analysed at once.
  answer(run, "Do you wish the Results Saved on a File (Y/N) ==> ", "n");
  EXPECT_EQ(run.output().find("ENTER THE INPUT DATA FILE NAME"), std::string::npos);

  // radius = sqrt(9000 / (pi 80)) = 5.984
  const AxisLoad load{80.0, std::sqrt(9000.0 / (M_PI * 80.0)), 30000.0, 0.4};
  struct Depth {
    const char* menuLine;
    double z;
  };
  const Depth depths[] = {{"LAYER =  1      Z =     .00", 0.0}, {"LAYER =  2      Z =   10.00", 10.0}};
  for (const Depth& depth : depths) {
    SCOPED_TRACE(depth.menuLine);
    ASSERT_TRUE(run.waitForText(depth.menuLine, WaitMs)) << run.screen().dump();
    answer(run, "Selection ==> ", "1");
    ASSERT_TRUE(run.waitForText("PSS1", WaitMs)) << run.screen().dump();
    const int onAxis = rowAfter(run.screen(), "XP     YP      SXX       SYY       SZZ        SXY");
    EXPECT_EQ(run.screen().text(onAxis, 1, 14), "    .00    .00");
    EXPECT_EQ(run.screen().text(onAxis + 1, 1, 14), "  12.00    .00");
    EXPECT_NEAR(tableValue(run.screen(), onAxis, 0), load.sxx(depth.z), 0.1);
    EXPECT_NEAR(tableValue(run.screen(), onAxis, 1), load.sxx(depth.z), 0.1);
    EXPECT_NEAR(tableValue(run.screen(), onAxis, 2), load.szz(depth.z), 0.1);
    for (int shear = 3; shear < 6; ++shear) EXPECT_NEAR(tableValue(run.screen(), onAxis, shear), 0.0, 0.01);

    answer(run, "Selection ==> ", "3");
    ASSERT_TRUE(run.waitForText("UX        UY        UZ", WaitMs)) << run.screen().dump();
    const int displaced = rowAfter(run.screen(), " XP     YP      UX        UY        UZ");
    EXPECT_NEAR(tableValue(run.screen(), displaced, 2), load.uz(depth.z), 0.0001);
    // Off the axis along X the displacement has no Y part.
    EXPECT_EQ(run.screen().text(displaced + 1, 26, 10), "  .000E+00");
    run.send("4");
  }

  // The analysis derived the radius in its own work area and sorted the
  // depths there: the data set in memory, written again, is unchanged.
  answer(run, "MAIN MENU", "2");
  answer(run, "Create a New Data File Menu", "5");
  answer(run, "ENTER THE NAME OF THE DATA FILE TO BE CREATED:", "again.dat\r");
  answer(run, "IS THIS THE LAST DATA SET FOR THE FILE (Y/N)? ", "y");
  answer(run, "Create a New Data File Menu", "6");
  answer(run, "MAIN MENU", "5");
  EXPECT_EQ(run.waitForExit(WaitMs), 0);
  EXPECT_EQ(fileLines("again.dat"), expectedFile);
}

}  // namespace
}  // namespace lamso5::testsupport
