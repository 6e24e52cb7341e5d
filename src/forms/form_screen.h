// Drawing helpers shared by the menus and forms: a screen from its image,
// text at a position inside the open console record, message rows, the
// F1/F2 end prompt and a field read again until its check passes.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "forms/field_readers.h"
#include "terminal/screen_image.h"
#include "terminal/terminal.h"

namespace lamso5::forms {

// Clears the display, shows the image and opens the console record that
// all later texts of the screen go into, at positioned cursors.
void drawScreen(terminal::Terminal& terminal, const terminal::ScreenImage& image);
// drawScreen, then high-intensity yellow for everything the form writes.
void drawFormScreen(terminal::Terminal& terminal, const terminal::ScreenImage& image);
// Opens a console line holding one blank, left open for the texts that
// follow, unless one is open.
void openScreenRecord(terminal::Terminal& terminal);

// Text into the open record at the cursor, or at (row, column).
void putText(terminal::Terminal& terminal, std::string_view text);
void putTextAt(terminal::Terminal& terminal, int row, int column, std::string_view text);
// A value in its display form at (row, column): a real in ten columns with
// two decimals ("     12.50", "       .35"), or an integer right-aligned in
// `width` columns.
void showRealAt(terminal::Terminal& terminal, int row, int column, float value);
void showIntAt(terminal::Terminal& terminal, int row, int column, int value, int width);
void putBlanksAt(terminal::Terminal& terminal, int row, int column, int count);
void eraseRow(terminal::Terminal& terminal, int row);
// Erases the row and writes text from column 1.
void showOnRow(terminal::Terminal& terminal, int row, std::string_view text);

// Shows the prompt on row 23 and waits for F1 (false) or F2 (true).
bool endPromptReturns(terminal::Terminal& terminal, std::string_view prompt);

// Reads a real field of width 10 at (row, column).
FieldExit readRealAt(terminal::Terminal& terminal, int row, int column, float& value);
// Reads a real field of width 10 at (row, column) until `complaint` finds
// nothing wrong (an empty text) or F2 ends it; a complaint is shown on row
// 24 and the field blanked for the next try. Row 24 is erased after every
// read. Returns how the last read ended.
FieldExit readCheckedReal(terminal::Terminal& terminal, int row, int column, float& value,
                    const std::function<std::string(float)>& complaint);

// Reads a count of `width` digits at (row, column) until it lies in
// low..high or F2 ends it; a count out of range is erased without a word.
FieldExit readCountField(terminal::Terminal& terminal, int row, int column, std::int32_t& count,
                   int width, int low, int high);

}  // namespace lamso5::forms
