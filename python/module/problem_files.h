// The problems the Python package holds, as results::Input (a problem
// description, or a data set of a classic data file kept as read so that
// it is analysed exactly as the command line analyses it): reading them
// from files and from JSON text, and the failures the package raises.
#pragma once

#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <string_view>
#include <vector>

#include "problem/problem_description.h"
#include "results/input.h"

namespace lamso5::python {

// The failures the package raises as its own exceptions; each is a
// std::exception whose what() is the message as the command line words it.

// What is wrong with a problem: the field's path ("layers[2].modulus") and
// what is wrong with it.
struct ProblemFailure : std::runtime_error {
  ProblemFailure(std::string path, std::string reason, const std::string& message)
      : std::runtime_error(message), path(std::move(path)), reason(std::move(reason)) {}
  std::string path;
  std::string reason;
};

// A file that would not open: the system's error number.
struct OpenFailure : std::runtime_error {
  OpenFailure(int error, std::string file)
      : std::runtime_error(file + ": " + std::generic_category().message(error)), error(error), file(std::move(file)) {}
  int error = 0;
  std::string file;
};

// Why a problem was not analysed.
struct AnalysisFailure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// One problem object as JSON text (Problem.from_dict), read and checked as
// a problem file's problem is. Throws ProblemFailure.
results::Input problemFromJson(std::string_view text);

// Every problem of a problem file, or every data set of a classic data
// file, told apart by content. Throws OpenFailure or ProblemFailure.
std::vector<results::Input> loadFile(const std::string& path);

// The problem description of an input; for a data set the one
// descriptionFromDataSet gives. Throws ProblemFailure for a data set that
// no problem description holds.
problem::ProblemDescription descriptionOf(const results::Input& input);

// The problem as problem file text (one object). Throws ProblemFailure as
// descriptionOf does.
std::string problemJson(const results::Input& input);

}  // namespace lamso5::python
