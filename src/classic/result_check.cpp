// The verdict of the engine's self-check.
#include "classic/result_check.h"

#include <cmath>

namespace lamso5::classic {
namespace {

// False also when the value is not a number.
bool within(double departure, double limit) { return std::fabs(departure) <= limit; }

}  // namespace

ResultDoubts resultDoubts(const AnalysisWorkArea& work, int depthIndex) {
  const double limit = double(SurfaceTolerance) * work.contactPressure;
  ResultDoubts doubts;
  if (work.surfaceCheck.evaluated) {
    // Compression is negative, so a sound stress cancels the pressure. At pressure 100 the limit
    // is 0.5: -99.7 departs by 0.3 and passes, -99 departs by 1 and raises the doubt, as does NaN.
    doubts.surfaceStress = !within(double(work.surfaceCheck.verticalStress) + work.contactPressure, limit);
    doubts.surfaceShear = !within(work.surfaceCheck.shearStress, limit);
  }
  if (depthIndex >= 0 && depthIndex < clampCount(work.depthCount, MaxDepths))
    doubts.notFinite = !work.depthResults[depthIndex].allFinite;
  return doubts;
}

bool resultsInDoubt(const AnalysisWorkArea& work) {
  // Surface doubts do not depend on the depth, so they already end the loop at depth 0.
  for (int d = 0; d < clampCount(work.depthCount, MaxDepths); ++d)
    if (resultDoubts(work, d).any()) return true;
  return false;
}

}  // namespace lamso5::classic
