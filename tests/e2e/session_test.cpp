// The real program in a pseudo-terminal: a whole session through the main
// menu and the instructions, and the terminal modes on every way out.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

#include "support/file_bytes.h"
#include "support/program_paths.h"
#include "support/pty_runner.h"
#include "support/temp_dir.h"

namespace lamso5::testsupport {
namespace {

constexpr int WaitMs = 10000;

class ProgramInPty : public ::testing::Test {
 protected:
  // A fatal assertion in SetUp keeps the test body from running, so a missing or non-executable
  // program shows as its path and not as a wait that ran out.
  void SetUp() override { ASSERT_EQ(access(lamso5Program().c_str(), X_OK), 0) << lamso5Program() << " is not there to run"; }
};

TEST_F(ProgramInPty, MenuInstructionsAndExitLeaveTheTerminalAsItWas) {
  PtyRunner run(lamso5Program(), {}, LAMSO5_EXAMPLES_FOLDER);
  ASSERT_TRUE(run.started());
  ASSERT_TRUE(run.waitForText("Selection:", WaitMs)) << run.screen().dump();
  EXPECT_EQ(run.screen().text(12, 31, 9), "MAIN MENU");
  EXPECT_EQ(run.screen().attribute(12, 31), 0x09);
  // Taken while the menu waits for a key, so these are the modes the program works with; the
  // comparison with the modes from before the start comes only after it has ended.
  termios during = run.currentModes();
  EXPECT_EQ(during.c_lflag & (ECHO | ICANON), 0u) << "keys are read one at a time without echo";
  EXPECT_NE(during.c_lflag & ISIG, 0u) << "Ctrl-C still interrupts";

  run.send("1");
  ASSERT_TRUE(run.waitForText("PRESS <CR> TO CONTINUE....", WaitMs)) << run.screen().dump();
  EXPECT_TRUE(run.screen().contains("LAMSO5 - INSTRUCTIONS FOR USE")) << run.screen().dump();
  int pages = 1;
  // Each return asks for the next page, and 200 ms are given for it to be drawn. The bound of 50
  // ends the loop if the last page never comes; the wait below then fails with a dump.
  while (!run.screen().contains("END OF INSTRUCTIONS") && pages < 50) {
    run.send("\r");
    run.pump(200);
    ++pages;
  }
  ASSERT_TRUE(run.waitForText("END OF INSTRUCTIONS. PRESS <CR> TO RETURN TO MAIN MENU.", WaitMs))
      << run.screen().dump();
  EXPECT_GE(pages, 5) << "the instructions run over several pages";
  run.send("\r");
  ASSERT_TRUE(run.waitForText("MAIN MENU", WaitMs)) << run.screen().dump();

  run.send("5");
  EXPECT_EQ(run.waitForExit(WaitMs), 0);
  EXPECT_TRUE(run.screen().contains("Stop - Program terminated.")) << run.screen().dump();
  EXPECT_TRUE(sameModes(run.initialModes(), run.currentModes()));
}

TEST_F(ProgramInPty, InterruptsRestoreTheTerminalModes) {
  for (const WayOut& way : interruptions()) {
    // Each way out ends the program, so every row starts one of its own.
    PtyRunner run(lamso5Program(), {}, LAMSO5_EXAMPLES_FOLDER);
    ASSERT_TRUE(run.waitForText("Selection:", WaitMs)) << way.name << "\n" << run.screen().dump();
    // Without this check a program that never changed the modes would pass the comparison at the
    // end.
    ASSERT_FALSE(sameModes(run.initialModes(), run.currentModes())) << way.name << ": raw mode is on";
    way.leave(run);
    EXPECT_EQ(run.waitForExit(WaitMs), way.status) << way.name;
    EXPECT_TRUE(sameModes(run.initialModes(), run.currentModes())) << way.name;
  }
}

// A window below 80 x 25 is named at start-up; enlarging it draws the menu
// again without the warning.
TEST_F(ProgramInPty, AWindowTooSmallIsNamedAndTheMenuRedrawnOnceEnlarged) {
  // Rows come before columns in the arguments, 20 and 70, while the message names the width first.
  PtyRunner run(lamso5Program(), {}, LAMSO5_EXAMPLES_FOLDER, "", 20, 70);
  ASSERT_TRUE(run.waitForText("THE WINDOW IS 70 x 20: LAMSO5 NEEDS 80 x 25", WaitMs)) << run.screen().dump();
  EXPECT_TRUE(run.screen().contains("MAIN MENU"));
  run.pump(200);  // whatever the start-up still writes
  // Marks where the output for the small window ends, so that the old menu and its warning cannot
  // count as the redrawn one.
  const std::size_t before = run.output().size();
  run.resize(25, 80);
  testsupport::ScreenModel redrawn;
  for (int waited = 0; waited < WaitMs && !redrawn.contains("Selection:"); waited += 50) {
    run.pump(50);
    // The tail is fed from its start on each turn, so it needs an empty screen; a used one would
    // take the same bytes twice.
    redrawn = testsupport::ScreenModel();
    redrawn.feed(run.output().substr(before));
  }
  EXPECT_TRUE(redrawn.contains("MAIN MENU")) << redrawn.dump();
  EXPECT_FALSE(redrawn.contains("THE WINDOW IS")) << redrawn.dump();
  run.send("5");
  EXPECT_EQ(run.waitForExit(WaitMs), 0);
}

TEST_F(ProgramInPty, HangUpEndsTheProgram) {
  PtyRunner run(lamso5Program(), {}, LAMSO5_EXAMPLES_FOLDER);
  ASSERT_TRUE(run.waitForText("Selection:", WaitMs)) << run.screen().dump();
  run.hangUp();
  EXPECT_TRUE(run.waitForExit(WaitMs).has_value()) << "the program ends instead of spinning or waiting";
}

TEST_F(ProgramInPty, PipedKeysRunningOutEndTheProgramCleanly) {
  const TempDir scratch("lamso5-keys");
  const std::string keys = (scratch.path() / "keys").string();
  // The single key opens the instructions; the input then ends at the page prompt, which must give
  // exit status 1 with the modes restored.
  writeFile(keys, "1");
  PtyRunner run(lamso5Program(), {}, LAMSO5_EXAMPLES_FOLDER, keys);
  EXPECT_EQ(run.waitForExit(WaitMs), 1) << run.screen().dump();
  EXPECT_TRUE(run.screen().contains("PRESS <CR> TO CONTINUE....")) << run.screen().dump();
  EXPECT_TRUE(sameModes(run.initialModes(), run.currentModes()));
}

}  // namespace
}  // namespace lamso5::testsupport
