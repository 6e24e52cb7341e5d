// The console interface: every byte the user sees and every key read goes
// through one of these. The real one drives a POSIX terminal (or a plain
// byte stream); tests use a scripted one.
#pragma once

#include <exception>
#include <functional>
#include <optional>
#include <utility>

#include "text/byte_sink.h"

namespace lamso5::terminal {

// Thrown by readByte at the end of input; the program unwinds to main and
// ends cleanly with the terminal restored.
struct InputClosed : std::exception {
  const char* what() const noexcept override { return "end of input"; }
};

// The display's size in character cells.
struct ScreenSize {
  int rows = 0;
  int columns = 0;
  bool operator==(const ScreenSize&) const = default;
};

// The size every screen of the program is drawn for.
inline constexpr ScreenSize FullScreen{25, 80};

class Console : public text::ByteSink {
 public:
  // Next input byte, 0 to 255. With timeoutMs >= 0, -1 when nothing arrived
  // in that time (used to tell a lone ESC from an escape sequence). Output
  // is flushed first. Throws InputClosed at the end of input.
  virtual int readByte(int timeoutMs = -1) = 0;
  virtual void flush() = 0;
  // A fixed wait without reading keys; one unit is a tenth of a second.
  virtual void pause(double units) = 0;
  // The display's size, when it is a terminal that tells it.
  virtual std::optional<ScreenSize> screenSize() const { return std::nullopt; }

  // Called from within an untimed readByte when the display was resized
  // while the program waited for a key; it may write to the console.
  void setResizeListener(std::function<void()> listener) { resizeListener_ = std::move(listener); }

 protected:
  void notifyResize() {
    if (resizeListener_) resizeListener_();
  }

 private:
  std::function<void()> resizeListener_;
};

}  // namespace lamso5::terminal
