// The checks run in a fixed order and stop at the first error; after them
// the load is completed and the depths, layer depths, image sums and
// distinct distances are derived.
#include "classic/input_check.h"

#include <cmath>
#include <utility>

#include "classic/engine.h"
#include "model/circle_load.h"
#include "solver/single_precision.h"

namespace lamso5::classic {
namespace {

using solver::toFloat;

// Distances closer than this are computed once.
constexpr float mergeDistance = 0.02f;

bool outside(int count, int low, int high) { return count < low || count > high; }

template <typename T, std::size_t N>
void copyFirst(std::array<T, N>& to, const std::array<T, N>& from, int count) {
  for (int i = 0; i < clampCount(count, static_cast<int>(N)); ++i) to[i] = from[i];
}

// Pairwise-exchange sort, ascending.
void sortAscending(float* values, int count) {
  for (int i = 0; i < count - 1; ++i)
    for (int j = i + 1; j < count; ++j)
      if (values[i] > values[j]) std::swap(values[i], values[j]);
}

InputError checkCounts(AnalysisWorkArea& work) {
  const int layers = work.layerCount;
  if (outside(layers, 1, MaxLayers)) return InputError::LayerCount;
  work.layerCase = layers == 1   ? solver::LayerCase::SingleLayer
                   : layers == 2 ? solver::LayerCase::TwoLayers
                                 : solver::LayerCase::ThreeToFiveLayers;
  if (outside(work.loadCount, 1, MaxLoads)) return InputError::LoadCount;
  if (outside(work.pointCount, 1, MaxPoints)) return InputError::PointCount;
  if (outside(work.depthCount, 1, MaxDepths)) return InputError::DepthCount;
  return InputError::None;
}

// A bottom thickness of 0 is a semi-infinite bottom layer; any other is the
// depth of a rigid base, whose interface code must be "FF" or "NF".
InputError checkBottomLayer(const ProblemDataSet& dataSet, AnalysisWorkArea& work, float thickness) {
  const int layers = work.layerCount;
  if (thickness < 0.0f) return InputError::LayerData;
  if (thickness == 0.0f) {
    work.finiteLayerCount = layers - 1;
    work.bottom = solver::StructureBottom::SemiInfinite;
    return InputError::None;
  }
  work.finiteLayerCount = layers;
  const std::string_view code = dataSet.baseInterface.view();
  if (code == "FF") {
    work.bottom = solver::StructureBottom::RigidFullFriction;
  } else if (code == "NF") {
    work.bottom = solver::StructureBottom::RigidNoFriction;
  } else {
    return InputError::BaseInterface;
  }
  return InputError::None;
}

InputError checkLayers(const ProblemDataSet& dataSet, AnalysisWorkArea& work) {
  const int layers = work.layerCount;
  for (int i = 0; i < layers; ++i) {
    if (work.modulus[i] <= 0.0f) return InputError::LayerData;
    if (work.poissonRatio[i] <= 0.0f || work.poissonRatio[i] > 0.99f) return InputError::LayerData;
    const float thickness = dataSet.thickness[i];
    if (i < layers - 1) {
      if (thickness <= 0.0f) return InputError::LayerData;
    } else if (const InputError error = checkBottomLayer(dataSet, work, thickness); error != InputError::None) {
      return error;
    }
  }
  work.interfaceCount = layers - 1;
  return InputError::None;
}

// Exactly one of total load, pressure and radius is 0 and the other two are
// positive; the missing one is derived into the work area.
InputError completeLoad(AnalysisWorkArea& work) {
  const float load = work.totalLoad;
  const float pressure = work.contactPressure;
  const float radius = work.loadRadius;
  const int zeros = (load == 0.0f) + (pressure == 0.0f) + (radius == 0.0f);
  if (zeros != 1 || load < 0.0f || pressure < 0.0f || radius < 0.0f) return InputError::Load;
  // In double precision, each derived value rounded to a float.
  const LoadQuantity missing = radius == 0.0f     ? LoadQuantity::Radius
                               : pressure == 0.0f ? LoadQuantity::Pressure
                                                  : LoadQuantity::Force;
  const CircleLoad<double> completed = completedCircleLoad<double>({load, pressure, radius}, missing, classicInversePi);
  work.totalLoad = toFloat(completed.force);
  work.contactPressure = toFloat(completed.pressure);
  work.loadRadius = toFloat(completed.radius);
  return InputError::None;
}

InputError sortDepths(AnalysisWorkArea& work) {
  const int count = work.depthCount;
  for (int i = 0; i < count; ++i)
    if (work.depthZ[i] < 0.0f) return InputError::Depth;
  sortAscending(work.depthZ.data(), count);
  for (int i = 0; i + 1 < count; ++i)
    if (work.depthZ[i] == work.depthZ[i + 1]) return InputError::Depth;
  return InputError::None;
}

// Layer bottom depths, and the sums of every subset of the doubled
// thicknesses in the order the surface system visits them.
void deriveLayerDepths(const ProblemDataSet& dataSet, AnalysisWorkArea& work) {
  const auto& h = dataSet.thickness;
  work.imageSum[0] = 0.0f;
  work.bottomDepth[0] = h[0];
  if (work.layerCase == solver::LayerCase::SingleLayer) {
    work.imageSum[1] = 2.0f * h[0];
    work.imageCount = 1 << work.finiteLayerCount;
    return;
  }
  for (int i = 1; i < work.finiteLayerCount; ++i) work.bottomDepth[i] = work.bottomDepth[i - 1] + h[i];
  work.imageCount = 1 << work.finiteLayerCount;
  int n = 1;
  for (int layer = work.layerCount - 1; layer >= 0; --layer) {
    for (int j = 0; j < n; ++j) work.imageSum[n + j] = 2.0f * h[layer] + work.imageSum[j];
    n *= 2;
  }
}

// Below a rigid base: drop the deeper depths and refuse a bottom Poisson's
// ratio near 0.75, where the base constants divide by 3 - 4v.
InputError trimAtRigidBase(AnalysisWorkArea& work) {
  if (!solver::hasRigidBase(work.bottom)) return InputError::None;
  const float baseDepth = work.bottomDepth[work.finiteLayerCount - 1];
  int kept = work.depthCount;
  while (kept > 0 && work.depthZ[kept - 1] > baseDepth + 0.0001f) --kept;
  work.depthCount = kept;
  const float nu = work.poissonRatio[work.layerCount - 1];
  if (nu > 0.748f && nu < 0.752f) return InputError::LayerData;
  return InputError::None;
}

bool withinMerge(float a, float b) { return std::fabs(double(a) - b) <= mergeDistance; }

// Distances of every position-load pair, sorted and merged into distinct
// distances, and each pair's index among them.
void deriveDistances(AnalysisWorkArea& work) {
  std::array<float, MaxDistances> pairDistance{};
  const int pairs = work.pointCount * work.loadCount;
  for (int p = 0; p < work.pointCount; ++p) {
    for (int l = 0; l < work.loadCount; ++l) {
      const double dx = double(work.pointX[p]) - work.loadX[l];
      const double dy = double(work.pointY[p]) - work.loadY[l];
      pairDistance[p * work.loadCount + l] = toFloat(std::sqrt(dx * dx + dy * dy));
    }
  }
  work.radius = pairDistance;
  sortAscending(work.radius.data(), pairs);
  int distinct = pairs > 0 ? 1 : 0;
  for (int i = 1; i < pairs; ++i)
    if (!withinMerge(work.radius[i], work.radius[distinct - 1])) work.radius[distinct++] = work.radius[i];
  work.radiusCount = distinct;
  for (int i = 0; i < pairs; ++i) {
    int k = 0;
    while (k + 1 < distinct && !withinMerge(pairDistance[i], work.radius[k])) ++k;
    work.pairRadius[i] = k;
  }
}

void setFirstDistance(AnalysisWorkArea& work) {
  const float first = work.radius[0];
  work.scaleLength = first > work.loadRadius + 0.0001f ? first : work.loadRadius;
  if (first > 0.0001f) {
    work.currentRadius = first;
    work.distanceKind = solver::DistanceKind::OffAxis;
  } else {
    work.currentRadius = 0.0f;
    work.distanceKind = solver::DistanceKind::OnAxis;
  }
  work.radiusIndex = 0;
}

}  // namespace

void copyDataSet(const ProblemDataSet& dataSet, AnalysisWorkArea& work) {
  work.layerCount = dataSet.layerCount;
  work.loadCount = dataSet.loadCount;
  work.pointCount = dataSet.pointCount;
  work.depthCount = dataSet.depthCount;
  copyFirst(work.poissonRatio, dataSet.poissonRatio, dataSet.layerCount);
  copyFirst(work.modulus, dataSet.modulus, dataSet.layerCount);
  copyFirst(work.loadX, dataSet.loadX, dataSet.loadCount);
  copyFirst(work.loadY, dataSet.loadY, dataSet.loadCount);
  copyFirst(work.pointX, dataSet.pointX, dataSet.pointCount);
  copyFirst(work.pointY, dataSet.pointY, dataSet.pointCount);
  copyFirst(work.depthZ, dataSet.depthZ, dataSet.depthCount);
  work.totalLoad = dataSet.totalLoad;
  work.contactPressure = dataSet.contactPressure;
  work.loadRadius = dataSet.loadRadius;
  work.intervalCount = solver::IntervalCount;
  work.pointsPerInterval = solver::PointsPerInterval;
  work.exponentLimit = 68.0f;
  work.convergenceTolerance = 0.0001f;
}

InputError checkInput(const ProblemDataSet& dataSet, AnalysisWorkArea& work) {
  InputError error = checkCounts(work);
  if (error == InputError::None) error = checkLayers(dataSet, work);
  if (error == InputError::None) error = completeLoad(work);
  if (error == InputError::None) error = sortDepths(work);
  if (error != InputError::None) return error;
  deriveLayerDepths(dataSet, work);
  if (error = trimAtRigidBase(work); error != InputError::None) return error;
  deriveDistances(work);
  setFirstDistance(work);
  work.loadScale = work.loadRadius * work.contactPressure;
  return InputError::None;
}

}  // namespace lamso5::classic
