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
  // An untimed read passes over gaps: a user who paused still types on.
  while (timeoutMs < 0 && !script_.empty() && script_.front() == GapMarker) script_.pop_front();
  if (script_.empty()) {
    if (timeoutMs >= 0) return -1;
    throw terminal::InputClosed();
  }
  int b = script_.front();
  script_.pop_front();
  return b;  // GapMarker is -1: a timed read that timed out
}

}  // namespace lamso5::testsupport
