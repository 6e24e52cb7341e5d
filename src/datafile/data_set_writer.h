// The writer of the fixed-column data set layout.
#pragma once

#include <string>
#include <vector>

#include "model/problem_data.h"
#include "text/record_writer.h"

namespace lamso5::datafile {

// Why a data set cannot be written: the field that does not fit its column
// layout, in words ("MODULUS OF LAYER 3"); empty when everything fits.
std::string unwritableField(const ProblemDataSet& dataSet);
// The lines of one data set in the file layout, without line ends. Only
// meaningful when unwritableField is empty.
std::vector<std::string> dataSetLines(const ProblemDataSet& dataSet);
// Writes the data set as records (one per line). Returns false, writing
// nothing, when a field does not fit (badField then names it), and false
// with badField empty when the records could not be written.
bool writeDataSetRecords(text::RecordWriter& records, const ProblemDataSet& dataSet,
                         std::string& badField);

}  // namespace lamso5::datafile
