// Runs the real lamso5 program in a pseudo-terminal for end-to-end tests:
// keys go in through the pty, everything the program writes is fed to a
// ScreenModel, and the pty's terminal modes can be read before and after.
//
//   PtyRunner run(lamso5Program(), {}, LAMSO5_EXAMPLES_FOLDER);
//   ASSERT_TRUE(run.waitForText("Selection:", 5000)) << run.screen().dump();
//   run.send("5");
//   EXPECT_EQ(run.waitForExit(5000), 0);
#pragma once

#include <sys/types.h>
#include <termios.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "support/screen_model.h"

namespace lamso5::testsupport {

class PtyRunner {
 public:
  // Starts program with args in workingDirectory on a new pty (80x25
  // unless rows and columns are given) whose modes are the usual cooked
  // ones (echo, canonical input, signals). stdinFile, when given, becomes
  // the program's standard input instead of the pty (output still goes to
  // the pty).
  PtyRunner(const std::string& program, const std::vector<std::string>& args,
            const std::string& workingDirectory, const std::string& stdinFile = "",
            int rows = ScreenModel::Rows, int columns = ScreenModel::Columns);
  ~PtyRunner();  // kills the program if it still runs
  PtyRunner(const PtyRunner&) = delete;
  PtyRunner& operator=(const PtyRunner&) = delete;

  bool started() const { return pid_ > 0; }
  void send(std::string_view bytes);
  // Reads output for up to timeoutMs (less if the program ends), feeding it
  // to the screen.
  void pump(int timeoutMs);
  // Pumps until text is on the screen; false after timeoutMs.
  bool waitForText(std::string_view text, int timeoutMs);
  // Pumps until the program has ended; its exit status, 128 + signal number
  // when a signal killed it, or nothing after timeoutMs.
  std::optional<int> waitForExit(int timeoutMs);
  // Closes the master side: the program sees a hang-up / end of input.
  // The pty's modes cannot be read after this.
  void hangUp();
  // Sends a signal to the program.
  void signal(int signalNumber);
  // Gives the pty a new window size; the program is sent SIGWINCH.
  void resize(int rows, int columns);

  ScreenModel& screen() { return screen_; }
  const std::string& output() const { return output_; }
  // The modes of the pty as set up before the program started, and now.
  const termios& initialModes() const { return initial_; }
  termios currentModes() const;

 private:
  int master_ = -1;
  int slave_ = -1;  // kept open so the modes stay readable after the exit
  pid_t pid_ = -1;
  std::optional<int> status_;
  termios initial_{};
  ScreenModel screen_;
  std::string output_;
};

// Whether two mode sets agree on the flags and control characters that
// raw mode changes.
bool sameModes(const termios& a, const termios& b);

// One way of interrupting the running program and the status it must end
// with (128 + the signal number).
struct WayOut {
  const char* name;
  void (*leave)(PtyRunner&);
  int status;
};
// Ctrl-C typed at the terminal, SIGTERM and SIGHUP.
const std::vector<WayOut>& interruptions();

}  // namespace lamso5::testsupport
