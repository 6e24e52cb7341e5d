// The six screen images, the start-up fix-up and their display through the
// terminal, checked on the screen model.
#include "terminal/screen_image.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scripted_console.h"
#include "support/screen_model.h"
#include "terminal/terminal.h"

namespace lamso5::terminal {
namespace {

using testsupport::ScreenModel;
using testsupport::ScriptedConsole;

// Displays screen images through a Terminal and replays the output in a ScreenModel, so that text,
// attributes and cursor are checked as seen on the screen. The table test renders an image for
// each row and compares one piece of text and one stretch of attributes. Two tests examine the
// image cells directly, before and after the attribute fix-up. The display tests write before and
// after an image to check what it must leave alone, and count the console writes it takes.
ScreenModel shown(const ScreenImage& image) {
  ScriptedConsole console;
  Terminal terminal(console);
  terminal.clearScreen();
  terminal.showScreenImage(image);
  ScreenModel screen;
  screen.feed(console.output());
  return screen;
}

int cellCount(const std::string& utf8) {
  int n = 0;
  // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so each character counts
  // once: "┌───" is 12 bytes but 4 cells.
  for (unsigned char b : utf8) n += (b & 0xC0) != 0x80;
  return n;
}

// The image is named by a member pointer, so the table can be built before the images exist. Rows
// and columns count from 1. The text and the attribute stretch share the row but are otherwise
// independent: "Selection:" starts at column 31, while one of its rows checks the attribute at
// column 40 alone.
struct TextCase {
  const ScreenImage ScreenImages::*image;
  int row, column;
  std::string text;
  int firstColumn, lastColumn;  // stretch of the attribute below
  std::uint8_t attribute;
};

// Attributes are PC text bytes with the background in the high half and the foreground in the low
// half: 0x31 is blue (1) on cyan (3). The values are those after the fix-up, so the MAIN MENU
// title is 0x09 here although it is built as 0x11.
const TextCase textCases[] = {
    {&ScreenImages::mainMenuImage, 2, 31, "-LAMSO5-", 31, 38, 0x07},
    {&ScreenImages::mainMenuImage, 3, 21, "Interactive Input Processor", 21, 47, 0x31},
    {&ScreenImages::mainMenuImage, 4, 21, "Version 1.0, Released 10/85", 21, 47, 0x07},
    {&ScreenImages::mainMenuImage, 12, 31, "MAIN MENU", 31, 39, 0x09},
    {&ScreenImages::mainMenuImage, 14, 20, "1. Instructions", 20, 21, 0x0A},
    {&ScreenImages::mainMenuImage, 15, 20, "2. Create a New Data File", 20, 21, 0x0A},
    {&ScreenImages::mainMenuImage, 16, 20, "3. Modify an Existing Data File", 22, 50, 0x07},
    {&ScreenImages::mainMenuImage, 17, 20, "4. Perform Analysis", 20, 21, 0x0A},
    {&ScreenImages::mainMenuImage, 18, 20, "5. Exit - Return to DOS", 20, 21, 0x0A},
    {&ScreenImages::mainMenuImage, 20, 31, "Selection:", 40, 40, 0x0A},
    {&ScreenImages::mainMenuImage, 20, 31, "Selection:", 31, 39, 0x07},
    {&ScreenImages::createMenuImage, 1, 70, "Screen 1.2", 69, 80, 0x70},
    {&ScreenImages::createMenuImage, 4, 21, "Create a New Data File Menu", 21, 47, 0x09},
    {&ScreenImages::createMenuImage, 6, 18, "1. Enter/Modify Run Title", 18, 19, 0x0A},
    {&ScreenImages::createMenuImage, 12, 18, "4. Enter/Modify Evaluation Location Data", 18, 19, 0x0A},
    {&ScreenImages::createMenuImage, 14, 18, "5. Write Data to an Output File", 18, 19, 0x0A},
    {&ScreenImages::createMenuImage, 16, 18, "6. Return to Main Menu", 18, 20, 0x0A},
    {&ScreenImages::createMenuImage, 18, 31, "Selection:", 40, 40, 0x0A},
    {&ScreenImages::createMenuImage, 20, 43, "      ", 43, 48, 0x0F},
    {&ScreenImages::modifyMenuImage, 1, 70, "Screen 1.2", 69, 80, 0x70},
    {&ScreenImages::modifyMenuImage, 4, 21, "Modify an Existing Data File Menu", 21, 53, 0x09},
    {&ScreenImages::modifyMenuImage, 14, 18, "5. Read one Data Set from an Input File", 18, 19, 0x0A},
    {&ScreenImages::modifyMenuImage, 18, 18, "7. Return to Main Menu", 18, 19, 0x0A},
    {&ScreenImages::modifyMenuImage, 20, 31, "Selection:", 40, 40, 0x0A},
    {&ScreenImages::modifyMenuImage, 20, 43, "      ", 43, 48, 0x0F},
    {&ScreenImages::layerFormImage, 1, 68, "Screen 1.2.2", 67, 80, 0x70},
    {&ScreenImages::layerFormImage, 2, 29, "ELASTIC LAYER DATA", 29, 46, 0x01},
    {&ScreenImages::layerFormImage, 4, 9, "Number of layers:", 25, 25, 0x0A},
    {&ScreenImages::layerFormImage, 6, 47, "Poisson's", 47, 55, 0x07},
    {&ScreenImages::layerFormImage, 7, 65, "Elasticity", 65, 74, 0x07},
    {&ScreenImages::layerFormImage, 5, 6, "┌───", 6, 78, 0x06},
    {&ScreenImages::layerFormImage, 8, 76, "──┤", 6, 78, 0x06},
    {&ScreenImages::layerFormImage, 20, 6, "└─", 6, 78, 0x06},
    {&ScreenImages::layerFormImage, 12, 78, "│", 78, 78, 0x06},
    {&ScreenImages::layerFormImage, 21, 9, "Note: Enter Zero thickness when bottom layer is semi-infinite.", 8, 70, 0x0F},
    {&ScreenImages::loadFormImage, 2, 31, "LOAD DATA", 31, 39, 0x09},
    {&ScreenImages::loadFormImage, 4, 5, "Enter two of the following, the third is calculated.", 5, 56, 0x07},
    {&ScreenImages::loadFormImage, 6, 52, "Load Radius:", 63, 63, 0x0A},
    {&ScreenImages::loadFormImage, 6, 75, "inches", 75, 80, 0x0A},
    {&ScreenImages::loadFormImage, 6, 26, "Pressure:", 34, 34, 0x0A},
    {&ScreenImages::loadFormImage, 8, 5, "Number of load locations:", 29, 29, 0x0A},
    {&ScreenImages::loadFormImage, 11, 62, "Y =", 64, 64, 0x0A},
    {&ScreenImages::locationFormImage, 2, 26, "EVALUATION LOCATION DATA", 26, 49, 0x09},
    {&ScreenImages::locationFormImage, 6, 5, "Number of  Z  position :", 28, 28, 0x0A},
    {&ScreenImages::locationFormImage, 7, 40, "─╥─", 3, 78, 0x07},
    {&ScreenImages::locationFormImage, 19, 40, "─╨─", 3, 78, 0x07},
    {&ScreenImages::locationFormImage, 13, 41, "║", 41, 41, 0x07},
    {&ScreenImages::locationFormImage, 8, 3, "│ Position", 15, 23, 0x31},
    {&ScreenImages::locationFormImage, 8, 66, "Z", 62, 70, 0x31},
};

TEST(ScreenImages, TextsFramesAndAttributesAfterFixUp) {
  ScreenImages images = startupScreenImages();
  for (const auto& c : textCases) {
    // A fresh model for each row keeps the cases independent. The member access in c.image binds
    // tighter than .*, so no parentheses are needed.
    ScreenModel screen = shown(images.*c.image);
    // The length is given in cells, since the byte length would read too far across the row for
    // the frame characters.
    EXPECT_EQ(screen.text(c.row, c.column, cellCount(c.text)), c.text)
        << "row " << c.row << " col " << c.column << "\n" << screen.dump();
    // Both ends of the stretch are included.
    for (int col = c.firstColumn; col <= c.lastColumn; ++col)
      EXPECT_EQ(screen.attribute(c.row, col), c.attribute) << c.text << " at column " << col;
  }
}

TEST(ScreenImages, FixUpTurnsOnlyBlueOnBlueIntoBrightBlue) {
  ScreenImage image{};
  // Cells are byte pairs, the character first and its attribute second. Both bytes of a pair get
  // the pair's number modulo 256, so pair 17 (bytes 34 and 35) holds 0x11 twice.
  for (std::size_t i = 0; i < image.cells.size(); i += 2) {
    image.cells[i] = static_cast<std::uint8_t>(i / 2);
    image.cells[i + 1] = static_cast<std::uint8_t>(i / 2);
  }
  ScreenImage fixed = image;
  fixScreenAttributes(fixed);
  for (std::size_t i = 0; i < image.cells.size(); ++i) {
    // Odd positions are attributes. Byte 35 must therefore turn from 0x11 into 0x09, while byte
    // 34, a character with the same value, must stay.
    std::uint8_t expected = (i % 2 == 1 && image.cells[i] == 0x11) ? 0x09 : image.cells[i];
    ASSERT_EQ(fixed.cells[i], expected) << "byte " << i;
  }
}

TEST(ScreenImages, BuiltImagesHoldTitlesInBlueOnBlueUntilFixed) {
  ScreenImages images = buildScreenImages();
  // The same cell as in the table above, which expects 0x09 there after the fix-up.
  EXPECT_EQ(images.mainMenuImage.attribute(12, 31), 0x11);
  EXPECT_EQ(images.loadFormImage.attribute(2, 39), 0x11);
  // This title is blue on black, not blue on blue, so the table expects the same 0x01 after the
  // fix-up.
  EXPECT_EQ(images.layerFormImage.attribute(2, 29), 0x01);
}

TEST(ScreenImageDisplay, LeavesRowsBelowTheImageCursorAndAttribute) {
  ScreenImages images = startupScreenImages();
  ScriptedConsole console;
  Terminal terminal(console);
  terminal.clearScreen();
  terminal.moveCursor(24, 5);
  // Row 24 lies below the image; this text is the witness that the rows there are not touched.
  terminal.write("File not found");
  terminal.setAttribute(1);
  // Attributes add up: after 1 and 4 both bold and underline are in force. The image sets
  // attributes of its own, so both have to be put back for the "OK" below.
  terminal.setAttribute(4);
  // "OK" is written without another move, so it lands here only if the display returns the cursor.
  terminal.moveCursor(23, 30);
  // Drops the set-up bytes, so the next takeOutput returns just what the image wrote. The model is
  // fed from output(), which must still hold the whole run for row 24 to be found.
  console.takeOutput();
  terminal.showScreenImage(images.mainMenuImage);
  std::string imageBytes = console.takeOutput();
  terminal.write("OK");

  ScreenModel screen;
  screen.feed(console.output());
  EXPECT_EQ(screen.rowTrimmed(24), "    File not found");
  EXPECT_EQ(screen.text(12, 31, 9), "MAIN MENU");
  EXPECT_EQ(screen.text(23, 30, 2), "OK");
  EXPECT_EQ(screen.attribute(23, 30), 0x0F);
  EXPECT_TRUE(screen.underlined(23, 31));
  EXPECT_EQ(screen.attribute(12, 31), 0x09);
  // A clear would also wipe row 24.
  EXPECT_EQ(imageBytes.find("\x1b[2J"), std::string::npos) << "the image does not clear";
}

TEST(ScreenImageDisplay, TextAfterImageUsesOnlyTheAttributeSetSinceReset) {
  ScreenImages images = startupScreenImages();
  ScriptedConsole console;
  Terminal terminal(console);
  terminal.setAttribute(1);
  // The 0 cancels the 1 before it. If the display put back every attribute ever set, the x would
  // be bright (0x0F) instead of 0x07.
  terminal.setAttribute(0);
  terminal.showScreenImage(images.modifyMenuImage);
  terminal.moveCursor(23, 1);
  terminal.write("x");
  ScreenModel screen;
  screen.feed(console.output());
  EXPECT_EQ(screen.attribute(23, 1), 0x07);
}

TEST(ScreenImageDisplay, WrittenInOneCall) {
  ScreenImages images = startupScreenImages();
  struct CountingConsole : ScriptedConsole {
    int writes = 0;
    // Counts calls, not bytes, and passes the data on to the scripted console.
    bool writeBytes(std::string_view b) override {
      ++writes;
      return ScriptedConsole::writeBytes(b);
    }
  } console;
  Terminal terminal(console);
  terminal.showScreenImage(images.layerFormImage);
  // The count runs from the construction of the terminal, so that must write nothing either.
  EXPECT_EQ(console.writes, 1);
}

}  // namespace
}  // namespace lamso5::terminal
