// The scripted test console.
#include "support/scripted_console.h"

namespace lamso5::testsupport {

ScriptedConsole& ScriptedConsole::bytes(std::string_view raw) {
  for (char c : raw) script_.push_back(static_cast<unsigned char>(c));
  return *this;
}

ScriptedConsole& ScriptedConsole::key(terminal::KeyEvent k) {
  if (k.extended) script_.push_back(0);
  script_.push_back(k.code & 0xFF);
  return *this;
}

ScriptedConsole& ScriptedConsole::gap() {
  script_.push_back(GapMarker);
  return *this;
}

ScriptedConsole& ScriptedConsole::resize(terminal::ScreenSize size) {
  script_.push_back(ResizeMarker);
  resizes_.push_back(size);
  return *this;
}

ScreenModel ScriptedConsole::screen() const {
  ScreenModel model;
  model.feed(output_);
  return model;
}

std::string ScriptedConsole::takeOutput() {
  std::string recent = output_.substr(taken_);
  taken_ = output_.size();
  return recent;
}

bool ScriptedConsole::writeBytes(std::string_view bytes) {
  output_.append(bytes);
  return !failWrites_;
}

int ScriptedConsole::readByte(int timeoutMs) {
  flush();
  if (beforeRead) beforeRead();
  // An untimed read passes over gaps (a user who paused still types on)
  // and takes the resizes.
  while (timeoutMs < 0 && !script_.empty() && script_.front() < 0) {
    if (script_.front() == ResizeMarker) {
      script_.pop_front();
      size_ = resizes_.front();
      resizes_.pop_front();
      notifyResize();
      flush();
      if (beforeRead) beforeRead();  // the program waits again, on a redrawn screen
      continue;
    }
    script_.pop_front();
  }
  if (script_.empty()) {
    if (timeoutMs >= 0) return -1;
    throw terminal::InputClosed();
  }
  if (script_.front() == ResizeMarker) return -1;  // a timed read: left for the next key wait
  int b = script_.front();
  script_.pop_front();
  return b;  // GapMarker is -1: a timed read that timed out
}

}  // namespace lamso5::testsupport
