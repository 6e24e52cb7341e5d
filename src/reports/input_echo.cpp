// The input echo report, record by record in its fixed layouts.
#include "reports/input_echo.h"

#include <array>
#include <string_view>

#include "textio/record.h"

namespace lamso5::reports {
namespace {

using textio::Record;

constexpr std::array<std::string_view, 10> countWords = {
    "  ONE", "  TWO", "THREE", " FOUR", " FIVE", "  SIX", "SEVEN", "EIGHT", " NINE", "  TEN"};

// The count in words; a count the input check has accepted is 1 to 10.
std::string_view countWord(int count) {
  return count >= 1 && count <= 10 ? countWords[count - 1] : std::string_view("     ");
}

void writeTitle(textio::RecordWriter& out, const ProblemDataSet& dataSet) {
  out.emptyRecord();
  out.write(Record().x(4).text("ELASTIC SYSTEM").text(" - ").a(dataSet.runTitle.view(), 20));
  out.emptyRecord();
  out.write(Record().x(14).a("ELASTIC   POISSONS", 18));
  out.write(Record().x(4).a("LAYER", 5).x(5).a("MODULUS", 7).x(3).a("RATIO", 5).x(6).a("THICKNESS", 9));
}

// Number, modulus and Poisson's ratio, the columns every layer line shares,
// followed by the 5 blanks before the thickness.
Record layerColumns(const analysis::AnalysisWorkArea& work, int layer) {
  return Record().x(4).i(layer + 1, 3).f(work.modulus[layer], 14, 0).x(4).f(work.poissonRatio[layer], 5, 3).x(5);
}

void writeLayers(textio::RecordWriter& out, const ProblemDataSet& dataSet, const analysis::AnalysisWorkArea& work) {
  const int bottom = clampCount(work.layerCount, MaxLayers) - 1;
  for (int layer = 0; layer < bottom; ++layer)
    out.write(layerColumns(work, layer).f(dataSet.thickness[layer], 8, 3).text(" IN"));
  if (bottom < 0) return;
  Record line = layerColumns(work, bottom);
  if (work.baseKind != 2) {
    line.text("SEMI-INFINITE");
  } else {
    line.f(dataSet.thickness[bottom], 8, 3).text(" IN  RIGID BASE");
    line.text(work.baseFriction == 1 ? " , FULL FRICTION" : " , NO FRICTION");
  }
  out.write(line);
}

void writeLoad(textio::RecordWriter& out, const ProblemDataSet& dataSet, const analysis::AnalysisWorkArea& work) {
  out.emptyRecord();
  out.write(Record().x(4).a(countWord(work.loadCount), 5).x(1).text("LOAD(S), EACH LOAD AS FOLLOWS"));
  out.emptyRecord();
  out.write(Record().x(4).a("TOTAL LOAD..... ", 16).f(dataSet.totalLoad, 10, 2).a(" LBS", 4));
  out.write(Record().x(4).a("LOAD STRESS.... ", 16).f(work.contactPressure, 10, 2).a(" PSI", 4));
  out.write(Record().x(4).a("LOAD RADIUS.... ", 16).f(work.loadRadius, 10, 2).a(" IN", 3));
  out.emptyRecord();
  out.write(Record().x(11).a("LOCATED AT", 10));
  out.write(Record().x(4).a("LOAD", 4).x(4).a("X", 1).x(8).a("Y", 1));
  for (int load = 0; load < clampCount(work.loadCount, MaxLoads); ++load)
    out.write(Record().x(4).i(load + 1, 3).x(1).f(work.loadX[load], 8, 3).x(1).f(work.loadY[load], 8, 3));
}

void writeLocations(textio::RecordWriter& out, const analysis::AnalysisWorkArea& work) {
  out.emptyRecord();
  out.write(Record().x(4).text("RESULTS REQUESTED FOR SYSTEM LOCATION(S)"));
  out.emptyRecord();
  out.write(Record().x(4).text("DEPTH(S)"));
  Record depths = Record().x(4).text("Z=");
  for (int d = 0; d < clampCount(work.depthCount, MaxDepths); ++d) depths.f(work.depthZ[d], 7, 2);
  out.write(depths);
  out.write(Record().x(4).text("X-Y POINT(S)"));
  out.write(Record().x(6).text("X         Y"));
  for (int p = 0; p < clampCount(work.pointCount, MaxPoints); ++p)
    out.write(Record().x(4).f(work.pointX[p], 7, 2).x(4).f(work.pointY[p], 7, 2));
  out.emptyRecord();
}

}  // namespace

void writeInputEcho(textio::RecordWriter& out, const ProblemDataSet& dataSet, const analysis::AnalysisWorkArea& work) {
  writeTitle(out, dataSet);
  writeLayers(out, dataSet, work);
  writeLoad(out, dataSet, work);
  writeLocations(out, work);
}

}  // namespace lamso5::reports
