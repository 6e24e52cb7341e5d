// The results menu and its three screen tables.
#include "interactive/results_menu.h"

#include <array>
#include <string_view>

#include "classic/work_area.h"
#include "interactive/answer_key.h"
#include "reports/result_warning.h"
#include "text/record.h"

namespace lamso5::interactive {
namespace {

using text::Record;

// One part of a screen table: its heading line and its column line (each
// written as two pieces joined), and the result groups whose three
// components fill each row.
struct TableSection {
  std::array<std::string_view, 2> heading;
  std::array<std::string_view, 2> columns;
  std::array<int, 2> groups;  // -1: no second group
};

constexpr TableSection StressSections[] = {
    {{"                   Normal Stresses                Shear Stresses", ""},
     {"    XP     YP      SXX       SYY       SZZ     ", "   SXY        SXZ         SYZ"},
     {classic::NormalStresses, classic::ShearStresses}},
    {{"                Principal  -- Stresses       ", "      Shear Stresses"},
     {"    XP     YP      PS1       PS2       PS3     ", "   PSS1       PSS2        PSS3"},
     {classic::PrincipalStresses, classic::PrincipalShearStresses}},
};

constexpr TableSection StrainSections[] = {
    {{"                   Normal Strains                 Shear Strains", ""},
     {"    XP     YP      EXX       EYY       EZZ     ", "   EXY        EXZ         EYZ"},
     {classic::NormalStrains, classic::ShearStrains}},
    {{"                Principal --  Strains        ", "      Shear Strains"},
     {"    XP     YP      PE 1      PE 2      PE 3    ", "   PSE1       PSE2        PSE3"},
     {classic::PrincipalStrains, classic::PrincipalShearStrains}},
};

constexpr TableSection DisplacementSections[] = {
    {{"                      Displacements", ""},
     {"     XP     YP      UX        UY        UZ      ", ""},
     {classic::Displacements, -1}},
};

void writeSection(text::RecordWriter& records, const results::AnalysisResults& results,
                  const results::DepthResults& depth, const TableSection& section) {
  records.emptyRecord();
  records.write(Record().text(section.heading[0]).text(section.heading[1]));
  records.emptyRecord();
  records.write(Record().text(section.columns[0]).text(section.columns[1]));
  for (std::size_t p = 0; p < depth.values.size(); ++p) {
    // A blank of its own starts the row, so that the first character of X
    // is shown instead of being taken for carriage control: an X of 1000
    // or more (or -100 or less) fills its seven columns.
    Record row = Record().x(1).f(results.points[p].x, 7, 2).f(results.points[p].y, 7, 2);
    for (int group : section.groups) {
      if (group < 0) continue;
      for (int k = 0; k < results::reportGroupSize; ++k)
        row.e(depth.values[p].at(results::quantityInGroup(group, k)), 10, 3).x(1);
    }
    records.write(row);
  }
}

template <std::size_t N>
void showTable(terminal::Terminal& terminal, const results::AnalysisResults& results, const results::DepthResults& depth,
               const TableSection (&sections)[N]) {
  terminal.clearScreen();
  terminal.records().finish();  // the table starts its own lines on the new screen
  for (const TableSection& section : sections) writeSection(terminal.records(), results, depth, section);
}

// The menu of a depth, and under its choices the warning of the engine's
// self-check when it found the results doubtful, and the referee's.
void writeMenu(text::RecordWriter& records, const results::AnalysisResults& results, int depthIndex) {
  const results::DepthResults& depth = results.depths[depthIndex];
  records.emptyRecord();
  records.write(Record().x(15).a("RESULTS MENU FOR LAMSO5 ", 24));
  records.write(Record().x(15).a("---------------------------", 27));
  records.write(Record().x(15).a("LAYER = ", 8).i(depth.layer, 2).a("      Z = ", 10).f(depth.z, 7, 2));
  records.emptyRecord();
  records.write(Record().a("     1. -  Stresses  Normal & Shear & Principal", 47));
  records.write(Record().a("     2. -  Strains   Normal & Shear & Principal", 47));
  records.write(Record().a("     3. -  Displacements", 24));
  records.write(Record().a("     4. -  Return or Continue with Next Layer ", 46));
  reports::writeResultWarning(records, results, depthIndex);
  if (results.referee) reports::writeRefereeWarning(records, *results.referee, results, depthIndex);
  records.emptyRecord();
  records.write(Record().a("       Selection ==> ", 21), true);
}

// The selection 1 to 4, shown bold; every other key is erased and read again.
int readSelection(terminal::Terminal& terminal) { return readAnswerKey(terminal, "1234", true) - '0'; }

}  // namespace

void showResultsMenu(terminal::Terminal& terminal, const results::AnalysisResults& results, int depthIndex) {
  const results::DepthResults& depth = results.depths[depthIndex];
  terminal.clearScreen();
  terminal.records().finish();
  for (;;) {
    writeMenu(terminal.records(), results, depthIndex);
    switch (readSelection(terminal)) {
      case 1: showTable(terminal, results, depth, StressSections); break;
      case 2: showTable(terminal, results, depth, StrainSections); break;
      case 3: showTable(terminal, results, depth, DisplacementSections); break;
      default: return;
    }
  }
}

}  // namespace lamso5::interactive
