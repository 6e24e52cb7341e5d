// One problem to analyse, whatever held it: a classic data set or a problem
// file's problem, with where it came from; and the one analysis of it by
// the engine asked for.
#pragma once

#include <optional>
#include <string>
#include <variant>

#include "classic/work_area.h"
#include "model/problem_data.h"
#include "problem/problem_description.h"
#include "results/analyze_problem.h"

namespace lamso5::results {

// Where an input came from.
struct InputOrigin {
  std::string file;  // as named; empty for one made in memory
  int number = 1;    // its position in that file, from 1
};

struct Input {
  // A data set as a classic data file holds it (US units, analysed through
  // the classic input check), or a checked problem description.
  std::variant<ProblemDataSet, problem::ProblemDescription> problem;
  InputOrigin origin;

  const ProblemDataSet* dataSet() const { return std::get_if<ProblemDataSet>(&problem); }
  const problem::ProblemDescription* description() const {
    return std::get_if<problem::ProblemDescription>(&problem);
  }
  // UTF-8, without trailing blanks (nor the blanks NUL bytes of a data
  // set's title show as).
  std::string title() const;
};

// The engine asked for, else the one a problem description names (the
// converged engine when it names none); for a data set the classic engine.
Engine engineFor(const Input& input, std::optional<Engine> asked);

// The input by engineFor's engine: a data set through the classic input
// check (analyzeDataSet), a description through analyzeProblem. The work
// areas are the caller's: the classic engine's (it is large; keep one per
// thread) and, optionally, the converged engine's (kept by a caller that
// analyses one input after another).
AnalysisOutcome analyze(const Input& input, std::optional<Engine> asked, double tolerance,
                        classic::AnalysisWorkArea& work, converged::WorkArea* convergedWork = nullptr);

}  // namespace lamso5::results
