// The six screen images, composed at start-up from their texts, frames and
// attribute stretches, and the start-up attribute fix-up.
#include "terminal/screen_image.h"

#include <initializer_list>
#include <string_view>

namespace lamso5::terminal {
namespace {

// Code page 437 frame characters.
namespace box {
// Bytes as the PC stores them, one per cell; they become UTF-8 only when Terminal::showScreenImage
// sends the image out.
constexpr std::uint8_t Horizontal = 0xC4, Vertical = 0xB3;
constexpr std::uint8_t TopLeft = 0xDA, TopRight = 0xBF, BottomLeft = 0xC0, BottomRight = 0xD9;
constexpr std::uint8_t LeftTee = 0xC3, RightTee = 0xB4;
constexpr std::uint8_t DoubleVertical = 0xBA, DoubleTopJoint = 0xD2, DoubleBottomJoint = 0xD0;
}  // namespace box

// The low four bits are the foreground and the next three the background: 0x31 is background 3
// (cyan) under foreground 1 (blue). Title, 0x11, is blue on blue and so unreadable until
// fixScreenAttributes replaces it.
constexpr std::uint8_t Normal = 0x07, Green = 0x0A, White = 0x0F, Brown = 0x06, Blue = 0x01;
constexpr std::uint8_t Inverse = 0x70, BlueOnCyan = 0x31, Title = 0x11;

// Offset of a cell's character byte; its attribute is the byte after. Row 1, column 1 gives 0, row
// 2, column 1 gives 160, and row 22, column 80 gives 3518 of 3520 bytes. Nothing checks the range:
// column 81 is the first cell of the next row.
std::size_t cellIndex(int row, int column) {
  return static_cast<std::size_t>(((row - 1) * ImageColumns + (column - 1)) * 2);
}

// Writes into one image; rows and columns are 1-based as on the screen.
class Painter {
 public:
  // Fresh cells are all zero, and attribute 0 is black on black, so text set without a paint call
  // would not show. Each image therefore starts as blanks in Normal.
  explicit Painter(ScreenImage& image) : image_(image) {
    for (int r = 1; r <= ImageRows; ++r)
      for (int c = 1; c <= ImageColumns; ++c) {
        set(r, c, ' ');
        paint(r, c, c, Normal);
      }
  }

  // Changes characters only, so text and paint may come in either order. Each byte takes one cell
  // and nothing wraps or clips: the string must be single-byte text that ends by column 80.
  Painter& text(int row, int column, std::string_view s) {
    for (char ch : s) set(row, column++, static_cast<std::uint8_t>(ch));
    return *this;
  }
  // Both ends are included, and the characters under the stretch stay as they are.
  Painter& paint(int row, int first, int last, std::uint8_t attribute) {
    for (int c = first; c <= last; ++c) image_.cells[cellIndex(row, c) + 1] = attribute;
    return *this;
  }
  void set(int row, int column, std::uint8_t ch) { image_.cells[cellIndex(row, column)] = ch; }
  // A horizontal frame line from first to last with the given end pieces.
  void rule(int row, int first, int last, std::uint8_t left, std::uint8_t right) {
    set(row, first, left);
    // Stops short of both ends, which hold the corner or tee pieces.
    for (int c = first + 1; c < last; ++c) set(row, c, box::Horizontal);
    set(row, last, right);
  }

