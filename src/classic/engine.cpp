// The engine's phases: input check, the loop over distinct distances and
// depths, and the results of each depth.
#include "classic/engine.h"

#include "classic/input_check.h"
#include "solver/abscissae.h"
#include "solver/bessel.h"
#include "solver/layer_coefficients.h"
#include "solver/response_integration.h"
#include "solver/single_precision.h"

namespace lamso5::classic {
namespace {

using solver::toFloat;

constexpr int maxWindowLength = 10;

// J1 of the load radius at every abscissa, for the current scale length.
void buildLoadTable(AnalysisWorkArea& work) {
  const double ratio = double(work.loadRadius) / work.scaleLength;
  for (int k = 0; k < solver::AbscissaCount; ++k)
    work.j1LoadTable[k] = solver::besselJ(1, toFloat(ratio * work.abscissa[k]));
}

// The Bessel tables of the current distance and the convergence window,
// which grows with the ratio of the larger to the smaller of distance and
// load radius.
void prepareDistance(AnalysisWorkArea& work) {
  int length = 3;
  if (work.distanceKind == solver::DistanceKind::OffAxis) {
    const double ratio = double(work.currentRadius) / work.scaleLength;
    for (int k = 0; k < solver::AbscissaCount; ++k) {
      const float x = toFloat(ratio * work.abscissa[k]);
      work.j0RadiusTable[k] = solver::besselJ(0, x);
      work.j1RadiusTable[k] = solver::besselJ(1, x);
    }
    const float r = work.currentRadius;
    const float a = work.loadRadius;
    const double quotient = (r > a ? double(r) / a : double(a) / r) + 0.0001;
    // Truncation toward zero; a quotient beyond the window limit is cut
    // before converting so that no huge value reaches an integer.
    length = quotient >= maxWindowLength ? maxWindowLength : static_cast<int>(quotient) + 1;
  }
  work.windowLength = length > maxWindowLength ? maxWindowLength : length;
  work.windowLengthPlusOne = work.windowLength + 1;
}

// The layer that holds a depth; a depth up to 0.001 below an interface
// belongs to the upper layer.
int layerOfDepth(const AnalysisWorkArea& work, float depth) {
  if (work.layerCase == solver::LayerCase::SingleLayer) return 0;
  for (int k = 0; k < work.interfaceCount; ++k)
    if (depth - work.bottomDepth[k] - 0.001f <= 0.0f) return k;
  return work.layerCount - 1;
}

void integrateDepths(AnalysisWorkArea& work) {
  for (int d = 0; d < work.depthCount; ++d) {
    work.depthIndex = d;
    work.currentDepth = work.depthZ[d];
    work.depthKind = work.currentDepth == 0.0f ? solver::DepthKind::AtSurface : solver::DepthKind::BelowSurface;
    work.currentLayer = layerOfDepth(work, work.currentDepth);
    work.depthLayer[d] = work.currentLayer;
    solver::integrateResponses(work);
    solver::storeRadiusResults(work);
  }
}

// The responses at the surface (z = 0, top layer) at distance r from a load
// centre, with the coefficients of the current scale length: vertical and
// shear stress, psi.
struct SurfaceStresses {
  float vertical;
  float shear;
};
SurfaceStresses surfaceStresses(AnalysisWorkArea& work, float r) {
  work.currentRadius = r;
  work.distanceKind = r > 0.0f ? solver::DistanceKind::OffAxis : solver::DistanceKind::OnAxis;
  work.currentDepth = 0.0f;
  work.depthKind = solver::DepthKind::AtSurface;
  work.currentLayer = 0;
  prepareDistance(work);
  solver::integrateResponses(work);
  const double aq = work.loadScale;
  return {toFloat(aq * work.responseSums.verticalStress), toFloat(aq * work.responseSums.shearStress)};
}

// The surface conditions under the load, evaluated apart from the requested
// positions and depths: SZZ = -q under a load centre, no shear halfway to
// the load's edge. Needs the coefficients solved for the scale length of
// the load radius; leaves the distance being processed as it found it.
void evaluateSurfaceCheck(AnalysisWorkArea& work) {
  const float radius = work.currentRadius;
  const solver::DistanceKind kind = work.distanceKind;
  work.surfaceCheck.evaluated = true;
  work.surfaceCheck.verticalStress = surfaceStresses(work, 0.0f).vertical;
  work.surfaceCheck.shearStress = surfaceStresses(work, 0.5f * work.loadRadius).shear;
  work.currentRadius = radius;
  work.distanceKind = kind;
}

}  // namespace

InputError validateInput(const ProblemDataSet& dataSet, AnalysisWorkArea& work) {
  copyDataSet(dataSet, work);
  // Nothing of an earlier run is judged: results another engine puts here
  // have no check of this one.
  work.surfaceCheck = {};
  for (DepthResult& result : work.depthResults) result.allFinite = true;
  solver::buildAbscissae(work.abscissa, work.intervalCount, work.pointsPerInterval);
  return checkInput(dataSet, work);
}

void computeResponses(AnalysisWorkArea& work) {
  // The coefficients depend on the distance only through the scale length,
  // which changes only for distances beyond the load radius. The surface
  // check needs the scale of the load radius: the first one unless every
  // distance lies beyond the load, when it gets a solution of its own.
  if (work.scaleLength != work.loadRadius) {
    const float scale = work.scaleLength;
    work.scaleLength = work.loadRadius;
    solver::solveAllLayerCoefficients(work);
    buildLoadTable(work);
    evaluateSurfaceCheck(work);
    work.scaleLength = scale;
  }
  bool newScale = true;
  for (bool first = true;; first = false) {
    if (newScale) {
      solver::solveAllLayerCoefficients(work);
      buildLoadTable(work);
      if (first && work.scaleLength == work.loadRadius) evaluateSurfaceCheck(work);
    }
    prepareDistance(work);
    integrateDepths(work);
    work.distanceKind = solver::DistanceKind::OffAxis;
    if (++work.radiusIndex >= work.radiusCount) break;
    work.currentRadius = work.radius[work.radiusIndex];
    newScale = work.currentRadius > work.loadRadius;
    if (newScale) work.scaleLength = work.currentRadius;
  }
}

InputError runEngine(const ProblemDataSet& dataSet, AnalysisWorkArea& work) {
  if (const InputError error = validateInput(dataSet, work); error != InputError::None) return error;
  computeResponses(work);
  for (int d = 0; d < work.depthCount; ++d) evaluatePointResults(work, d);
  return InputError::None;
}

}  // namespace lamso5::classic
