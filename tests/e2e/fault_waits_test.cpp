// The real program interrupted at every kind of wait: the main menu, a form
// field, a file-name dialog and the results menu. Ctrl-C, SIGTERM, SIGHUP,
// a hang-up and piped keys running out must all end it with the terminal
// modes as they were before it started.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/program_paths.h"
#include "support/pty_runner.h"
#include "support/temp_dir.h"

namespace lamso5::testsupport {
namespace {

constexpr int WaitMs = 10000;

// Keys to send, and the text on the screen once they have been taken.
struct Step {
  const char* keys;
  const char* shown;
};

struct Wait {
  const char* name;
  std::vector<Step> steps;  // from start-up to the wait
};

const std::vector<Wait>& waits() {
  static const std::vector<Wait> all = {
      {"main menu", {{"", "Selection:"}}},
      {"form field",
       {{"", "Selection:"}, {"2", "Create a New Data File Menu"}, {"2", "Number of layers:"}}},
      {"file dialog", {{"", "Selection:"}, {"4", "ENTER THE INPUT DATA FILE NAME"}}},
      {"results menu",
       {{"", "Selection:"},
        {"4", "ENTER THE INPUT DATA FILE NAME"},
        {"halfspc.dat\r", "(Y/N) ==> "},
        {"n", "Selection ==> "}}},
  };
  return all;
}

class FaultAtWaits : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(access(lamso5Program().c_str(), X_OK), 0) << lamso5Program() << " is not there to run"; }

  // Sends the steps of the wait, each after the screen has shown the
  // previous one; false (with a failure) when a text never came.
  static bool reach(PtyRunner& run, const Wait& wait) {
    for (const Step& step : wait.steps) {
      run.send(step.keys);
      if (!run.waitForText(step.shown, WaitMs)) {
        ADD_FAILURE() << wait.name << ": never showed \"" << step.shown << "\"\n" << run.screen().dump();
        return false;
      }
    }
    run.pump(100);  // the program is now blocked in its key read
    return true;
  }
};

TEST_F(FaultAtWaits, SignalsRestoreTheTerminalModes) {
  for (const Wait& wait : waits()) {
    for (const WayOut& way : interruptions()) {
      SCOPED_TRACE(std::string(wait.name) + ", " + way.name);
      PtyRunner run(lamso5Program(), {}, LAMSO5_EXAMPLES_FOLDER);
      ASSERT_TRUE(run.started());
      if (!reach(run, wait)) continue;
      ASSERT_FALSE(sameModes(run.initialModes(), run.currentModes())) << "raw mode is on while waiting";
      way.leave(run);
      EXPECT_EQ(run.waitForExit(WaitMs), way.status);
      EXPECT_TRUE(sameModes(run.initialModes(), run.currentModes()));
    }
  }
}

TEST_F(FaultAtWaits, HangUpEndsTheProgram) {
  for (const Wait& wait : waits()) {
    SCOPED_TRACE(wait.name);
    PtyRunner run(lamso5Program(), {}, LAMSO5_EXAMPLES_FOLDER);
    if (!reach(run, wait)) continue;
    run.hangUp();
    EXPECT_TRUE(run.waitForExit(WaitMs).has_value()) << "ends instead of spinning or waiting";
  }
}

TEST_F(FaultAtWaits, PipedKeysRunningOutEndTheProgramCleanly) {
  const TempDir scratch("lamso5-fault-keys");
  const std::string keysFile = (scratch.path() / "keys").string();
  for (const Wait& wait : waits()) {
    SCOPED_TRACE(wait.name);
    std::string keys;
    for (const Step& step : wait.steps) keys += step.keys;
    writeFile(keysFile, keys);
    PtyRunner run(lamso5Program(), {}, LAMSO5_EXAMPLES_FOLDER, keysFile);
    EXPECT_EQ(run.waitForExit(WaitMs), 1) << run.screen().dump();
    EXPECT_TRUE(run.screen().contains(wait.steps.back().shown)) << run.screen().dump();
    EXPECT_TRUE(sameModes(run.initialModes(), run.currentModes()));
  }
}

}  // namespace
}  // namespace lamso5::testsupport
