// The interactive analysis: from the destination dialog through the input
// check, the computation and the results menu of every depth, back to the
// main menu.
#pragma once

#include "classic/input_error.h"
#include "classic/work_area.h"
#include "interactive/data_file_channels.h"
#include "model/problem_data.h"
#include "results/analysis_results.h"
#include "results/analyze_problem.h"
#include "terminal/terminal.h"
#include "files/file_channel.h"

namespace lamso5::interactive {

// The engine the interactive analysis uses, and its tolerance.
struct EngineSetting {
  results::Engine engine = results::Engine::Classic;
  double tolerance = results::defaultTolerance;
};

// Runs one analysis of the data set. The work area is the caller's (it is
// large) and is overwritten; the data set is only read. devices is what the results output needs
// for the device names (CON, PRN, LPT1, NUL); the results output is never
// opened on a file that one of dataFiles' channels holds. With the
// converged engine the screens and the results file keep their layout: the
// same input check and echo, its values in their columns.
void runAnalysis(terminal::Terminal& terminal, const ProblemDataSet& dataSet, classic::AnalysisWorkArea& work,
                 const files::DeviceContext& devices, const DataFileChannels* dataFiles = nullptr,
                 const EngineSetting& engine = {});

// The report of a rejected data set: "INPUT DATA ERROR", the message of
// the input error, or the engine's reason, and the pause for Return.
void reportInputError(terminal::Terminal& terminal, classic::InputError error);
void reportInputError(terminal::Terminal& terminal, std::string_view message);

}  // namespace lamso5::interactive
