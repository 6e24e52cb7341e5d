// Single keys read at the analysis prompts: echoed where the cursor waits,
// and erased again when they are not an answer.
#pragma once

#include "terminal/prompt_key.h"
#include "terminal/terminal.h"

namespace lamso5::interactive {

using terminal::erasePromptKey;
using terminal::readPromptKey;
// Whether the key is the ordinary key of this character, in either case.
bool isLetterKey(const terminal::KeyEvent& key, char upper);

}  // namespace lamso5::interactive
