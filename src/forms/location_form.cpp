// The evaluation location form: X-Y positions and depths, each depth
// checked against the surface and, when there is one, the rigid base.
#include "forms/location_form.h"

#include <string>

#include "forms/field_readers.h"
#include "forms/form_screen.h"
#include "text/number_format.h"

namespace lamso5::forms {

namespace {

constexpr int PointCountRow = 5;
constexpr int DepthCountRow = 6;
constexpr int CountColumn = 30;
constexpr int PointNumberColumn = 8;
constexpr int XColumn = 14;
constexpr int YColumn = 27;
constexpr int DepthNumberColumn = 48;
constexpr int ZColumn = 61;
constexpr int PointRowWidth = 29;  // columns 8 to 36, inside the box lines
constexpr int DepthRowWidth = 23;  // columns 48 to 70
constexpr int HintRow = 23;

// Position i and depth i (1-based) share row i + 8.
int tableRow(int i) { return i + 8; }

void drawLocationForm(FormContext& c) {
  terminal::Terminal& t = c.terminal;
  const ProblemDataSet& d = c.dataSet;
  drawFormScreen(t, c.images.locationFormImage);
  showOnRow(t, HintRow, "CR: To Next Data Field; F2: Skip to End of Screen");
  showIntAt(t, PointCountRow, CountColumn, d.pointCount, 2);
  showIntAt(t, DepthCountRow, CountColumn, d.depthCount, 2);
  for (int i = 1; i <= clampCount(d.pointCount, MaxPoints); ++i) {
    showIntAt(t, tableRow(i), PointNumberColumn, i, 2);
    showRealAt(t, tableRow(i), XColumn, d.pointX[i - 1]);
    showRealAt(t, tableRow(i), YColumn, d.pointY[i - 1]);
  }
  for (int i = 1; i <= clampCount(d.depthCount, MaxDepths); ++i) {
    showIntAt(t, tableRow(i), DepthNumberColumn, i, 2);
    showRealAt(t, tableRow(i), ZColumn, d.depthZ[i - 1]);
  }
}

// Returns true when F2 ended the entry of the coordinates.
bool readPositions(FormContext& c) {
  terminal::Terminal& t = c.terminal;
  ProblemDataSet& d = c.dataSet;
  for (int i = 1; i <= clampCount(d.pointCount, MaxPoints); ++i) {
    showIntAt(t, tableRow(i), PointNumberColumn, i, 2);
    if (readRealAt(t, tableRow(i), XColumn, d.pointX[i - 1]) == FieldExit::F2 ||
        readRealAt(t, tableRow(i), YColumn, d.pointY[i - 1]) == FieldExit::F2)
      return true;
  }
  return false;
}

void closePositions(FormContext& c) {
  for (int i = clampCount(c.dataSet.pointCount, MaxPoints) + 1; i <= MaxPoints; ++i) {
    putBlanksAt(c.terminal, tableRow(i), PointNumberColumn, PointRowWidth);
    c.dataSet.pointX[i - 1] = 0.0f;
    c.dataSet.pointY[i - 1] = 0.0f;
  }
}

std::string depthComplaint(const RigidBaseInfo& base, float z) {
  if (z < 0.0f) return "Depth Z value should be Positive, Please re-enter";
  if (base.bottomThickness != 0.0f && z > base.rigidBaseDepth)
    return "Z value cannot exceed the depth to the Rigid base " +
           text::formatF(base.rigidBaseDepth, 10, 2) + " Please Re-Enter";
  return "";
}

void readDepths(FormContext& c) {
  terminal::Terminal& t = c.terminal;
  ProblemDataSet& d = c.dataSet;
  const auto complaint = [&c](float z) { return depthComplaint(c.rigidBase, z); };
  for (int i = 1; i <= clampCount(d.depthCount, MaxDepths); ++i) {
    showIntAt(t, tableRow(i), DepthNumberColumn, i, 2);
    if (readCheckedReal(t, tableRow(i), ZColumn, d.depthZ[i - 1], complaint) == FieldExit::F2) return;
  }
}

void closeDepths(FormContext& c) {
  for (int i = clampCount(c.dataSet.depthCount, MaxDepths) + 1; i <= MaxDepths; ++i) {
    putBlanksAt(c.terminal, tableRow(i), DepthNumberColumn, DepthRowWidth);
    c.dataSet.depthZ[i - 1] = 0.0f;
  }
}

// One entry pass from the counts to the end prompt. F2 on the number of
// depths skips the coordinates and leaves the depth rows alone; F2 in a
// coordinate skips the depths but still closes their table.
void enterLocations(FormContext& c) {
  terminal::Terminal& t = c.terminal;
  ProblemDataSet& d = c.dataSet;
  if (readCountField(t, PointCountRow, CountColumn, d.pointCount, 2, 1, MaxPoints) == FieldExit::F2)
    return;
  if (readCountField(t, DepthCountRow, CountColumn, d.depthCount, 2, 1, MaxDepths) == FieldExit::F2) {
    closePositions(c);
    return;
  }
  const bool depthsSkipped = readPositions(c);
  closePositions(c);
  if (!depthsSkipped) readDepths(c);
  closeDepths(c);
}

}  // namespace

void editLocationData(FormContext& c) {
  do {
    drawLocationForm(c);
    enterLocations(c);
  } while (!endPromptReturns(c.terminal, "F1: Modify This Screen; F2: Return To Screen 1.2 "));
}

}  // namespace lamso5::forms
