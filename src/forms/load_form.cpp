// The load form: the three load quantities, stored as typed, and the load
// locations.
#include "forms/load_form.h"

#include "forms/field_readers.h"
#include "forms/form_screen.h"

namespace lamso5::forms {

namespace {

// Shows the load fields of the shared record on screen and reads them back into it, repeating
// until the end prompt returns. Each pass redraws from the record, so the values entered in one
// pass are the starting values of the next. Drawing and reading use the same positions, so a field
// is edited where it was shown. The count is read before the locations because it decides which
// rows are asked for and which are cleared.
constexpr int QuantityRow = 6;
constexpr int TotalLoadColumn = 11;
constexpr int PressureColumn = 36;
constexpr int RadiusColumn = 65;
constexpr int CountRow = 8;
constexpr int CountColumn = 31;
constexpr int NumberColumn = 13;
constexpr int XColumn = 45;
constexpr int YColumn = 65;
constexpr int ClearColumn = 7;
constexpr int HintRow = 23;

// Location i (1-based) lives on row i + 11.
int locationRow(int location) { return location + 11; }

void drawLoadForm(FormContext& c) {
  terminal::Terminal& t = c.terminal;
  const ProblemDataSet& d = c.dataSet;
  drawFormScreen(t, c.images.loadFormImage);
  showOnRow(t, HintRow, "CR: To Next Data Field; F2: Skip to End of Screen");
  showRealAt(t, QuantityRow, TotalLoadColumn, d.totalLoad);
  showRealAt(t, QuantityRow, PressureColumn, d.contactPressure);
  showRealAt(t, QuantityRow, RadiusColumn, d.loadRadius);
  showIntAt(t, CountRow, CountColumn, d.loadCount, 2);
  // The loop runs on the clamped count, not the stored one shown above, because i - 1 indexes
  // loadX and loadY.
  for (int i = 1; i <= clampCount(d.loadCount, MaxLoads); ++i) {
    const int r = locationRow(i);
    showIntAt(t, r, NumberColumn, i, 2);
    showRealAt(t, r, XColumn, d.loadX[i - 1]);
    showRealAt(t, r, YColumn, d.loadY[i - 1]);
  }
}

// Reads the coordinates of the accepted number of locations, then blanks
// and zeroes the rest; F2 in a coordinate skips to the blanking.
void readLocations(FormContext& c) {
  terminal::Terminal& t = c.terminal;
  ProblemDataSet& d = c.dataSet;
  const int count = clampCount(d.loadCount, MaxLoads);
  for (int i = 1; i <= count; ++i) {
    const int r = locationRow(i);
    showIntAt(t, r, NumberColumn, i, 2);
    if (readRealAt(t, r, XColumn, d.loadX[i - 1]) == FieldExit::F2 ||
        readRealAt(t, r, YColumn, d.loadY[i - 1]) == FieldExit::F2)
      break;
  }
  // Starts after the accepted count, not where F2 stopped the reading, so skipped locations keep
  // their values. With a count of 2, clearing begins at location 3, on row 14 and index 2.
  for (int i = count + 1; i <= MaxLoads; ++i) {
    t.moveCursor(locationRow(i), ClearColumn);
    t.eraseToEndOfLine();
    d.loadX[i - 1] = 0.0f;
    d.loadY[i - 1] = 0.0f;
  }
}

void enterLoadData(FormContext& c) {
  terminal::Terminal& t = c.terminal;
  ProblemDataSet& d = c.dataSet;
  // The chain reads left to right and stops at the first F2, which leaves the locations as they
  // were, without clearing rows.
  if (readRealAt(t, QuantityRow, TotalLoadColumn, d.totalLoad) == FieldExit::F2 ||
      readRealAt(t, QuantityRow, PressureColumn, d.contactPressure) == FieldExit::F2 ||
      readRealAt(t, QuantityRow, RadiusColumn, d.loadRadius) == FieldExit::F2 ||
      readCountField(t, CountRow, CountColumn, d.loadCount, 2, 1, MaxLoads) == FieldExit::F2)
    return;
  readLocations(c);
}

}  // namespace

void editLoadData(FormContext& c) {
  do {
    drawLoadForm(c);
    enterLoadData(c);
  } while (!endPromptReturns(c.terminal, "F1: Modify This Screen; F2: Return To Screen 1.2 "));
}

}  // namespace lamso5::forms
