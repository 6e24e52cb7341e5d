// Keys answered at a question, echoed and taken back without moving the
// cursor off the answer cell.
#include "terminal/prompt_key.h"

namespace lamso5::terminal {
namespace {

bool showsCharacter(const KeyEvent& key) {
  if (key.extended) return false;
  return key.code != 7 && key.code != key::Backspace && key.code != key::Enter && key.code != 10;
}

}  // namespace

KeyEvent readPromptKey(Terminal& terminal) {
  const KeyEvent key = terminal.readKeyNoEcho();
  if (showsCharacter(key)) terminal.writeChar(key.code);
  return key;
}

void erasePromptKey(Terminal& terminal, const KeyEvent& key) {
  if (showsCharacter(key)) terminal.write("\b \b");
}

}  // namespace lamso5::terminal
