// Prompt keys of the analysis dialogs and the results menu.
#include "interactive/analysis_keys.h"

namespace lamso5::interactive {

bool isLetterKey(const terminal::KeyEvent& key, char upper) {
  return !key.extended && (key.code == upper || key.code == upper - 'A' + 'a');
}

}  // namespace lamso5::interactive
