// Conversion of a classic data set; the load completion follows the classic
// input check in single precision, so both engines load the same circle.
#include "converged/classic_conversion.h"

#include <algorithm>
#include <cmath>

namespace lamso5::converged {
namespace {

// The classic check's 1/pi, rounded to single precision.
constexpr float inversePi = 0.3183099f;

struct CircleLoad {
  double pressure, radius;
};

std::optional<CircleLoad> completeLoad(const ProblemDataSet& d) {
  const float total = d.totalLoad, q = d.contactPressure, a = d.loadRadius;
  const int zeros = (total == 0) + (q == 0) + (a == 0);
  if (zeros != 1 || total < 0 || q < 0 || a < 0) return std::nullopt;
  if (a == 0) return CircleLoad{q, std::sqrt(inversePi * total / q)};
  if (q == 0) return CircleLoad{inversePi * total / (a * a), a};
  return CircleLoad{q, a};
}

}  // namespace

std::optional<Problem> problemFromDataSet(const ProblemDataSet& d) {
  const int layerCount = clampCount(d.layerCount, MaxLayers);
  if (layerCount == 0) return std::nullopt;
  Problem problem;
  Structure& s = problem.structure;
  double baseDepth = 0;
  for (int i = 0; i < layerCount; ++i) {
    s.layers.push_back({d.thickness[i], d.modulus[i], d.poissonRatio[i]});
    baseDepth += d.thickness[i];
  }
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

  std::vector<double> depths(d.depthZ.begin(), d.depthZ.begin() + clampCount(d.depthCount, MaxDepths));
  std::sort(depths.begin(), depths.end());
  for (double z : depths) {
    if (s.bottom != Bottom::SemiInfinite) {
      // The classic engine keeps a depth up to 0.0001 below the base.
      if (z > baseDepth + 0.0001f) continue;
      z = std::min(z, baseDepth);
    }
    for (int p = 0; p < clampCount(d.pointCount, MaxPoints); ++p) problem.points.push_back({d.pointX[p], d.pointY[p], z});
  }
  return problem;
}

}  // namespace lamso5::converged
