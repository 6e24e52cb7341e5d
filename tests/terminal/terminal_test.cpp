// The terminal operations: exact escape sequences, echo, line reads.
#include "terminal/terminal.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

#include "support/scripted_console.h"
#include "support/screen_model.h"

namespace lamso5::terminal {
namespace {

using testsupport::ScreenModel;
using testsupport::ScriptedConsole;

// Runs Terminal on a ScriptedConsole, whose input is queued before the read that needs it. Output
// is compared byte for byte where the sequence matters, and through a ScreenModel where the
// visible result does. The cases go from single operations over key and line reads to records. The
// last group deals with the window size: waiting for a key is the moment when a small window is
// warned about and when a resize leads to a redraw.
struct SequenceCase {
  const char* name;
  std::function<void(Terminal&)> operation;
  std::string bytes;
};

// Numbers are padded to two digits, so row 5 is sent as "05". Codes 7 and 8 go out as control
// bytes, but 27 is sent as the arrow glyph U+2190, so a written escape code cannot start a
// sequence.
const SequenceCase sequenceCases[] = {
    {"move 20 42", [](Terminal& t) { t.moveCursor(20, 42); }, "\x1b[20;42H"},
    {"move 1 1", [](Terminal& t) { t.moveCursor(1, 1); }, "\x1b[01;01H"},
    {"move 5 1", [](Terminal& t) { t.moveCursor(5, 1); }, "\x1b[05;01H"},
    {"move 25 80", [](Terminal& t) { t.moveCursor(25, 80); }, "\x1b[25;80H"},
    {"attribute 0", [](Terminal& t) { t.setAttribute(0); }, "\x1b[00m"},
    {"attribute 1", [](Terminal& t) { t.setAttribute(1); }, "\x1b[01m"},
    {"attribute 34", [](Terminal& t) { t.setAttribute(34); }, "\x1b[34m"},
    {"erase to end of line", [](Terminal& t) { t.eraseToEndOfLine(); }, "\x1b[K"},
    {"save cursor", [](Terminal& t) { t.saveCursor(); }, "\x1b[s"},
    {"restore cursor", [](Terminal& t) { t.restoreCursor(); }, "\x1b[u"},
    {"clear screen homes the cursor", [](Terminal& t) { t.clearScreen(); }, "\x1b[2J\x1b[01;01H"},
    {"write char ascii", [](Terminal& t) { t.writeChar('A'); }, "A"},
    {"write char backspace", [](Terminal& t) { t.writeChar(8); }, "\b"},
    {"write char bell", [](Terminal& t) { t.writeChar(7); }, "\a"},
    {"write char code page 437", [](Terminal& t) { t.writeChar(0xC4); }, "\xE2\x94\x80"},
    {"write char escape shown as glyph", [](Terminal& t) { t.writeChar(27); }, "\xE2\x86\x90"},
};

TEST(TerminalSequences, EachOperationWritesExactlyItsBytes) {
  for (const auto& c : sequenceCases) {
    // A new console for each row, so the output holds nothing from the operation before.
    ScriptedConsole console;
    Terminal terminal(console);
    c.operation(terminal);
    EXPECT_EQ(console.output(), c.bytes) << c.name;
  }
}

TEST(TerminalKeys, EchoShowsOrdinaryKeysAndTwoBlanksForExtendedKeys) {
  ScriptedConsole console;
  console.text("7").f2().text("\x82");
  Terminal terminal(console);
  EXPECT_EQ(terminal.readKeyEcho(), characterKey('7'));
  EXPECT_EQ(terminal.readKeyEcho(), extendedKey(60));
  EXPECT_EQ(terminal.readKeyEcho(), characterKey(0x82));
  // The two blanks in the middle stand for F2. Code 0x82 is e acute in code page 437 and leaves as
  // its two UTF-8 bytes.
  EXPECT_EQ(console.output(), "7  \xC3\xA9");
}

TEST(TerminalKeys, EchoThenBackspaceBlankBackspaceLeavesNoTrace) {
  ScriptedConsole console;
  console.text("x");
  Terminal terminal(console);
  terminal.moveCursor(20, 42);
  terminal.readKeyEcho();
  // The echoed x leaves the cursor at column 43. The first backspace returns to 42, the blank
  // overwrites the x and moves to 43, and the last backspace ends at 42 again.
  for (int c : {8, 32, 8}) terminal.writeChar(c);
  ScreenModel screen;
  screen.feed(console.output());
  EXPECT_EQ(screen.text(20, 42, 2), "  ");
  EXPECT_EQ(screen.cursorColumn(), 42);
}

TEST(TerminalKeys, NoEchoWritesNothing) {
  ScriptedConsole console;
  console.text("a").f1();
  Terminal terminal(console);
  EXPECT_EQ(terminal.readKeyNoEcho(), characterKey('a'));
  EXPECT_EQ(terminal.readKeyNoEcho(), extendedKey(59));
  EXPECT_EQ(console.output(), "");
}

// The returned line and the echo are expected separately, because an edit has to reach both: in
// "ABX\bC" the X must vanish from the result and from the screen.
struct LineCase {
  const char* name;
  std::string typed;
  int maxLength;
  std::string line;
  std::string shown;
};

// In "A\0HB\r" the NUL and H form one extended key, code 72, and both bytes are ignored; the
// length 5 keeps the NUL in the string. With a limit of 4, E, F and G are neither returned nor
// echoed, yet they are consumed up to Enter.
const LineCase lineCases[] = {
    {"plain", "B:DATA.DAT\r", 14, "B:DATA.DAT", "B:DATA.DAT"},
    {"backspace edits", "ABX\bC\r", 14, "ABC", "ABC"},
    {"backspace on empty line", "\b\bA\r", 14, "A", "A"},
    {"cut at max length", "ABCDEFG\r", 4, "ABCD", "ABCD"},
    {"extended keys ignored", std::string("A\0HB\r", 5), 14, "AB", "AB"},
    {"empty line", "\r", 14, "", ""},
    {"LF ends the line", "PRN\n", 14, "PRN", "PRN"},
};

TEST(TerminalLines, ReadLineEchoesEditsAndLimits) {
  for (const auto& c : lineCases) {
    ScriptedConsole console;
    // The Z is a marker: one byte left afterwards means the read took Enter and nothing beyond it.
    console.text(c.typed).text("Z");
    Terminal terminal(console);
    terminal.moveCursor(23, 10);
    EXPECT_EQ(terminal.readLine(c.maxLength), c.line) << c.name;
    ScreenModel screen;
    screen.feed(console.output());
    // Comparing 20 cells also catches leftovers to the right, such as a deleted X or characters
    // past the limit.
    EXPECT_EQ(screen.text(23, 10, 20), c.shown + std::string(20 - c.shown.size(), ' ')) << c.name;
    EXPECT_EQ(console.remainingInput(), 1u) << c.name << ": Enter ends the read";
  }
}

// Enter ends the prompt's open record and returns to column 1, so an empty
// record gives one blank line under the typed line.
TEST(TerminalLines, ATypedLineEndsThePromptsRecord) {
  ScriptedConsole console;
  console.text("DATA-1").enter();
  Terminal terminal(console);
  terminal.moveCursor(21, 1);
  // The record first moves down from row 21 to row 22. Its leading blank is used up as carriage
  // control, so the row starts with "NAME:". The true leaves the record open, and the typed name
  // follows on the same row.
  terminal.records().write(" NAME: ", true);
  EXPECT_EQ(terminal.readLine(14), "DATA-1");
  EXPECT_FALSE(terminal.records().recordOpen());
  ScreenModel screen;
  screen.feed(console.takeOutput());
  EXPECT_EQ(screen.cursorRow(), 22);
  EXPECT_EQ(screen.cursorColumn(), 1) << "Enter echoes a carriage return only";
  // The empty record takes row 23 and the next one row 24.
  terminal.records().emptyRecord();
  terminal.records().write(" NEXT");
  screen.feed(console.takeOutput());
  EXPECT_EQ(screen.rowTrimmed(22), "NAME: DATA-1") << screen.dump();
  EXPECT_EQ(screen.rowTrimmed(23), "");
  EXPECT_EQ(screen.rowTrimmed(24), "NEXT");
}

TEST(TerminalRecords, ConsoleRecordsUseDeviceCarriage) {
  ScriptedConsole console;
  Terminal terminal(console);
  EXPECT_EQ(terminal.records().kind(), text::Carriage::Device);
}

}  // namespace
}  // namespace lamso5::terminal

