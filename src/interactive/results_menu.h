// The results menu of one depth: stresses, strains or displacements of every
// X-Y position on the screen, as often as wanted, until the user goes on.
#pragma once

#include "results/analysis_results.h"
#include "terminal/terminal.h"

namespace lamso5::interactive {

// Shows the menu for results.depths[depthIndex] (0-based) and the table
// chosen with 1, 2 or 3 (each table followed by the menu again); returns on
// 4. Every other key is erased and ignored.
void showResultsMenu(terminal::Terminal& terminal, const results::AnalysisResults& results, int depthIndex);

}  // namespace lamso5::interactive
