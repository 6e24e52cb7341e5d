// Conversion of a classic data set for the converged engine; the load is
// completed in single precision.
#include "results/data_set_conversion.h"

#include <algorithm>

#include "model/circle_load.h"

namespace lamso5::results {
namespace {

using converged::Bottom;

// 1/pi as the classic check's printed 0.3183099, rounded to a float.
constexpr float inversePi = 0.3183099f;

std::optional<CircleLoad<float>> completeLoad(const ProblemDataSet& d) {
  const float total = d.totalLoad, q = d.contactPressure, a = d.loadRadius;
  // Exactly one of the three must be 0, as that marks the one to derive. Force 9000, pressure 80
  // and radius 0 count one zero, so the radius is derived; two zeros leave too little to go on,
  // and none leaves nothing to derive.
  const int zeros = (total == 0) + (q == 0) + (a == 0);
  if (zeros != 1 || total < 0 || q < 0 || a < 0) return std::nullopt;
  const LoadQuantity missing = a == 0 ? LoadQuantity::Radius : q == 0 ? LoadQuantity::Pressure : LoadQuantity::Force;
  return completedCircleLoad<float>({total, q, a}, missing, inversePi);
}

}  // namespace

std::optional<converged::Problem> convergedProblemOf(const ProblemDataSet& d) {
  const int layerCount = clampCount(d.layerCount, MaxLayers);
  // An empty structure must be turned away here, because the last layer is read below at
  // layerCount - 1.
  if (layerCount == 0) return std::nullopt;
  converged::Problem problem;
  converged::Structure& s = problem.structure;
  double baseDepth = 0;
  for (int i = 0; i < layerCount; ++i) {
    s.layers.push_back({d.thickness[i], d.modulus[i], d.poissonRatio[i]});
    baseDepth += d.thickness[i];
  }
  // A last thickness of 0 decides the matter alone, and the base code is then not looked at. Any
  // other thickness needs one of the two codes.
  if (d.thickness[layerCount - 1] == 0) {
    s.bottom = Bottom::SemiInfinite;
  } else if (d.baseInterface.view() == "FF") {
    s.bottom = Bottom::RigidFullFriction;
  } else if (d.baseInterface.view() == "NF") {
    s.bottom = Bottom::RigidNoFriction;
  } else {
    return std::nullopt;
  }
  const auto load = completeLoad(d);
  if (!load) return std::nullopt;
  for (int i = 0; i < clampCount(d.loadCount, MaxLoads); ++i)
    problem.loads.push_back({d.loadX[i], d.loadY[i], load->pressure, load->radius});

  // A copy is sorted, so the data set keeps its own order. convergedDataSet matches these depths
  // by position with those the input check processed.
  std::vector<double> depths(d.depthZ.begin(), d.depthZ.begin() + clampCount(d.depthCount, MaxDepths));
  std::sort(depths.begin(), depths.end());
  for (double z : depths) {
    if (s.bottom != Bottom::SemiInfinite) {
      // The classic engine keeps a depth up to 0.0001 below the base.
      if (z > baseDepth + 0.0001f) continue;
      z = std::min(z, baseDepth);
    }
    // Positions run inside each depth, the order that convergedDataSet's index d * pointCount + p
    // expects.
    for (int p = 0; p < clampCount(d.pointCount, MaxPoints); ++p) problem.points.push_back({d.pointX[p], d.pointY[p], z});
  }
  return problem;
}

}  // namespace lamso5::results
