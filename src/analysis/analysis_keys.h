// Single keys read at the analysis prompts: echoed where the cursor waits,
// and erased again when they are not an answer.
#pragma once

#include "terminal/terminal.h"

namespace lamso5::analysis {

// Reads one key and shows it at the cursor. Keys that would move the cursor
// instead of showing a character (Enter, Backspace, the bell, an extended
// key) show nothing, so erasing them cannot wipe out the prompt.
terminal::KeyEvent readPromptKey(terminal::Terminal& terminal);
// Takes back what readPromptKey showed for the key: backspace, blank,
// backspace over its character, and nothing when it showed none.
void erasePromptKey(terminal::Terminal& terminal, const terminal::KeyEvent& key);
// Whether the key is the ordinary key of this character, in either case.
bool isLetterKey(const terminal::KeyEvent& key, char upper);

}  // namespace lamso5::analysis
