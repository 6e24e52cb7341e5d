// Prompt keys of the analysis dialogs and the results menu.
#include "analysis/analysis_keys.h"

namespace lamso5::analysis {
namespace {

// Echoing and erasing both go through this one test, so they stay in step: the erase blanks one
// column exactly when the echo wrote one.
bool showsCharacter(const terminal::KeyEvent& key) {
  if (!key.normal) return false;
  return key.code != 7 && key.code != terminal::key::Backspace && key.code != terminal::key::Enter &&
         key.code != 10;
}

}  // namespace

terminal::KeyEvent readPromptKey(terminal::Terminal& terminal) {
  const terminal::KeyEvent key = terminal.readKeyNoEcho();
  if (showsCharacter(key)) terminal.writeChar(key.code);
  return key;
}

void erasePromptKey(terminal::Terminal& terminal, const terminal::KeyEvent& key) {
  if (showsCharacter(key)) terminal.write("\b \b");
}

// The argument must be a capital: for 'Y' the second comparison is with 89 - 65 + 97 = 121, which
// is 'y'.
bool isLetterKey(const terminal::KeyEvent& key, char upper) {
  return key.normal && (key.code == upper || key.code == upper - 'A' + 'a');
}

}  // namespace lamso5::analysis
