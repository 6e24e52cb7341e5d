// The results record of a work area filled by hand or by a classic run: its
// positions, every depth's table as evaluated and the self-check, as the
// program makes it for the reports and the results menu.
#pragma once

#include "classic/work_area.h"
#include "results/analyze_problem.h"

namespace lamso5::testsupport {

inline results::AnalysisResults workAreaRecord(const classic::AnalysisWorkArea& work) {
  results::AnalysisResults record;
  for (int p = 0; p < clampCount(work.pointCount, MaxPoints); ++p) record.points.push_back({work.pointX[p], work.pointY[p]});
  for (int d = 0; d < MaxDepths; ++d) record.depths.push_back(results::classicDepthResults(work, d));
  record.selfCheck = results::classicSelfCheck(work);
  return record;
}

}  // namespace lamso5::testsupport
