// Keys answered at a question, echoed and taken back without moving the
// cursor off the answer cell, and matched against the question's answers.
#include "terminal/prompt_key.h"

namespace lamso5::terminal {
namespace {

bool showsCharacter(const KeyEvent& key) {
  if (key.extended) return false;
  return key.code != key::Bell && key.code != key::Backspace && key.code != key::Enter && key.code != 10;
}

int upperCase(int code) { return code >= 'a' && code <= 'z' ? code - 'a' + 'A' : code; }

}  // namespace

KeyEvent readPromptKey(Terminal& terminal) {
  const KeyEvent key = terminal.readKeyNoEcho();
  if (showsCharacter(key)) terminal.writeChar(key.code);
  return key;
}

void erasePromptKey(Terminal& terminal, const KeyEvent& key) {
  if (showsCharacter(key)) terminal.write("\b \b");
}

char matchAnswerKey(const KeyEvent& key, std::string_view answers, ExtendedKeys extended) {
  if (key.extended && extended == ExtendedKeys::AnswerNothing) return 0;
  if (key.code <= 0) return 0;
  const int upper = upperCase(key.code);
  for (char answer : answers)
    if (upperCase(static_cast<unsigned char>(answer)) == upper) return answer;
  return 0;
}

}  // namespace lamso5::terminal
