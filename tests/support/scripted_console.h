// A console for tests: the keys are a script given in advance, the bytes
// written are captured, pauses are recorded and take no time.
//
//   ScriptedConsole console;
//   console.text("1").enter().f1().text("x");
//   Terminal terminal(console);   ... run the code under test ...
//   ScreenModel screen = console.screen();
//
// When the script runs out, an untimed readByte throws InputClosed (so the
// code under test unwinds instead of waiting) and a timed one returns -1.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "terminal/console.h"
#include "support/screen_model.h"
#include "terminal/keys.h"

namespace lamso5::testsupport {

class ScriptedConsole : public terminal::Console {
 public:
  // Script building; each returns *this for chaining.
  ScriptedConsole& bytes(std::string_view raw);  // exactly these bytes
  ScriptedConsole& text(std::string_view typed) { return bytes(typed); }
  ScriptedConsole& key(terminal::KeyEvent k);    // extended keys as 0, code
  ScriptedConsole& enter() { return bytes("\r"); }
  ScriptedConsole& backspace() { return bytes("\b"); }
  ScriptedConsole& f1() { return key(terminal::extendedKey(terminal::key::F1)); }
  ScriptedConsole& f2() { return key(terminal::extendedKey(terminal::key::F2)); }
  ScriptedConsole& up() { return key(terminal::extendedKey(terminal::key::Up)); }
  ScriptedConsole& down() { return key(terminal::extendedKey(terminal::key::Down)); }
  ScriptedConsole& left() { return key(terminal::extendedKey(terminal::key::Left)); }
  ScriptedConsole& right() { return key(terminal::extendedKey(terminal::key::Right)); }
  // The next timed read returns -1 as if the user had paused (tells a lone
  // ESC from the start of an escape sequence).
  ScriptedConsole& gap();
  // The window takes this size at this point of the script, as if the user
  // had resized it while the program waited for the next key.
  ScriptedConsole& resize(terminal::ScreenSize size);
  // The size reported from the start (none: not a terminal).
  void setScreenSize(std::optional<terminal::ScreenSize> size) { size_ = size; }
  std::optional<terminal::ScreenSize> screenSize() const override { return size_; }

  // What was written, in order (escape sequences included).
  const std::string& output() const { return output_; }
  // The screen after everything written so far.
  ScreenModel screen() const;
  // The output since the last call (or since the start).
  std::string takeOutput();
  // Every pause, in pause units, in call order.
  const std::vector<double>& pauses() const { return pauses_; }
  // Script bytes not read yet.
  std::size_t remainingInput() const { return script_.size(); }
  int flushCount() const { return flushCount_; }
  // Called before every read and after every resize, e.g. to look at the
  // screen while the code under test waits for a key.
  std::function<void()> beforeRead;
  // Makes every later writeBytes report failure (output is still captured).
  void failWrites(bool fail) { failWrites_ = fail; }

  bool writeBytes(std::string_view bytes) override;
  int readByte(int timeoutMs = -1) override;
  void flush() override { ++flushCount_; }
  void pause(double units) override { pauses_.push_back(units); }

 private:
  static constexpr int GapMarker = -1;
  static constexpr int ResizeMarker = -2;
  std::deque<int> script_;
  std::deque<terminal::ScreenSize> resizes_;
  std::optional<terminal::ScreenSize> size_;
  std::string output_;
  std::size_t taken_ = 0;
  std::vector<double> pauses_;
  int flushCount_ = 0;
  bool failWrites_ = false;
};

}  // namespace lamso5::testsupport