 private:
  // Not owned: the image has to outlive the painter, as it does in the builders, where it is
  // declared first.
  ScreenImage& image_;
};

// The screen number in the top right corner, on its inverse stretch.
void screenNumber(Painter& p, int column, std::string_view number) {
  // The stretch starts one cell before the text and runs to column 80. "Screen 1.2" at column 70
  // ends at 79, which leaves one inverse blank on either side.
  p.text(1, column, number).paint(1, column - 1, ImageColumns, Inverse);
}

void centred(Painter& p, int row, int first, int last, std::string_view s) {
  int width = last - first + 1;
  // Between columns 16 and 53 there are 38 cells; a text of 24 leaves 14, so it starts 7 further
  // on, at column 23. An odd blank falls on the right. The cast keeps the subtraction signed.
  p.text(row, first + (width - static_cast<int>(s.size())) / 2, s);
}

// greenLast is a screen column, not a length: an entry at column 20 with greenLast 21 has just its
// digit and full stop in green.
void menuEntry(Painter& p, int row, int column, std::string_view s, int greenLast) {
  p.text(row, column, s).paint(row, column, greenLast, Green);
}

ScreenImage mainMenu() {
  ScreenImage image;
  Painter p(image);
  p.rule(1, 15, 54, box::TopLeft, box::TopRight);
  p.rule(10, 15, 54, box::BottomLeft, box::BottomRight);
  // Rows 1 and 10 are left out because the rules have already put the corners there.
  for (int r = 2; r <= 9; ++r) {
    p.set(r, 15, box::Vertical);
    p.set(r, 54, box::Vertical);
  }
  p.text(2, 31, "-LAMSO5-");
  p.text(3, 21, "Interactive Input Processor").paint(3, 21, 47, BlueOnCyan);
  p.text(4, 21, "Version 1.0, Released 10/85");
  centred(p, 6, 16, 53, "Layered elastic analysis");
  centred(p, 7, 16, 53, "of pavement structures");
  centred(p, 8, 16, 53, "under circular wheel loads");
  p.text(12, 31, "MAIN MENU").paint(12, 31, 39, Title);
  menuEntry(p, 14, 20, "1. Instructions", 21);
  menuEntry(p, 15, 20, "2. Create a New Data File", 21);
  menuEntry(p, 16, 20, "3. Modify an Existing Data File", 21);
  menuEntry(p, 17, 20, "4. Perform Analysis", 21);
  menuEntry(p, 18, 20, "5. Exit - Return to DOS", 21);
  // Column 40 is the colon: the ten characters of the prompt start at column 31.
  p.text(20, 31, "Selection:").paint(20, 40, 40, Green);
  return image;
}

struct MenuLine {
  int row;
  std::string_view text;
  int greenLast;
};

// The create and modify menus: screen number, title, entries at column 18
// with their green numbers, and the white stretch on row 20.
ScreenImage editMenu(std::string_view title, std::initializer_list<MenuLine> lines, int selectionRow) {
  ScreenImage image;
  Painter p(image);
  screenNumber(p, 70, "Screen 1.2");
  // The title starts at column 21, so its last column is 20 plus its length: 27 characters end at
  // 47.
  p.text(4, 21, title).paint(4, 21, 20 + static_cast<int>(title.size()), Title);
  for (const MenuLine& line : lines) menuEntry(p, line.row, 18, line.text, line.greenLast);
  p.text(selectionRow, 31, "Selection:").paint(selectionRow, 40, 40, Green);
  // Row 20 is fixed whatever selectionRow is. In both menus these cells hold blanks, so the image
  // itself shows no white.
  p.paint(20, 43, 48, White);
  return image;
}

ScreenImage createMenu() {
  return editMenu("Create a New Data File Menu",
                  {{6, "1. Enter/Modify Run Title", 19},
                   {8, "2. Enter/Modify Elastic Layer Data", 19},
                   {10, "3. Enter/Modify Load Data", 19},
                   {12, "4. Enter/Modify Evaluation Location Data", 19},
                   {14, "5. Write Data to an Output File", 19},
                   {16, "6. Return to Main Menu", 20}},
                  18);
}

// Entries take every second row from 6, so the seventh reaches row 18, where the create menu has
// its selection prompt; here the prompt moves down to row 20.
ScreenImage modifyMenu() {
  return editMenu("Modify an Existing Data File Menu",
                  {{6, "1. Modify Run Title", 19},
                   {8, "2. Modify Elastic Layer Data", 19},
                   {10, "3. Modify Load Data", 19},
                   {12, "4. Modify Evaluation Location Data", 19},
                   {14, "5. Read one Data Set from an Input File", 19},
                   {16, "6. Write Data to an Output File", 19},
                   {18, "7. Return to Main Menu", 19}},
                  20);
}

ScreenImage layerForm() {
  ScreenImage image;
  Painter p(image);
  screenNumber(p, 68, "Screen 1.2.2");
  // Blue is not Title, so the start-up fix-up leaves this heading as it is.
  p.text(2, 29, "ELASTIC LAYER DATA").paint(2, 29, 46, Blue);
  p.text(4, 9, "Number of layers:").paint(4, 25, 25, Green);
  p.rule(5, 6, 78, box::TopLeft, box::TopRight);
  p.rule(8, 6, 78, box::LeftTee, box::RightTee);
  p.rule(20, 6, 78, box::BottomLeft, box::BottomRight);
  for (int r : {5, 8, 20}) p.paint(r, 6, 78, Brown);
  // Rows 5, 8 and 20 are missing on purpose: a vertical there would overwrite the corners and tees
  // of the rules.
  for (int r : {6, 7, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19}) {
    p.set(r, 6, box::Vertical);
    p.set(r, 78, box::Vertical);
    p.paint(r, 6, 6, Brown).paint(r, 78, 78, Brown);
  }
  p.text(6, 8, "Layer").text(6, 15, "(top to").text(6, 27, "Thickness").text(6, 47, "Poisson's")
      .text(6, 65, "Modulus of");
  p.text(7, 8, "Number").text(7, 16, "bottom)").text(7, 27, "(inches)").text(7, 49, "Ratio")
      .text(7, 65, "Elasticity");
  p.text(21, 9, "Note: Enter Zero thickness when bottom layer is semi-infinite.").paint(21, 8, 70, White);
  return image;
}

ScreenImage loadForm() {
  ScreenImage image;
  Painter p(image);
  screenNumber(p, 68, "Screen 1.2.3");
  p.text(2, 31, "LOAD DATA").paint(2, 31, 39, Title);
  p.text(4, 5, "Enter two of the following, the third is calculated.");
  p.text(6, 5, "Load:").text(6, 21, "lbs").text(6, 26, "Pressure:").text(6, 47, "psi")
      .text(6, 52, "Load Radius:").text(6, 75, "inches");
  // Green marks the closing colon of each label and the whole unit after it; the label text stays
  // Normal.
  p.paint(6, 9, 9, Green).paint(6, 21, 23, Green).paint(6, 34, 34, Green).paint(6, 47, 49, Green)
      .paint(6, 63, 63, Green).paint(6, 75, 80, Green);
  p.text(8, 5, "Number of load locations:").paint(8, 29, 29, Green);
  p.text(10, 5, "Location").text(10, 46, "Coordinates");
  p.text(11, 5, "number =").text(11, 42, "X =").text(11, 62, "Y =");
  p.paint(11, 12, 12, Green).paint(11, 44, 44, Green).paint(11, 64, 64, Green);
  return image;
}

ScreenImage locationForm() {
  ScreenImage image;
  Painter p(image);
  screenNumber(p, 68, "Screen 1.2.4");
  p.text(2, 26, "EVALUATION LOCATION DATA").paint(2, 26, 49, Title);
  p.text(3, 10, "Results are evaluated for all combinations of X-Y coordinates and");
  p.text(4, 10, "Depths of Z.");
  p.text(5, 5, "Number of X-Y positions:").paint(5, 28, 28, Green);
  p.text(6, 5, "Number of  Z  position :").paint(6, 28, 28, Green);
  p.rule(7, 3, 78, box::TopLeft, box::TopRight);
  // The joint has to follow the rule, which fills column 41 with a plain horizontal; the same
  // holds for row 19.
  p.set(7, 41, box::DoubleTopJoint);
  p.rule(19, 3, 78, box::BottomLeft, box::BottomRight);
  p.set(19, 41, box::DoubleBottomJoint);
  for (int r = 8; r <= 18; ++r) {
    p.set(r, 3, box::Vertical);
    p.set(r, 41, box::DoubleVertical);
    p.set(r, 78, box::Vertical);
  }
  p.text(8, 5, "Position").text(8, 19, "X").text(8, 32, "Y").text(8, 45, "Position").text(8, 66, "Z");
  // The bands over X, Y and Z are wider than their letters and mark the column of values below: X
  // stands at 19 within 15 to 23.
  p.paint(8, 5, 12, BlueOnCyan).paint(8, 15, 23, BlueOnCyan).paint(8, 27, 36, BlueOnCyan)
      .paint(8, 45, 52, BlueOnCyan).paint(8, 62, 70, BlueOnCyan);
  return image;
}

}  // namespace

std::uint8_t ScreenImage::character(int row, int column) const { return cells[cellIndex(row, column)]; }
std::uint8_t ScreenImage::attribute(int row, int column) const { return cells[cellIndex(row, column) + 1]; }

ScreenImages buildScreenImages() {
  // The order must match the members of ScreenImages. They all have one type, so a swapped pair
  // would still compile and show the wrong screen.
  return {mainMenu(), createMenu(), modifyMenu(), layerForm(), loadForm(), locationForm()};
}

void fixScreenAttributes(ScreenImage& image) {
  // Starting at 1 in steps of 2 visits the attribute bytes alone, so a character with code 0x11
  // would be left alone. The new value is bright blue on black.
  for (std::size_t i = 1; i < image.cells.size(); i += 2)
    if (image.cells[i] == Title) image.cells[i] = 0x09;
}

ScreenImages startupScreenImages() {
  ScreenImages images = buildScreenImages();
  // Pointers, so that the images are changed in place. An image added to ScreenImages must be
  // listed here too, or its Title stretches stay blue on blue.
  for (ScreenImage* image : {&images.mainMenuImage, &images.createMenuImage, &images.modifyMenuImage,
                             &images.layerFormImage, &images.loadFormImage, &images.locationFormImage})
    fixScreenAttributes(*image);
  return images;
}

}  // namespace lamso5::terminal
