// The run title entry of the create and modify menus.
#include "forms/run_title_form.h"

#include "forms/field_readers.h"
#include "forms/form_screen.h"
#include "terminal/prompt_key.h"

namespace lamso5::forms {

namespace {

// Y or N, or 0 for any other key; an extended key is no letter and rings.
char readYesNo(terminal::Terminal& t) {
  const terminal::KeyEvent key = t.readKeyEcho();
  if (key.extended) t.writeChar(terminal::key::Bell);
  return terminal::matchAnswerKey(key, "YN", terminal::ExtendedKeys::AnswerNothing);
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
    char answer = 0;
    do {
      t.moveCursor(10, 10);
      t.eraseToEndOfLine();
      putText(t, "Modify the above RUN TITLE again (Y/N)? ");
      answer = readYesNo(t);
    } while (!answer);
    if (answer == 'N') return;
  }
}

}  // namespace lamso5::forms
