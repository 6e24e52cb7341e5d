// One problem analysed by the engine asked for, into the common results
// record: the entry that the command line, the interactive program and the
// Python package share, so that they agree bit for bit.
#pragma once

#include <optional>
#include <string>

#include "classic/work_area.h"
#include "converged/work_area.h"
#include "model/problem_data.h"
#include "problem/problem_description.h"
#include "results/analysis_results.h"

namespace lamso5::results {

inline constexpr double defaultTolerance = 1e-6;

struct AnalysisOutcome {
  std::optional<AnalysisResults> results;
  std::string error;  // why the problem was not analysed, when results is empty
  bool ok() const { return results.has_value(); }
};

// The engine for a problem file's problem: the one asked for (the command
// line's --engine), else the one the file names, else the converged engine.
Engine engineFor(const problem::ProblemDescription& description, std::optional<Engine> asked);

// A checked problem (readProblemFile) by either engine, results in its
// units. Classic: the problem as a classic data set in US units, the input
// check, the classic engine, the values converted back. Converged: the
// problem as the converged engine's, solved to the tolerance.
AnalysisOutcome analyzeProblem(const problem::ProblemDescription& description, Engine engine, double tolerance = defaultTolerance);
// The same with the caller's work area for the classic engine (it is large;
// a batch worker keeps one) and, optionally, the converged engine's (kept
// by a caller that analyses many problems one after another).
AnalysisOutcome analyzeProblem(const problem::ProblemDescription& description, Engine engine, double tolerance,
                               classic::AnalysisWorkArea& work, converged::WorkArea* convergedWork = nullptr);

// A classic data set as a data file holds it, in US units, through the
// classic input check; then the classic engine, or the converged engine on
// the same layers, load, positions and depths. The error is the input
// check's message.
AnalysisOutcome analyzeDataSet(const ProblemDataSet& dataSet, Engine engine, double tolerance,
                               classic::AnalysisWorkArea& work, converged::WorkArea* convergedWork = nullptr);

// The converged engine on a data set the classic input check has accepted
// on work (validateInput or runEngine): the same layers, load, positions
// and depths, work left as it is. The classic results' referee.
AnalysisOutcome convergedOnCheckedDataSet(const ProblemDataSet& dataSet, const classic::AnalysisWorkArea& work,
                                          double tolerance, converged::WorkArea* convergedWork = nullptr);

// The record of a data set that runEngine (or validateInput and the depth
// loop) accepted and computed on work: exactly its floats, in US units.
AnalysisResults classicResults(const ProblemDataSet& dataSet, const classic::AnalysisWorkArea& work);
// The record of one depth of work.depthResults (0-based) at the work area's
// positions, with its self-check.
DepthResults classicDepthResults(const classic::AnalysisWorkArea& work, int depthIndex);
// What the classic engine's self-check found in a computed run.
SelfCheck classicSelfCheck(const classic::AnalysisWorkArea& work);

}  // namespace lamso5::results
