// The checks run in a fixed order and stop at the first error; after them
// the load is completed and the depths, layer depths, image sums and
// distinct distances are derived.
#include "analysis/input_check.h"

#include <cmath>
#include <utility>

#include "analysis/engine.h"

namespace lamso5::analysis {
namespace {

// Turns a raw data set into a checked work area, in two stages: copyDataSet fills the area, then
// checkInput validates it and derives the tables. Thicknesses, total load and base interface code
// are read from the data set itself, so both objects must describe the same problem. The order of
// the steps matters: the count checks bound every later loop, the layer check sets the finite
// layer count that the depth tables use, and the sorted depths and distances are what trimming and
// merging rely on.
enum InputError : int {
  LayerCountError = 1,
  PointCountError = 2,
  DepthCountError = 3,
  LoadError = 4,
  LayerDataError = 5,
  DepthError = 6,
  LoadCountError = 7,
  BaseInterfaceError = 8,
};

// Distances closer than this are computed once.
constexpr float mergeDistance = 0.02f;

bool outside(int count, int low, int high) { return count < low || count > high; }

// The counts are not yet checked when this runs, so the clamp to N keeps an oversized count from
// running past the arrays.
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

// The layer count comes first and the load count second, so a data set with bad load and point
// counts reports 7, not 2.
int checkCounts(AnalysisWorkArea& work) {
  const int layers = work.layerCount;
  if (outside(layers, 1, MaxLayers)) return LayerCountError;
  work.layerCase = layers == 1 ? 3 : (layers == 2 ? 2 : 1);
  if (outside(work.loadCount, 1, MaxLoads)) return LoadCountError;
  if (outside(work.pointCount, 1, MaxPoints)) return PointCountError;
  if (outside(work.depthCount, 1, MaxDepths)) return DepthCountError;
  return 0;
}

// Thickness 0 marks a last layer without a bottom, which finiteLayerCount then leaves out. A
// positive thickness puts a rigid base under it, and only then is the interface code read;
// anything but FF or NF is refused.
int checkBottomLayer(const ProblemDataSet& dataSet, AnalysisWorkArea& work, float thickness) {
  const int layers = work.layerCount;
  if (thickness < 0.0f) return LayerDataError;
  if (thickness == 0.0f) {
    work.finiteLayerCount = layers - 1;
    work.bottomCase = 2;
    work.baseKind = 1;
    return 0;
  }
  work.finiteLayerCount = layers;
  work.bottomCase = 1;
  work.baseKind = 2;
  const std::string_view code = dataSet.baseInterface.view();
  if (code == "FF") {
    work.baseFriction = 1;
  } else if (code == "NF") {
    work.baseFriction = 2;
  } else {
    return BaseInterfaceError;
  }
  return 0;
}

int checkLayers(const ProblemDataSet& dataSet, AnalysisWorkArea& work) {
  const int layers = work.layerCount;
  for (int i = 0; i < layers; ++i) {
    if (work.modulus[i] <= 0.0f) return LayerDataError;
    if (work.poissonRatio[i] <= 0.0f || work.poissonRatio[i] > 0.99f) return LayerDataError;
    const float thickness = dataSet.thickness[i];
    // Only the last layer may have thickness 0, because the layers above it need a bottom for the
    // next one to start at.
    if (i < layers - 1) {
      if (thickness <= 0.0f) return LayerDataError;
    } else if (const int error = checkBottomLayer(dataSet, work, thickness)) {
      return error;
    }
  }
  work.interfaceCount = layers - 1;
  return 0;
}

// Exactly one of total load, pressure and radius is 0 and the other two are
// positive; the missing one is derived.
int completeLoad(ProblemDataSet& dataSet, AnalysisWorkArea& work) {
  const float load = dataSet.totalLoad;
  const float pressure = work.contactPressure;
  const float radius = work.loadRadius;
  const int zeros = (load == 0.0f) + (pressure == 0.0f) + (radius == 0.0f);
  if (zeros != 1 || load < 0.0f || pressure < 0.0f || radius < 0.0f) return LoadError;
  // The constant is rounded to float first, while the products below run in double; changing
  // either precision can shift the last digits of the results.
  const double inversePi = static_cast<float>(1.0 / 3.14159265358979323846);  // 0.3183099
  // Load 9000 at pressure 100 gives sqrt(0.3183099 * 9000 / 100), a radius of about 5.352. A
  // derived radius or pressure goes to the work area only, and the data set keeps its 0.
  if (radius == 0.0f) {
    work.loadRadius = static_cast<float>(std::sqrt(inversePi * load / pressure));
  } else if (pressure == 0.0f) {
    work.contactPressure = static_cast<float>(inversePi * load / (double(radius) * radius));
  } else {
    dataSet.totalLoad = static_cast<float>(double(radius) * radius * pressure / inversePi);
  }
  return 0;
}

// Depth 0 is allowed, a negative depth is not. Sorting brings equal depths next to each other, so
// comparing neighbours finds any repeat: 10, 0, 10 becomes 0, 10, 10 and is refused.
int sortDepths(AnalysisWorkArea& work) {
  const int count = work.depthCount;
  for (int i = 0; i < count; ++i)
    if (work.depthZ[i] < 0.0f) return DepthError;
  sortAscending(work.depthZ.data(), count);
  for (int i = 0; i + 1 < count; ++i)
    if (work.depthZ[i] == work.depthZ[i + 1]) return DepthError;
  return 0;
}

// Layer bottom depths, and the sums of every subset of the doubled
// thicknesses in the order the surface system visits them.
void deriveLayerDepths(const ProblemDataSet& dataSet, AnalysisWorkArea& work) {
  const auto& h = dataSet.thickness;
  work.imageSum[0] = 0.0f;
  work.bottomDepth[0] = h[0];
  // A single layer has just two sums, 0 and twice its thickness; imageCount is 2 over a rigid base
  // and 1 without one.
  if (work.layerCase == 3) {
    work.imageSum[1] = 2.0f * h[0];
    work.imageCount = 1 << work.finiteLayerCount;
    return;
  }
  for (int i = 1; i < work.finiteLayerCount; ++i) work.bottomDepth[i] = work.bottomDepth[i - 1] + h[i];
  work.imageCount = 1 << work.finiteLayerCount;
  int n = 1;
  // Each pass doubles the filled part by adding one layer's doubled thickness to all sums so far,
  // from the last layer up. Thicknesses 4 and 6 over a rigid base give 0, 12 after the first pass
  // and 0, 12, 8, 20 after the second.
  for (int layer = work.layerCount - 1; layer >= 0; --layer) {
    for (int j = 0; j < n; ++j) work.imageSum[n + j] = 2.0f * h[layer] + work.imageSum[j];
    n *= 2;
  }
}

// Below a rigid base: drop the deeper depths and refuse a bottom Poisson's
// ratio near 0.75, where the base constants divide by 3 - 4v.
int trimAtRigidBase(AnalysisWorkArea& work) {
  if (work.baseKind != 2) return 0;
  const float baseDepth = work.bottomDepth[work.finiteLayerCount - 1];
  int kept = work.depthCount;
  while (kept > 0 && work.depthZ[kept - 1] > baseDepth + 0.0001f) --kept;
  // Dropping from the end is enough because sortDepths has run. The count falls to 0 when every
  // depth lies below the base, and the input is still accepted.
  work.depthCount = kept;
  const float nu = work.poissonRatio[work.layerCount - 1];
  if (nu > 0.748f && nu < 0.752f) return LayerDataError;
  return 0;
}

bool withinMerge(float a, float b) { return std::fabs(double(a) - b) <= mergeDistance; }

// Distances of every position-load pair, sorted and merged into distinct
// distances, and each pair's index among them.
void deriveDistances(AnalysisWorkArea& work) {
  // Pair (p, l) sits at p * loadCount + l, and pairRadius uses the same index: with 3 loads, point
  // 2 and load 1 are entry 7.
  std::array<float, MaxDistances> pairDistance{};
  const int pairs = work.pointCount * work.loadCount;
  for (int p = 0; p < work.pointCount; ++p) {
    for (int l = 0; l < work.loadCount; ++l) {
      const double dx = double(work.pointX[p]) - work.loadX[l];
      const double dy = double(work.pointY[p]) - work.loadY[l];
      pairDistance[p * work.loadCount + l] = static_cast<float>(std::sqrt(dx * dx + dy * dy));
    }
  }
  // A copy is sorted, since pairDistance must keep its pair order for the lookup at the end.
  work.radius = pairDistance;
  sortAscending(work.radius.data(), pairs);
  int distinct = pairs > 0 ? 1 : 0;
  // Each distance is compared with the last one kept, not with its neighbour, so a chain of small
  // gaps cannot collapse into one: 0, 0.015, 0.03 keeps 0 and 0.03.
  for (int i = 1; i < pairs; ++i)
    if (!withinMerge(work.radius[i], work.radius[distinct - 1])) work.radius[distinct++] = work.radius[i];
  work.radiusCount = distinct;
  for (int i = 0; i < pairs; ++i) {
    // The first match wins, so 0.015 in that example takes index 0 although 0.03 is also near
    // enough.
    int k = 0;
    while (k + 1 < distinct && !withinMerge(pairDistance[i], work.radius[k])) ++k;
    work.pairRadius[i] = k;
  }
}

// The distances are sorted, so the first is the smallest. The scale is the larger of it and the
// load radius, which completeLoad must have filled in by now; a distance up to 0.0001 counts as
// exactly 0 and gets its own kind.
void setFirstDistance(AnalysisWorkArea& work) {
  const float first = work.radius[0];
  work.scaleLength = first > work.loadRadius + 0.0001f ? first : work.loadRadius;
  if (first > 0.0001f) {
    work.currentRadius = first;
    work.radiusKind = 1;
  } else {
    work.currentRadius = 0.0f;
    work.radiusKind = 2;
  }
  work.radiusIndex = 0;
}

}  // namespace

// Counts are copied as given, not clamped, so that checkCounts can still see and refuse one that
// is out of range.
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
  work.contactPressure = dataSet.contactPressure;
  work.loadRadius = dataSet.loadRadius;
  work.intervalCount = solver::IntervalCount;
  work.pointsPerInterval = solver::PointsPerInterval;
  work.exponentLimit = 68.0f;
  work.convergenceTolerance = 0.0001f;
}

