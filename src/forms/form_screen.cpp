// Drawing helpers shared by the menus and forms.
#include "forms/form_screen.h"

#include "forms/field_readers.h"
#include "terminal/keys.h"
#include "text/number_format.h"

namespace lamso5::forms {

namespace {
// Puts screens, positioned texts and checked input fields on the terminal for the forms. A screen
// is drawn first and its console record opened, and later texts then go into that record wherever
// the cursor has been moved. The checked readers store straight into the caller's variable and
// test it afterwards, so a refused value stays there until another replaces it.
constexpr int AttributeBold = 1;
constexpr int AttributeYellow = 33;
constexpr int MessageRow = 24;
constexpr int HintRow = 23;
constexpr int RealFieldWidth = 10;
}  // namespace

void openScreenRecord(terminal::Terminal& t) {
  // Opened right after drawing, before any cursor positioning, so that the
  // record's line advance cannot move a positioned text.
  if (!t.records().recordOpen()) t.records().write(" ", true);
}

void drawScreen(terminal::Terminal& t, const terminal::ScreenImage& image) {
  t.clearScreen();
  t.showScreenImage(image);
  openScreenRecord(t);
}

// The attributes are set after the image, so they act on what the form writes later.
void drawFormScreen(terminal::Terminal& t, const terminal::ScreenImage& image) {
  drawScreen(t, image);
  t.setAttribute(AttributeYellow);
  t.setAttribute(AttributeBold);
}

void putText(terminal::Terminal& t, std::string_view text) { t.records().write(text, true); }

void putTextAt(terminal::Terminal& t, int row, int column, std::string_view text) {
  t.moveCursor(row, column);
  putText(t, text);
}

void showRealAt(terminal::Terminal& t, int row, int column, float value) {
  putTextAt(t, row, column, text::formatF(value, RealFieldWidth, 2));
}

void showIntAt(terminal::Terminal& t, int row, int column, int value, int width) {
  putTextAt(t, row, column, text::formatI(value, width));
}

// count must not be negative: the cast would turn it into a huge length and the string could not
// be built.
void putBlanksAt(terminal::Terminal& t, int row, int column, int count) {
  putTextAt(t, row, column, std::string(static_cast<std::size_t>(count), ' '));
}

void eraseRow(terminal::Terminal& t, int row) {
  t.moveCursor(row, 1);
  t.eraseToEndOfLine();
}

void showOnRow(terminal::Terminal& t, int row, std::string_view text) {
  eraseRow(t, row);
  putText(t, text);
}

// Keys other than F1 and F2 just draw the prompt again.
bool endPromptReturns(terminal::Terminal& t, std::string_view prompt) {
  for (;;) {
    showOnRow(t, HintRow, prompt);
    const terminal::KeyEvent key = t.readKeyNoEcho();
    if (key.isExtendedKey(terminal::key::F2)) return true;
    if (key.isExtendedKey(terminal::key::F1)) return false;
  }
}

FieldExit readRealAt(terminal::Terminal& t, int row, int column, float& value) {
  t.moveCursor(row, column);
  return readRealField(t, value, RealFieldWidth);
}

// Enter keeps the stored value, so after a refused -2 it brings the same complaint again. F2
// leaves before the check and can leave a refused value behind; F1 ends the reading only when the
// value passes.
FieldExit readCheckedReal(terminal::Terminal& t, int row, int column, float& value,
                    const std::function<std::string(float)>& complaint) {
  for (;;) {
    const FieldExit exit = readRealAt(t, row, column, value);
    // Erased before the check, so an old complaint is gone once the next entry is accepted.
    eraseRow(t, MessageRow);
    if (exit == FieldExit::F2) return exit;
    const std::string message = complaint(value);
    if (message.empty()) return exit;
    showOnRow(t, MessageRow, message);
    putBlanksAt(t, row, column, RealFieldWidth);
  }
}

// With low 0 and high 5, a typed 7 is stored, wiped from the screen and read again; F2 then
// returns with 7 still in count.
FieldExit readCountField(terminal::Terminal& t, int row, int column, std::int32_t& count, int width,
                   int low, int high) {
  t.moveCursor(row, column);
  for (;;) {
    const FieldExit exit = readIntegerField(t, count, width);
    if (exit == FieldExit::F2 || (count >= low && count <= high)) return exit;
    t.moveCursor(row, column);
    // Clears the whole row from the field on, so nothing to its right survives a refused count.
    t.eraseToEndOfLine();
  }
}

}  // namespace lamso5::forms
