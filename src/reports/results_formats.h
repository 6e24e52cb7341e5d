// Machine-readable results of analysed data sets and problems: CSV rows
// (one per depth and position) and JSON objects (one per data set, with the
// completed input, its units and engine), for spreadsheets and scripts.
// Every line ends with LF, as scripts and spreadsheets on this system expect.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "model/problem_data.h"
#include "problem/units.h"
#include "results/analysis_results.h"

namespace lamso5::reports {

// Where a data set came from: the file as named, and its number (from 1)
// within that file.
struct DataSetOrigin {
  std::string_view file;
  int number = 0;
};

// The title as text: its trailing blanks dropped, and every byte other than
// printable ASCII as the UTF-8 of its code page 437 glyph (as the screen
// shows it).
std::string titleText(const FixedText<20>& title);

// Shortest text that reads back to the same float; "nan", "inf", "-inf"
// for the values that are not numbers.
std::string floatText(float value);

// A number of a results record in its precision: the shortest text that
// reads back to the same float or double.
std::string numberText(double value, results::Precision precision);

// The CSV header line: file,dataset,title,z,layer,x,y and the 27 columns,
// each with its unit in brackets ("z [in]", "SXX [psi]"; strains have none).
std::string csvHeader(const problem::Units& units = problem::usUnits);
// One row per depth and position of an analysed problem. The file and the
// title are always quoted.
void appendCsvRows(std::string& out, const DataSetOrigin& origin, const results::AnalysisResults& results);

// The JSON object of one analysed problem, without a line end after it:
// file, number, title, engine, units, the input as the check completed it
// and the results by depth and position. Values that are not numbers are
// null.
void appendJsonDataSet(std::string& out, const DataSetOrigin& origin, const results::AnalysisResults& results);

// A JSON string literal of UTF-8 text; bytes that are not UTF-8 become
// U+FFFD.
void appendJsonString(std::string& out, std::string_view text);

}  // namespace lamso5::reports
