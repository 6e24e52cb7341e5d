// The input echo report, record by record in its fixed layouts.
#include "reports/input_echo.h"

#include <array>
#include <string>
#include <string_view>

#include "results/analyze_problem.h"
#include "text/record.h"

namespace lamso5::reports {
namespace {

using results::AnalysisResults;
using text::Record;

// Prints the problem as it was accepted, in fixed columns, ahead of the results. writeInputEcho
// works out the unit words once and hands them to the writers of the layers and loads, which run
// in the order of the printed page. Each writer builds a Record field by field and passes it to
// the RecordWriter, so the widths and blanks in one line must agree with those in its heading. The
// results are only read, and the loads take one of two layouts depending on whether they are
// identical.
constexpr std::array<std::string_view, 10> countWords = {
    "  ONE", "  TWO", "THREE", " FOUR", " FIVE", "  SIX", "SEVEN", "EIGHT", " NINE", "  TEN"};

// The count in words; beyond ten, in figures.
std::string countWord(std::size_t count) {
  // The words are padded on the left to five characters, so the text after the count starts in the
  // same column for 1 as for 10.
  if (count >= 1 && count <= 10) return std::string(countWords[count - 1]);
  std::string figures = std::to_string(count);
  // Figures are right-aligned to the same five characters: 12 becomes three blanks and "12". The
  // test on the size comes first because 5 - size is unsigned and would wrap for six digits or
  // more.
  return std::string(figures.size() < 5 ? 5 - figures.size() : 0, ' ') + figures;
}

// The unit words after a value: " IN", " LBS", " PSI" in US units.
struct UnitWords {
  // Views of string literals, so they stay valid for the whole program and copying them is cheap.
  std::string_view length, force, stress;
};

UnitWords unitWordsOf(const problem::Units& units) {
  UnitWords words;
  // Each word keeps a leading blank so that it can follow a number directly. Where a bare unit is
  // needed, the writers below drop that blank with substr(1), which throws on an empty view; a new
  // unit therefore needs its case here.
  switch (units.length) {
    case problem::LengthUnit::Inch: words.length = " IN"; break;
    case problem::LengthUnit::Millimetre: words.length = " MM"; break;
    case problem::LengthUnit::Metre: words.length = " M"; break;
  }
  switch (units.force) {
    case problem::ForceUnit::PoundForce: words.force = " LBS"; break;
    case problem::ForceUnit::Newton: words.force = " N"; break;
    case problem::ForceUnit::Kilonewton: words.force = " KN"; break;
  }
  switch (units.stress) {
    case problem::StressUnit::Psi: words.stress = " PSI"; break;
    case problem::StressUnit::Kilopascal: words.stress = " KPA"; break;
    case problem::StressUnit::Megapascal: words.stress = " MPA"; break;
  }
  return words;
}

void writeTitle(text::RecordWriter& out, const AnalysisResults& results) {
  out.emptyRecord();
  out.write(Record().x(4).text("ELASTIC SYSTEM").text(" - ").text(results.reportTitle));
  out.emptyRecord();
  out.write(Record().x(14).a("ELASTIC   POISSONS", 18));
  // MODULUS ends in column 21, where the layer lines end their modulus, and THICKNESS starts in
  // column 36, where their thickness field starts.
  out.write(Record().x(4).a("LAYER", 5).x(5).a("MODULUS", 7).x(3).a("RATIO", 5).x(6).a("THICKNESS", 9));
}

// Number, modulus and Poisson's ratio, the columns every layer line shares,
// followed by the 5 blanks before the thickness.
Record layerColumns(const results::ResultLayer& layer, int number) {
  // The fields add up to 4 + 3 + 14 + 4 + 5 + 5 = 35 columns, so whatever the caller appends
  // begins in column 36. Changing a width here means changing the headings in writeTitle too.
  return Record().x(4).i(number, 3).f(layer.modulus, 14, 0).x(4).f(layer.poisson, 5, 3).x(5);
}

void writeInterfaces(text::RecordWriter& out, const AnalysisResults& results, const UnitWords& words) {
  for (std::size_t i = 0; i < results.interfaces.size(); ++i) {
    const problem::InterfaceDescription& interface = results.interfaces[i];
    // Bonded interfaces print nothing, so a system with full bond everywhere has no interface
    // lines.
    if (interface.bond == problem::BondKind::Bonded) continue;
    // Interface i lies between layers i + 1 and i + 2 as numbered in the report, so the first one
    // reads "INTERFACE  1-2".
    Record line = Record().x(4).text("INTERFACE").i(static_cast<long long>(i + 1), 3).text("-").i(static_cast<long long>(i + 2), 1);
    if (interface.bond == problem::BondKind::Frictionless) {
      line.text("  FRICTIONLESS");
    } else {
      // The stiffness is a stress per length, so its unit is joined from the two words without
      // their blanks: " PSI" and " IN" give "PSI/IN".
      std::string unit = std::string(words.stress.substr(1)) + "/" + std::string(words.length.substr(1));
      line.text("  SLIP, STIFFNESS").e(interface.stiffness, 11, 4).text(" " + unit);
    }
    out.write(line);
  }
}

void writeLayers(text::RecordWriter& out, const AnalysisResults& results, const UnitWords& words) {
  // Signed on purpose of the test below: with no layers bottom is -1, the loop does not run and
  // the function returns before indexing anything.
  const int bottom = static_cast<int>(results.layers.size()) - 1;
  for (int layer = 0; layer < bottom; ++layer)
    out.write(layerColumns(results.layers[layer], layer + 1).f(results.layers[layer].thickness, 8, 3).text(words.length));
  if (bottom < 0) return;
  Record line = layerColumns(results.layers[bottom], bottom + 1);
  // Without a base the bottom layer has no thickness to print and the words take the place of the
  // number. With one, its thickness is printed like that of the layers above, followed by the
  // friction at the base.
  if (!results.base) {
    line.text("SEMI-INFINITE");
  } else {
    line.f(results.layers[bottom].thickness, 8, 3).text(words.length).text("  RIGID BASE");
    line.text(results.base->friction == problem::BaseFriction::Full ? " , FULL FRICTION" : " , NO FRICTION");
  }
  out.write(line);
  writeInterfaces(out, results, words);
}

void writeIdenticalLoads(text::RecordWriter& out, const AnalysisResults& results, const UnitWords& words) {
  // The first load speaks for all, which holds only because the caller has checked
  // identicalLoads(). With no loads, a default LoadTriple avoids calling front() on an empty
  // vector.
  const problem::LoadTriple load = results.loads.empty() ? problem::LoadTriple{} : results.loads.front().load;
  out.emptyRecord();
  out.write(Record().x(4).text(countWord(results.loads.size())).x(1).text("LOAD(S), EACH LOAD AS FOLLOWS"));
  out.emptyRecord();
  out.write(Record().x(4).a("TOTAL LOAD..... ", 16).f(load.force, 10, 2).text(words.force));
  out.write(Record().x(4).a("LOAD STRESS.... ", 16).f(load.pressure, 10, 2).text(words.stress));
  out.write(Record().x(4).a("LOAD RADIUS.... ", 16).f(load.radius, 10, 2).text(words.length));
  out.emptyRecord();
  out.write(Record().x(11).a("LOCATED AT", 10));
  // X and Y fall in columns 13 and 22, right above the decimal points of the two position fields
  // below.
  out.write(Record().x(4).a("LOAD", 4).x(4).a("X", 1).x(8).a("Y", 1));
  for (std::size_t i = 0; i < results.loads.size(); ++i)
    out.write(Record().x(4).i(static_cast<long long>(i + 1), 3).x(1).f(results.loads[i].x, 8, 3).x(1).f(results.loads[i].y, 8, 3));
}

// Loads that differ: one line each with its position and description, the
// units in the column heads.
void writeEachLoad(text::RecordWriter& out, const AnalysisResults& results, const UnitWords& words) {
  out.emptyRecord();
  out.write(Record().x(4).text(countWord(results.loads.size())).x(1).text("LOAD(S) AS FOLLOWS"));
  out.emptyRecord();
  out.write(Record().x(4).a("LOAD", 4).x(4).a("X", 1).x(8).a("Y", 1).x(3).text("TOTAL LOAD  LOAD STRESS  LOAD RADIUS"));
  // The units stand in the order of the columns: length for the positions, then force, stress and
  // length again for the radius.
  out.write(Record().x(14).text("(" + std::string(words.length.substr(1)) + ")").x(10).text("(" + std::string(words.force.substr(1)) + ")").x(9).text("(" + std::string(words.stress.substr(1)) + ")").x(9).text("(" + std::string(words.length.substr(1)) + ")"));
  for (std::size_t i = 0; i < results.loads.size(); ++i) {
    const results::ResultLoad& load = results.loads[i];
    // The last three fields have no blanks between them; their width of 13 keeps the numbers
    // apart.
    out.write(Record().x(4).i(static_cast<long long>(i + 1), 3).x(1).f(load.x, 8, 3).x(1).f(load.y, 8, 3)
                  .f(load.load.force, 13, 2).f(load.load.pressure, 13, 2).f(load.load.radius, 13, 2));
  }
}

void writeLocations(text::RecordWriter& out, const AnalysisResults& results) {
  out.emptyRecord();
  out.write(Record().x(4).text("RESULTS REQUESTED FOR SYSTEM LOCATION(S)"));
  out.emptyRecord();
  out.write(Record().x(4).text("DEPTH(S)"));
  Record depths = Record().x(4).text("Z=");
  // The depths share a single record that grows by 7 columns for each, so three depths make a line
  // of 4 + 2 + 21 = 27 columns. The points below get a record each.
  for (const results::DepthResults& depth : results.depths) depths.f(depth.z, 7, 2);
  out.write(depths);
  out.write(Record().x(4).text("X-Y POINT(S)"));
  out.write(Record().x(6).text("X         Y"));
  for (const problem::PointDescription& point : results.points) out.write(Record().x(4).f(point.x, 7, 2).x(4).f(point.y, 7, 2));
  out.emptyRecord();
}

}  // namespace

void writeInputEcho(text::RecordWriter& out, const AnalysisResults& results) {
  const UnitWords words = unitWordsOf(results.units);
  writeTitle(out, results);
  writeLayers(out, results, words);
  // Both layouts give the number of loads and their positions; the difference is whether force,
  // pressure and radius are printed once or on each load's line.
  if (results.identicalLoads()) {
    writeIdenticalLoads(out, results, words);
  } else {
    writeEachLoad(out, results, words);
  }
  writeLocations(out, results);
}

}  // namespace lamso5::reports
