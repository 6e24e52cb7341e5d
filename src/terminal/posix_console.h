// The real console: standard input and output of the process. On a terminal
// it switches to raw key input (no echo, no line editing; Ctrl-C still
// interrupts) and restores the terminal's modes on every way out: normal
// end, end of input, Ctrl-C, SIGTERM, SIGHUP, a fatal error. A resize of
// the window (SIGWINCH) reaches the resize listener at the next key wait.
// When standard input is not a terminal it reads the plain byte stream
// (piped keys).
#pragma once

#include <string>

#include "terminal/console.h"
#include "files/descriptor_sink.h"

namespace lamso5::terminal {

struct PosixConsoleOptions {
  bool pausesEnabled = true;  // false: pause() returns at once
  int inputFd = 0;
  int outputFd = 1;
};

class PosixConsole : public Console {
 public:
  explicit PosixConsole(PosixConsoleOptions options = {});
  ~PosixConsole() override;  // flushes and restores the terminal
  PosixConsole(const PosixConsole&) = delete;
  PosixConsole& operator=(const PosixConsole&) = delete;

  bool writeBytes(std::string_view bytes) override;
  int readByte(int timeoutMs = -1) override;
  void flush() override;
  void pause(double units) override;
  // The window size the terminal reports (TIOCGWINSZ); nothing when the
  // output is no terminal or reports no size.
  std::optional<ScreenSize> screenSize() const override;

  bool rawMode() const { return raw_; }
  // Puts the terminal back as it was found (also done by the destructor).
  void restore();

 private:
  PosixConsoleOptions options_;
  files::DescriptorSink output_;
  bool raw_ = false;
};

}  // namespace lamso5::terminal
