// Results at the evaluation positions of one depth: the responses of all
// loads superposed in the X-Y-Z frame, then principal values and strains.
#pragma once

#include "classic/work_area.h"

namespace lamso5::classic {

// Adds the stored responses of every load into the normal stresses, shear
// stresses and displacements of `results` (cleared first) at depth
// depthIndex.
void superposeLoads(const AnalysisWorkArea& work, int depthIndex, PointResults& results);

// From the stresses of position `point`: principal stresses (largest first),
// principal shear stresses, strains, principal strains and principal shear
// strains, with the modulus and Poisson's ratio of the depth's layer.
void completePointResults(PointResults& results, int point, float modulus, float poissonRatio);

// Superposes the loads and derives principal values and strains for one
// depth (0-based index into the sorted, trimmed depths); fills work.results
// and work.depthResults[depthIndex], sets currentLayer and depthIndex. An
// index outside the depths of the run changes nothing.
void evaluatePointResults(AnalysisWorkArea& work, int depthIndex);

}  // namespace lamso5::classic
