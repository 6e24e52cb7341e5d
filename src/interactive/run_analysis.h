// The interactive analysis: from the destination dialog through the input
// check, the computation and the results menu of every depth, back to the
// main menu.
#pragma once

#include "analysis/work_area.h"
#include "interactive/data_file_channels.h"
#include "model/problem_data.h"
#include "terminal/terminal.h"
#include "textio/file_channel.h"

namespace lamso5::interactive {

// Runs one analysis of the data set. The work area is the caller's (it is
// large) and is overwritten. A derived total load is stored into the data
// set; nothing else of it changes. devices is what the results output needs
// for the device names (CON, PRN, LPT1, NUL); the results output is never
// opened on a file that one of dataFiles' channels holds.
void runAnalysis(terminal::Terminal& terminal, ProblemDataSet& dataSet, analysis::AnalysisWorkArea& work,
                 const textio::DeviceContext& devices, const DataFileChannels* dataFiles = nullptr);

// The report of a rejected data set: "INPUT DATA ERROR", the message of
// input error errorNumber (1..8), and the pause for Return.
void reportInputError(terminal::Terminal& terminal, int errorNumber);

}  // namespace lamso5::interactive