int checkInput(ProblemDataSet& dataSet, AnalysisWorkArea& work) {
  if (const int error = checkCounts(work)) return error;
  if (const int error = checkLayers(dataSet, work)) return error;
  if (const int error = completeLoad(dataSet, work)) return error;
  if (const int error = sortDepths(work)) return error;
  deriveLayerDepths(dataSet, work);
  if (const int error = trimAtRigidBase(work)) return error;
  deriveDistances(work);
  setFirstDistance(work);
  // Either factor may have been 0 on entry, so this product has to wait until completeLoad has
  // run.
  work.loadScale = work.loadRadius * work.contactPressure;
  return 0;
}

// Message n stands at position n - 1, so the list must keep the order of InputError. The views
// point at literals and stay valid after the call.
std::string_view inputErrorMessage(int errorNumber) {
  static constexpr std::string_view messages[] = {
      "NUMBER OF ELASTIC LAYERS OUTSIDE LIMIT OF 1 - 5",
      "NUMBER OF XY VALUES OUTSIDE LIMIT OF 1 - 10",
      "NUMBER OF Z VALUES OUTSIDE LIMIT OF 1 - 10",
      "LOAD IMPROPERLY DESCRIBED",
      "ELASTIC LAYER DATA IMPROPER",
      "Z VALUE IMPROPER",
      "NUMBER OF LOADS OUTSIDE LIMIT OF 1 - 10",
      "RIGID BASE INTERFACE IMPROPERLY DEFINED",
  };
  if (errorNumber < 1 || errorNumber > 8) return {};
  return messages[errorNumber - 1];
}

}  // namespace lamso5::analysis
