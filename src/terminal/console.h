// The console interface: every byte the user sees and every key read goes
// through one of these. The real one drives a POSIX terminal (or a plain
// byte stream); tests use a scripted one.
#pragma once

#include <exception>

#include "textio/byte_sink.h"

namespace lamso5::terminal {

// Thrown by readByte at the end of input; the program unwinds to main and
// ends cleanly with the terminal restored.
struct InputClosed : std::exception {
  const char* what() const noexcept override { return "end of input"; }
};

class Console : public textio::ByteSink {
 public:
  // Next input byte, 0 to 255. With timeoutMs >= 0, -1 when nothing arrived
  // in that time (used to tell a lone ESC from an escape sequence). Output
  // is flushed first. Throws InputClosed at the end of input.
  virtual int readByte(int timeoutMs = -1) = 0;
  virtual void flush() = 0;
  // A fixed wait without reading keys; one unit is a tenth of a second.
  virtual void pause(double units) = 0;
};

}  // namespace lamso5::terminal
