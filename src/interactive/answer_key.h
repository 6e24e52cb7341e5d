// Single-key answers of the data file questions (U/C, Y/N, 1/2).
#pragma once

#include <string_view>

#include "terminal/terminal.h"

namespace lamso5::interactive {

// Reads keys with echo until one whose code is among answers, in either
// letter case; every other key is erased with backspace, blank, backspace
// (a key that shows no character, such as Enter or an arrow, leaves the
// question untouched).
// Only the code is compared, not whether the key was an extended one.
// With bold the key is read under attribute 1. Returns the answer as given
// in answers.
char readAnswerKey(terminal::Terminal& terminal, std::string_view answers, bool bold = false);

}  // namespace lamso5::interactive
