// Conversion between problem descriptions and the classic data set: to it
// where the problem fits the classic layout, from it for every data set.
#pragma once

#include <string>
#include <vector>

#include "model/problem_data.h"
#include "problem/problem_description.h"

namespace lamso5::problem {

// What the data set is for: the classic engine takes the values as they
// are; a data file must also hold them in its fields of 12 columns with
// three decimals.
enum class ClassicTarget { Engine, DataFile };

struct DataSetConversion {
  ProblemDataSet dataSet;
  std::string whyNot;  // empty when the conversion succeeded
  bool ok() const { return whyNot.empty(); }
};

// The problem as a classic data set in US units: at most five bonded layers,
// identical loads, at most ten loads, points and depths (classicCannotRepresent),
// and for ClassicTarget::DataFile values that fit 12 columns with three
// decimals. The title keeps its
// first 20 bytes (a whole UTF-8 character at the end); the load description
// is the first load's two given quantities (pressure and radius when it
// gives all three), the missing one 0 as the load form stores it.
DataSetConversion dataSetFromDescription(const ProblemDescription& description, ClassicTarget target);

struct DescriptionConversion {
  ProblemDescription description;
  std::string whyNot;  // empty when the conversion succeeded
  // What the problem file does not keep (a rigid-base code under a
  // semi-infinite last layer, which the classic engine ignores too).
  std::vector<std::string> notes;
  bool ok() const { return whyNot.empty(); }
};

// The data set as a problem in US units, with exactly the values the data
// set holds: each float as the shortest decimal that reads back as it, the
// title without its trailing blanks (the data set pads them back), the
// depths in their order, and each load with the data set's given quantities.
// Refused, with the reason, when the counts lie outside the classic limits
// or a value fails the problem checks (checkDescription).
DescriptionConversion descriptionFromDataSet(const ProblemDataSet& dataSet);

}  // namespace lamso5::problem
