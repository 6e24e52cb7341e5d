// The create and modify menus and the run title entry.
#include "forms/edit_menu.h"

#include "forms/data_forms.h"
#include "forms/field_readers.h"
#include "forms/form_screen.h"

namespace lamso5::forms {

namespace {

// Shows the create or modify menu, reads a digit and runs the matching form or data file step
// until the return entry is chosen. The edit mode is looked at once on entry, and the table built
// from it turns digit n into action n - 1, so the actions must stand in the order the image
// numbers them. What the steps change lives in the shared context, and the menu is drawn afresh
// before each choice.
constexpr int PromptColumn = 42;

enum class MenuAction { RunTitle, Layers, Loads, Locations, ReadDataSet, WriteDataSet, Return };

struct EditMenu {
  const terminal::ScreenImage& image;
  int promptRow;
  int entryCount;
  MenuAction actions[7];
};

// The same digit can differ between modes: 5 writes the data set when creating but reads one when
// modifying, where 6 writes. The create list leaves the seventh action unset, and an entryCount of
// 6 keeps it out of reach.
EditMenu menuFor(const FormContext& c) {
  using A = MenuAction;
  if (c.state.editMode == EditMode::Create)
    return {c.images.createMenuImage, 18, 6,
            {A::RunTitle, A::Layers, A::Loads, A::Locations, A::WriteDataSet, A::Return}};
  return {c.images.modifyMenuImage, 20, 7,
          {A::RunTitle, A::Layers, A::Loads, A::Locations, A::ReadDataSet, A::WriteDataSet,
           A::Return}};
}

// The digit typed at the prompt, 1 to entryCount; anything else is erased
// by the line erase of the next prompt.
int readSelection(terminal::Terminal& t, const EditMenu& menu) {
  for (;;) {
    t.moveCursor(menu.promptRow, PromptColumn);
    t.eraseToEndOfLine();
    t.setAttribute(1);
    const terminal::KeyEvent key = t.readKeyEcho();
    t.setAttribute(0);
    // '3' gives 3, while 'A' gives 65 - 48 = 17 and is refused.
    const int selection = key.code - '0';
    if (selection >= 1 && selection <= menu.entryCount) return selection;
  }
}

void run(FormContext& c, MenuAction action) {
  datafile::DataFileContext files{c.terminal, c.channels, c.dataSet};
  switch (action) {
    case MenuAction::RunTitle: editRunTitle(c); break;
    case MenuAction::Layers: editLayerData(c); break;
    case MenuAction::Loads: editLoadData(c); break;
    case MenuAction::Locations: editLocationData(c); break;
    case MenuAction::ReadDataSet: datafile::readDataSetForModify(files); break;
    case MenuAction::WriteDataSet: datafile::writeDataSet(files); break;
    case MenuAction::Return: break;
  }
}

// Needs a capital letter: 'Y' also matches 89 - 65 + 97 = 121, which is 'y'.
bool isKey(const terminal::KeyEvent& key, char upper) {
  return key.code == upper || key.code == upper - 'A' + 'a';
}

}  // namespace

void runEditMenu(FormContext& c) {
  const EditMenu menu = menuFor(c);
  for (;;) {
    drawScreen(c.terminal, menu.image);
    const MenuAction action = menu.actions[readSelection(c.terminal, menu) - 1];
    if (action == MenuAction::Return) return;
    run(c, action);
  }
}

void editRunTitle(FormContext& c) {
  terminal::Terminal& t = c.terminal;
  FixedText<20>& title = c.dataSet.runTitle;
  t.clearScreen();
  openScreenRecord(t);
  t.moveCursor(5, 10);
  t.setAttribute(4);
  t.setAttribute(34);
  putText(t, "Enter/Modify the following RUN TITLE:");
  t.setAttribute(0);
  t.setAttribute(33);
  t.setAttribute(1);
  putTextAt(t, 7, 10, title.view());
  for (;;) {
    t.moveCursor(7, 10);
    // How the entry ended is not looked at; the question below follows either way.
    int exitCode = ExitCompleted;
    TXTIN(t, title.chars, exitCode);
    terminal::KeyEvent key;
    // Only the question repeats on a wrong key; Y goes back to the title field.
    do {
      t.moveCursor(10, 10);
      t.eraseToEndOfLine();
      putText(t, "Modify the above RUN TITLE again (Y/N)? ");
      key = t.readKeyEcho();
    } while (!isKey(key, 'Y') && !isKey(key, 'N'));
    if (isKey(key, 'N')) return;
  }
}

}  // namespace lamso5::forms
