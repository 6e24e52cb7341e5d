// Single keys answered at a question (Y/N, U/C, 1/2, a results menu
// choice): shown where the cursor waits, and taken back when they are not
// an answer, so that a stray key never disturbs the question.
#pragma once

#include "terminal/terminal.h"

namespace lamso5::terminal {

// Reads one key and shows it at the cursor. Keys that would move the cursor
// instead of showing a character (Enter, Backspace, the bell, line feed, an
// extended key) show nothing, so erasing them cannot wipe out the question.
KeyEvent readPromptKey(Terminal& terminal);
// Takes back what readPromptKey showed for the key: backspace, blank,
// backspace over its character, and nothing when it showed none.
void erasePromptKey(Terminal& terminal, const KeyEvent& key);

}  // namespace lamso5::terminal
