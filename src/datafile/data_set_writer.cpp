// The writer of one data set in the fixed-column file layout.
#include "datafile/data_set_writer.h"

#include <initializer_list>
#include <string>

#include "datafile/data_set_layout.h"
#include "text/number_format.h"
#include "text/record.h"

namespace lamso5::datafile {

namespace {

// Turns a data set into fixed-column lines and writes them only once its counts and reals are
// known to fit. writeDataSetRecords asks unwritableField first, and only an empty answer lets
// dataSetLines build the lines. The check and the line builder cover the same rows, so a real
// added to one must be added to the other.
constexpr int SmallestCount = -99;  // the most negative count its columns hold

bool fitsReal(float value) {
  // Formats the value with the width and decimals realLine uses and looks for the asterisks that
  // mark a number too wide. 12345678 gives 12345678.000, which just fills the 12 columns;
  // -12345678 would need 13.
  return text::formatF(value, RealWidth, RealDecimals).find('*') == std::string::npos;
}

std::string numbered(const char* what, int index) { return what + std::to_string(index + 1); }

// The first real of the data set, in file order, too wide for its columns.
std::string unwritableReal(const ProblemDataSet& d) {
  const int layers = clampCount(d.layerCount, MaxLayers);
  for (int i = 0; i < layers; ++i) {
    if (!fitsReal(d.thickness[i])) return numbered("THICKNESS OF LAYER ", i);
    if (!fitsReal(d.poissonRatio[i])) return numbered("POISSON'S RATIO OF LAYER ", i);
    if (!fitsReal(d.modulus[i])) return numbered("MODULUS OF LAYER ", i);
  }
  if (!fitsReal(d.totalLoad)) return "TOTAL LOAD";
  if (!fitsReal(d.contactPressure)) return "CONTACT PRESSURE";
  if (!fitsReal(d.loadRadius)) return "LOAD RADIUS";
  for (int i = 0; i < clampCount(d.loadCount, MaxLoads); ++i) {
    if (!fitsReal(d.loadX[i])) return numbered("X OF LOAD LOCATION ", i);
    if (!fitsReal(d.loadY[i])) return numbered("Y OF LOAD LOCATION ", i);
  }
  for (int i = 0; i < clampCount(d.pointCount, MaxPoints); ++i) {
    if (!fitsReal(d.pointX[i])) return numbered("X OF EVALUATION POSITION ", i);
    if (!fitsReal(d.pointY[i])) return numbered("Y OF EVALUATION POSITION ", i);
  }
  for (int i = 0; i < clampCount(d.depthCount, MaxDepths); ++i)
    if (!fitsReal(d.depthZ[i])) return numbered("EVALUATION DEPTH ", i);
  return {};
}

// A count is written only when its lines can follow it: a count beyond the
// capacity would announce lines that the arrays do not hold.
bool fitsCount(std::int32_t count, int capacity) {
  // The lower limit is one of width, the upper one of storage: -99 fills three columns, and a
  // negative count passes because it announces no rows.
  return count >= SmallestCount && count <= capacity;
}

text::Record realLine(std::initializer_list<float> values) {
  text::Record line;
  for (float value : values) line.f(value, RealWidth, RealDecimals);
  return line;
}

}  // namespace

std::string unwritableField(const ProblemDataSet& d) {
  // Counts are judged before reals, so a count over its capacity is named itself, ahead of any
  // real in its rows.
  if (!fitsCount(d.layerCount, MaxLayers)) return "NUMBER OF LAYERS";
  if (!fitsCount(d.loadCount, MaxLoads)) return "NUMBER OF LOAD LOCATIONS";
  if (!fitsCount(d.pointCount, MaxPoints)) return "NUMBER OF EVALUATION POSITIONS";
  if (!fitsCount(d.depthCount, MaxDepths)) return "NUMBER OF EVALUATION DEPTHS";
  return unwritableReal(d);
}

std::vector<std::string> dataSetLines(const ProblemDataSet& d) {
  std::vector<std::string> lines;
  lines.push_back(text::Record().a(d.runTitle.view(), TitleWidth).str());
  // The counts go out as stored, not clamped, and so match the rows below only for a data set that
  // unwritableField accepts.
  lines.push_back(text::Record()
                      .i(d.layerCount, CountWidth)
                      .i(d.loadCount, CountWidth)
                      .i(d.pointCount, CountWidth)
                      .i(d.depthCount, CountWidth)
                      .a(d.baseInterface.view(), InterfaceWidth)
                      .str());
  for (int i = 0; i < clampCount(d.layerCount, MaxLayers); ++i)
    lines.push_back(realLine({d.thickness[i], d.poissonRatio[i], d.modulus[i]}).str());
  lines.push_back(realLine({d.totalLoad, d.contactPressure, d.loadRadius}).str());
  for (int i = 0; i < clampCount(d.loadCount, MaxLoads); ++i)
    lines.push_back(realLine({d.loadX[i], d.loadY[i]}).str());
  for (int i = 0; i < clampCount(d.pointCount, MaxPoints); ++i)
    lines.push_back(realLine({d.pointX[i], d.pointY[i]}).str());
  for (int i = 0; i < clampCount(d.depthCount, MaxDepths); ++i)
    lines.push_back(realLine({d.depthZ[i]}).str());
  return lines;
}

bool writeDataSetRecords(text::RecordWriter& records, const ProblemDataSet& dataSet,
                         std::string& badField) {
  badField = unwritableField(dataSet);
  // Returning before the first write keeps a refused data set from leaving a partial one in the
  // output.
  if (!badField.empty()) return false;
  for (const std::string& line : dataSetLines(dataSet)) records.write(line);
  // badField is empty here, which is how the caller tells a failed write from a field that does
  // not fit.
  return !records.failed();
}

}  // namespace lamso5::datafile
