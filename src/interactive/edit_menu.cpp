// The create and modify menus.
#include "interactive/edit_menu.h"

#include "forms/form_screen.h"
#include "forms/layer_form.h"
#include "forms/load_form.h"
#include "forms/location_form.h"
#include "forms/run_title_form.h"
#include "interactive/data_file_flows.h"
#include "terminal/prompt_key.h"

namespace lamso5::interactive {

using forms::FormContext;

namespace {

constexpr int PromptColumn = 42;

// The same digit can mean different things on the two menus: 5 is WriteDataSet on the create menu
// but ReadDataSet on the modify menu, so the code dispatches on these values and not on digits.
enum class MenuAction { RunTitle, Layers, Loads, Locations, ReadDataSet, WriteDataSet, Return };

struct EditMenu {
  // A reference, so the image has to outlive the menu.
  const terminal::ScreenImage& image;
  int promptRow;
  int entryCount;
  // In screen order, entry 1 first. The create menu fills six; the seventh is then
  // zero-initialized, which equals RunTitle, and only the entryCount limit in readSelection keeps
  // it from being chosen.
  MenuAction actions[7];
};

EditMenu menuFor(const FormContext& c) {
  using A = MenuAction;
  if (c.state.editMode == forms::EditMode::Create)
    return {c.images.createMenuImage, 18, 6,
            {A::RunTitle, A::Layers, A::Loads, A::Locations, A::WriteDataSet, A::Return}};
  return {c.images.modifyMenuImage, 20, 7,
          {A::RunTitle, A::Layers, A::Loads, A::Locations, A::ReadDataSet, A::WriteDataSet,
           A::Return}};
}

// The digit typed at the prompt, 1 to entryCount; anything else is erased
// by the line erase of the next prompt. An extended key counts by its scan
// code, as it always has here.
int readSelection(terminal::Terminal& t, const EditMenu& menu) {
  for (;;) {
    t.moveCursor(menu.promptRow, PromptColumn);
    t.eraseToEndOfLine();
    // Set just around the key read, so that it applies to the echoed digit and not to later
    // output.
    t.setAttribute(1);
    const terminal::KeyEvent key = t.readKeyEcho();
    t.setAttribute(0);
    // Cuts the accepted digits to the menu's entries: with entryCount 6 this is "123456", and a 7
    // is asked again.
    const std::string_view entries = std::string_view("1234567").substr(0, static_cast<std::size_t>(menu.entryCount));
    if (char digit = terminal::matchAnswerKey(key, entries, terminal::ExtendedKeys::MatchByScanCode)) return digit - '0';
  }
}

void run(FormContext& c, DataFileChannels& channels, MenuAction action) {
  DataFileContext files{c.terminal, channels, c.dataSet};
  switch (action) {
    case MenuAction::RunTitle: forms::editRunTitle(c); break;
    case MenuAction::Layers: forms::editLayerData(c); break;
    case MenuAction::Loads: forms::editLoadData(c); break;
    case MenuAction::Locations: forms::editLocationData(c); break;
    case MenuAction::ReadDataSet: readDataSetForModify(files); break;
    case MenuAction::WriteDataSet: writeDataSet(files); break;
    // runEditMenu returns before calling run for this entry.
    case MenuAction::Return: break;
  }
}

}  // namespace

void runEditMenu(FormContext& c, DataFileChannels& channels) {
  // Chosen once, so a change of editMode while the menu runs takes effect only at the next call.
  const EditMenu menu = menuFor(c);
  for (;;) {
    forms::drawScreen(c.terminal, menu.image);
    // Digits count from 1 and the array from 0: a 5 on the modify menu takes actions[4],
    // ReadDataSet.
    const MenuAction action = menu.actions[readSelection(c.terminal, menu) - 1];
    if (action == MenuAction::Return) return;
    run(c, channels, action);
  }
}

}  // namespace lamso5::interactive
