// Single-key answers of the dialogs' questions.
#include "interactive/answer_key.h"

#include "terminal/prompt_key.h"

namespace lamso5::interactive {

// Reads a key, matches it against the answers and takes a mismatch back before reading again,
// until a match ends the loop.
char readAnswerKey(terminal::Terminal& terminal, std::string_view answers, bool bold) {
  for (;;) {
    if (bold) terminal.setAttribute(1);
    const terminal::KeyEvent key = terminal::readPromptKey(terminal);
    // Attribute 0 is restored before the match, so a rejected key is erased without bold.
    if (bold) terminal.setAttribute(0);
    if (char answer = terminal::matchAnswerKey(key, answers, terminal::ExtendedKeys::AnswerNothing)) return answer;
    if (key.extended) terminal.writeChar(terminal::key::Bell);
    terminal::erasePromptKey(terminal, key);
  }
}

}  // namespace lamso5::interactive
