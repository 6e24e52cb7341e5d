// The classic engine's check of its own results: the surface conditions
// under the load and finite values. A failed check changes no result; it
// says that the results of a run may be wrong.
#pragma once

#include "classic/work_area.h"

namespace lamso5::classic {

// The largest departure from a surface condition taken as the integration's
// own error, as a fraction of the contact pressure. A sound solution meets
// the conditions to a few millionths of it; a top layer too thick for the
// single-precision solution departs by percents and then by multiples.
inline constexpr float SurfaceTolerance = 0.005f;

// What the check found for one depth of a run.
struct ResultDoubts {
  bool surfaceStress = false;  // SZZ under a load centre at z = 0 is not -q
  bool surfaceShear = false;   // the shear stress at z = 0 under the load is not 0
  bool notFinite = false;      // some value at this depth is not a number
  bool any() const { return surfaceStress || surfaceShear || notFinite; }
};

// The doubts about depth depthIndex (0-based) of a computed run; the
// surface conditions concern every depth. Before the responses are
// computed there are none.
ResultDoubts resultDoubts(const AnalysisWorkArea& work, int depthIndex);

// True when some depth of a computed run is in doubt.
bool resultsInDoubt(const AnalysisWorkArea& work);

}  // namespace lamso5::classic
