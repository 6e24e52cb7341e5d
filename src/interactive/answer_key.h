// Single-key answers of the dialogs' questions (U/C, Y/N, 1/2, the results
// menu's choice).
#pragma once

#include <string_view>

#include "terminal/terminal.h"

namespace lamso5::interactive {

// Reads keys, each shown where the cursor waits, until one among answers,
// letters in either case. Any other key is taken back with backspace,
// blank, backspace (a key that shows no character, such as Enter, leaves
// the question untouched); an extended key is not a character and only
// rings the bell. With bold the key is read under attribute 1. Returns the
// answer as given in answers.
char readAnswerKey(terminal::Terminal& terminal, std::string_view answers, bool bold = false);

}  // namespace lamso5::interactive
