// Single keys answered at a question (Y/N, U/C, 1/2, a menu choice): shown
// where the cursor waits, taken back when they are not an answer, so that a
// stray key never disturbs the question, and matched against the answers.
#pragma once

#include <string_view>

#include "terminal/terminal.h"

namespace lamso5::terminal {

// Reads one key and shows it at the cursor. Keys that would move the cursor
// instead of showing a character (Enter, Backspace, the bell, line feed, an
// extended key) show nothing, so erasing them cannot wipe out the question.
KeyEvent readPromptKey(Terminal& terminal);
// Takes back what readPromptKey showed for the key: backspace, blank,
// backspace over its character, and nothing when it showed none.
void erasePromptKey(Terminal& terminal, const KeyEvent& key);

// Whether an extended key may stand for an answer. Extended keys are not
// characters, so as a rule they answer nothing; the create and modify menus
// keep the PC program's reading of a scan code as a character code, by
// which a scan code of 49 to 55 selects an entry.
enum class ExtendedKeys { AnswerNothing, MatchByScanCode };

// The entry of `answers` that the key stands for, letters in either case;
// 0 when it stands for none.
char matchAnswerKey(const KeyEvent& key, std::string_view answers, ExtendedKeys extended);

}  // namespace lamso5::terminal