namespace lamso5::terminal {
namespace {

// The text gives columns before rows, while ScreenSize takes rows first, so ScreenSize{20, 70}
// reads "70 x 20". At 68 characters it still fits a row of 70 columns.
const std::string SizeWarning20x70 = " THE WINDOW IS 70 x 20: LAMSO5 NEEDS 80 x 25, SO ITS SCREENS ARE CUT";

// A small screen: a title at row 5, an attribute in force, the cursor left
// at row 10, column 20.
void drawSample(Terminal& t) {
  t.clearScreen();
  t.moveCursor(5, 10);
  t.write("TITLE");
  // The bell is here for the resize test, where a redraw must not ring it again.
  t.writeChar(7);
  // Set after the title, so it is in force when the wait begins and has to be in force again after
  // a warning or redraw.
  t.setAttribute(1);
  t.moveCursor(10, 20);
}

// An empty size stands for a console that reports none; no warning is expected then.
struct SizeCase {
  std::optional<ScreenSize> size;
  bool warned;
};

TEST(TerminalSize, AWindowBelow80x25IsNamedOnTheTopRowWhenAKeyIsAwaited) {
  // One short dimension is enough: 24 rows with 80 columns and 25 rows with 79 are both warned.
  // Exactly 25 by 80 is not.
  const SizeCase cases[] = {{std::nullopt, false}, {ScreenSize{25, 80}, false}, {ScreenSize{40, 132}, false},
                            {ScreenSize{24, 80}, true}, {ScreenSize{25, 79}, true}, {ScreenSize{20, 70}, true}};
  for (const SizeCase& c : cases) {
    ScriptedConsole console;
    console.setScreenSize(c.size);
    Terminal terminal(console);
    drawSample(terminal);
    console.text("x");
    // This read draws the warning, so the cursor and attribute checked below show that it put them
    // back.
    terminal.readKeyNoEcho();
    const ScreenModel s = console.screen();
    const std::string label = c.size ? std::to_string(c.size->rows) + "x" + std::to_string(c.size->columns) : "none";
    // rfind from position 0 is a prefix test; its result is compared with the expected flag, so a
    // needless warning fails too.
    EXPECT_EQ(s.rowTrimmed(1).rfind(" THE WINDOW IS ", 0) == 0, c.warned) << label << "\n" << s.dump();
    EXPECT_EQ(s.text(5, 10, 5), "TITLE") << label;
    EXPECT_EQ(s.cursorRow(), 10) << label;
    EXPECT_EQ(s.cursorColumn(), 20) << label;
    EXPECT_EQ(s.currentAttribute(), 0x0F) << label;  // bold, as set before the wait
  }
}

TEST(TerminalSize, TheWarningNamesTheSizeAndComesOncePerScreen) {
  ScriptedConsole console;
  console.setScreenSize(ScreenSize{20, 70});
  Terminal terminal(console);
  drawSample(terminal);
  console.text("ab");
  terminal.readKeyNoEcho();
  EXPECT_EQ(console.screen().rowTrimmed(1), SizeWarning20x70);
  // Drops the first warning, so that the output of the second read stands alone; the b is still
  // queued for it.
  console.takeOutput();
  terminal.readKeyNoEcho();
  EXPECT_EQ(console.takeOutput(), "") << "shown again on the same screen";
  console.text("c");
  // Clearing starts a new screen, which makes the warning due again.
  terminal.clearScreen();
  terminal.readKeyNoEcho();
  EXPECT_EQ(console.screen().rowTrimmed(1), SizeWarning20x70) << "a new screen is warned again";
}

// After a resize the screen is drawn again from what was written since it
// was cleared: the same text, cursor and attribute, without the bell.
TEST(TerminalSize, AResizeRedrawsTheScreenAndWarnsWhileTooSmall) {
  ScriptedConsole console;
  console.setScreenSize(FullScreen);
  Terminal terminal(console);
  drawSample(terminal);
  // Both resizes are queued ahead of the key, so the single read below meets them before it can
  // return.
  console.resize(ScreenSize{20, 70}).resize(FullScreen).text("x");
  // Removes the original drawing, leaving just what is written during the wait.
  console.takeOutput();
  terminal.readKeyNoEcho();
  // Split the output at the two redraws: each starts with the attributes
  // of the cleared screen (none here) and the clear.
  const std::string out = console.takeOutput();
  const std::string clear = "\x1b[00m\x1b[2J";
  const std::size_t first = out.find(clear);
  // Starting one byte further on avoids finding the first redraw again. If there was none, npos +
  // 1 wraps to 0, the search fails again and the assertions below stop the test.
  const std::size_t second = out.find(clear, first + 1);
  ASSERT_NE(first, std::string::npos);
  ASSERT_NE(second, std::string::npos);
  const std::string toSmall = out.substr(first, second - first);
  const std::string backToFull = out.substr(second);
  // Each redraw is fed to an empty model, so it must build the whole screen without relying on
  // what was shown before.
  for (const std::string& redraw : {toSmall, backToFull}) {
    ScreenModel s;
    s.feed(redraw);
    EXPECT_EQ(s.text(5, 10, 5), "TITLE") << s.dump();
    EXPECT_EQ(s.cursorRow(), 10);
    EXPECT_EQ(s.cursorColumn(), 20);
    EXPECT_EQ(s.currentAttribute(), 0x0F);
    EXPECT_EQ(s.bellCount(), 0);
  }
  ScreenModel small;
  small.feed(toSmall);
  EXPECT_EQ(small.rowTrimmed(1), SizeWarning20x70);
  ScreenModel full;
  full.feed(backToFull);
  // Back at full size the top row must be blank again, with no remnant of the warning.
  EXPECT_EQ(full.rowTrimmed(1), "");
}

}  // namespace
}  // namespace lamso5::terminal
