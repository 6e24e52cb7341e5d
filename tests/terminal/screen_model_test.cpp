// The screen model the other tests rely on: it must behave like the
// terminal the program runs on, or screen assertions prove nothing.
#include "support/screen_model.h"

#include <gtest/gtest.h>

namespace lamso5::testsupport {
namespace {

// Feeds escape sequences and text to a ScreenModel and checks the cells, cursor, attributes and
// bell count that result. Rows and columns count from 1, and a model keeps its state from one feed
// to the next.
TEST(ScreenModelTest, CursorMovesSaveRestoreAndErase) {
  ScreenModel s;
  s.feed("abcdef\x1b[01;03H\x1b[K\x1b[s\x1b[10;20HXY\x1b[uZ");
  EXPECT_EQ(s.rowTrimmed(1), "abZ");
  EXPECT_EQ(s.text(10, 20, 2), "XY");
  EXPECT_EQ(s.cursorRow(), 1);
  EXPECT_EQ(s.cursorColumn(), 4);
}

TEST(ScreenModelTest, ClearLeavesTheCursorAsXtermDoes) {
  ScreenModel s;
  // The q at column 7 leaves the cursor at column 8, where w lands after seven blanks.
  s.feed("\x1b[05;07Hq\x1b[2Jw");
  EXPECT_EQ(s.rowTrimmed(5), "       w");
}

TEST(ScreenModelTest, ColumnEightyWrapsOnlyWithTheNextCharacter) {
  ScreenModel s;
  // The 80th character leaves the wrap pending and the carriage return cancels it, so b lands on
  // row 2, not row 3.
  s.feed(std::string(80, 'a') + "\r\nb");
  EXPECT_EQ(s.rowTrimmed(2), "b");
  s.feed("\x1b[03;80Hcd");
  EXPECT_EQ(s.cell(3, 80), "c");
  EXPECT_EQ(s.rowTrimmed(4), "d");
}

TEST(ScreenModelTest, LineFeedAtTheBottomScrolls) {
  ScreenModel s;
  // The line feed on row 25 moves everything up one row: "top" is lost and "last" ends on row 24.
  s.feed("top\x1b[25;01Hlast\n\rnew");
  EXPECT_EQ(s.rowTrimmed(1), "");
  EXPECT_EQ(s.rowTrimmed(24), "last");
  EXPECT_EQ(s.rowTrimmed(25), "new");
}

TEST(ScreenModelTest, ControlCodesAndBells) {
  ScreenModel s;
  // X overwrites b, and the form feed goes down one row but keeps column 3.
  s.feed("ab\b\x07X\x07\fc");
  EXPECT_EQ(s.rowTrimmed(1), "aX");
  EXPECT_EQ(s.text(2, 3, 1), "c");
  EXPECT_EQ(s.bellCount(), 2);
}

struct SgrCase {
  const char* sequence;
  std::uint8_t attribute;
};

TEST(ScreenModelTest, GraphicRenditionGivesPcAttributes) {
  // SGR and PC colours swap the red and blue bits: SGR 34 is PC 1, SGR 31 is PC 4. Blink adds
  // 0x80, giving 0x84.
  const SgrCase cases[] = {
      {"\x1b[0;32;41m\x1b[00m", 0x07}, {"\x1b[01m", 0x0F}, {"\x1b[34m", 0x01},      {"\x1b[33m", 0x06},
      {"\x1b[0;94;40m", 0x09}, {"\x1b[0;34;46m", 0x31}, {"\x1b[0;30;47m", 0x70}, {"\x1b[01m\x1b[22m", 0x07},
      {"\x1b[0;31;40;5m", 0x84}, {"\x1b[m", 0x07},
  };
  for (const auto& c : cases) {
    ScreenModel s;
    s.feed(std::string(c.sequence) + "x");
    // The + 1 skips the escape byte, keeping it out of the failure message.
    EXPECT_EQ(s.attribute(1, 1), c.attribute) << c.sequence + 1;
  }
}

TEST(ScreenModelTest, Utf8TextTakesOneCellPerCharacter) {
  ScreenModel s;
  s.feed("\xE2\x94\x8C\xE2\x94\x80x");
  EXPECT_EQ(s.character(1, 1), U'\u250C');
  EXPECT_EQ(s.text(1, 1, 3), "┌─x");
  EXPECT_EQ(s.find("x"), (std::pair<int, int>{1, 3}));
}

}  // namespace
}  // namespace lamso5::testsupport
