// The analysis work area: the copy of the data set the analysis works on,
// the tables the input check derives, the numeric tables of the solution and
// the results of every depth. One instance per analysis, allocated once by
// its owner (it is large) and reused; nothing in it is allocated during a run.
#pragma once

#include <array>
#include <cstdint>

#include "model/problem_data.h"
#include "solver/solver_work_area.h"

namespace lamso5::classic {

static_assert(solver::MaxLayers == MaxLayers && solver::MaxDepths == MaxDepths &&
              solver::MaxDistances == MaxPoints * MaxLoads);

inline constexpr int MaxDistances = solver::MaxDistances;
inline constexpr int ResultGroupCount = 9;
inline constexpr int ResultComponentCount = 3;

// Result groups, the first index of `results`; each has three components.
enum ResultGroup : int {
  NormalStresses = 0,        // SXX SYY SZZ, psi
  ShearStresses = 1,         // SXY SXZ SYZ, psi
  PrincipalStresses = 2,     // PS 1..3, largest first
  PrincipalShearStresses = 3,// PSS 1..3
  Displacements = 4,         // UX UY UZ, inches
  NormalStrains = 5,         // EXX EYY EZZ
  ShearStrains = 6,          // EXY EXZ EYZ, engineering
  PrincipalStrains = 7,      // PE 1..3
  PrincipalShearStrains = 8, // PSE 1..3
};

// results[group][component][point] of one depth.
using PointResults = std::array<
    std::array<std::array<float, MaxPoints>, ResultComponentCount>, ResultGroupCount>;

// The finished results of one depth, kept for every depth of a run.
struct DepthResult {
  float depth = 0;             // Z, inches
  std::int32_t layerNumber = 0;  // 1 = top layer, as the reports number them
  // values[point][group][component]
  std::array<std::array<std::array<float, ResultComponentCount>, ResultGroupCount>, MaxPoints>
      values{};
  bool allFinite = true;  // every value of every position is a number
};

// The surface conditions the engine checks its solution against, as it
// computed them apart from the requested results (result_check.h judges
// them).
struct SurfaceCheck {
  bool evaluated = false;    // false until the responses are computed
  float verticalStress = 0;  // SZZ at z = 0 under a load centre, psi; exact: -contactPressure
  float shearStress = 0;     // SRZ at z = 0 halfway to the load's edge, psi; exact: 0
};

// The numeric fields (layers, integration settings, tables, radiusResults,
// currentLayer, radiusIndex, ...) come from solver::SolverWorkArea. All
// arrays are 0-based (element 0 is layer 1, load 1, position 1, depth 1), and
// so are the index fields: currentLayer, depthLayer, radiusIndex,
// depthIndex and pairRadius hold 0-based indices.
struct AnalysisWorkArea : solver::SolverWorkArea {
  // Copied from the data set.
  std::int32_t loadCount = 0;
  std::int32_t pointCount = 0;
  std::int32_t depthCount = 0;  // reduced below a rigid base
  std::array<float, MaxLoads> loadX{};
  std::array<float, MaxLoads> loadY{};
  std::array<float, MaxPoints> pointX{};
  std::array<float, MaxPoints> pointY{};
  std::array<float, MaxDepths> depthZ{};  // sorted ascending and trimmed
  // The load as given, the missing one of the three completed.
  float totalLoad = 0;        // lb
  float contactPressure = 0;  // psi; loadRadius (inches) is a solver field

  // Derived by the input check.
  std::array<float, MaxDistances> radius{};  // distinct distances, ascending
  std::int32_t radiusCount = 0;
  // For pair (position p, load l), entry p x loadCount + l: the index of its
  // distance in `radius`.
  std::array<std::int32_t, MaxDistances> pairRadius{};

  // Filled by the loop over distances and depths.
  std::array<std::int32_t, MaxDepths> depthLayer{};  // layer index of each depth
  SurfaceCheck surfaceCheck{};

  // Results: the current depth, and every depth evaluated so far.
  PointResults results{};
  std::array<DepthResult, MaxDepths> depthResults{};
};

}  // namespace lamso5::classic
