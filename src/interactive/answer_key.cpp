// Single-key answers of the data file questions.
#include "interactive/answer_key.h"

#include <cctype>

#include "terminal/prompt_key.h"

namespace lamso5::interactive {

namespace {

// The entry of answers that code stands for, or 0.
char matchAnswer(std::string_view answers, int code) {
  if (code <= 0 || code > 255) return 0;
  const int upper = std::toupper(code);
  for (char answer : answers)
    if (std::toupper(static_cast<unsigned char>(answer)) == upper) return answer;
  return 0;
}

}  // namespace

char readAnswerKey(terminal::Terminal& terminal, std::string_view answers, bool bold) {
  for (;;) {
    if (bold) terminal.setAttribute(1);
    const terminal::KeyEvent key = terminal::readPromptKey(terminal);
    if (bold) terminal.setAttribute(0);
    if (char answer = matchAnswer(answers, key.code)) return answer;
    terminal::erasePromptKey(terminal, key);
  }
}

}  // namespace lamso5::interactive
