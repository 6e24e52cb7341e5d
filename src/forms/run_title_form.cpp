// The run title entry of the create and modify menus.
#include "forms/run_title_form.h"

#include "forms/field_readers.h"
#include "forms/form_screen.h"

namespace lamso5::forms {

namespace {

bool isKey(const terminal::KeyEvent& key, char upper) {
  return key.code == upper || key.code == upper - 'A' + 'a';
}

}  // namespace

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
    readTextField(t, title.chars);  // CR, F1 and F2 first all keep the title
    terminal::KeyEvent key;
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
