// The problems the Python package holds: a problem description, or a data
// set of a classic data file kept as read so that it is analysed exactly as
// the command line analyses it; reading them from files and from JSON text.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "classic/work_area.h"
#include "model/problem_data.h"
#include "problem/problem_description.h"
#include "results/analyze_problem.h"

namespace lamso5::python {

struct LoadedProblem {
  // The description; for a data set the one descriptionFromDataSet gives, unless
  // it could not (then descriptionError says why).
  problem::ProblemDescription description;
  std::string descriptionError;
  std::optional<ProblemDataSet> dataSet;  // read from a classic data file
  std::string file;  // where it was read, empty for one made from a dict
  int number = 1;    // its position in that file, from 1

  std::string title() const;
};

// What is wrong with a problem: the field's path ("layers[2].modulus"),
// what is wrong with it, and the whole message as the command line words it.
struct ProblemFailure {
  std::string path;
  std::string what;
  std::string message;
};

// A file that would not open: the system's error number.
struct OpenFailure {
  int error = 0;
  std::string file;
};

// Why a problem was not analysed, in the command line's words.
struct AnalysisFailure {
  std::string message;
};

// A data set as read from a classic data file (or handed back by pickle).
LoadedProblem loadedDataSet(const ProblemDataSet& dataSet, const std::string& file, int number);

// One problem object as JSON text (Problem.from_dict), read and checked as
// a problem file's problem is. Throws ProblemFailure.
LoadedProblem problemFromJson(std::string_view text);

// Every problem of a problem file, or every data set of a classic data
// file, told apart by content. Throws OpenFailure or ProblemFailure.
std::vector<LoadedProblem> loadFile(const std::string& path);

// The problem as problem file text (one object). Throws ProblemFailure for
// a data set that no problem description holds.
std::string problemJson(const LoadedProblem& problem);

// The engine asked for, else the one a problem description names (the
// converged engine when it names none); a data set: the classic engine.
results::Engine engineFor(const LoadedProblem& problem, std::optional<results::Engine> asked);

// The analysis as the command line makes it: a data set through the classic
// input check (analyzeDataSet), a description through analyzeProblem.
results::AnalysisOutcome analyzeLoaded(const LoadedProblem& problem, results::Engine engine, double tolerance,
                                       classic::AnalysisWorkArea& work);

}  // namespace lamso5::python
