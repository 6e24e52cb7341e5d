// The numeric part of the analysis work area: the layered system as the
// solution reads it, the transform-domain tables and the stored responses.
// Plain data with fixed capacities; nothing is allocated during a run.
#pragma once

#include <array>
#include <cstdint>

namespace lamso5::solver {

inline constexpr int MaxLayers = 5;
inline constexpr int MaxInterfaces = MaxLayers - 1;
inline constexpr int MaxImageSums = 32;  // 2 to the power MaxLayers
inline constexpr int MaxDistances = 100; // 10 positions x 10 loads
inline constexpr int MaxDepths = 10;
inline constexpr int IntervalCount = 46;
inline constexpr int PointsPerInterval = 4;
inline constexpr int AbscissaCount = IntervalCount * PointsPerInterval;  // 184
inline constexpr int ResponseCount = 6;

// What lies under the bottom layer.
enum class StructureBottom {
  SemiInfinite,       // the bottom layer goes on without end
  RigidFullFriction,  // a rigid base, bonded to the bottom layer
  RigidNoFriction,    // a rigid base the bottom layer slides on
};

inline constexpr bool hasRigidBase(StructureBottom bottom) { return bottom != StructureBottom::SemiInfinite; }

// The number of layers decides which coefficient solution applies.
enum class LayerCase { SingleLayer, TwoLayers, ThreeToFiveLayers };

// Whether the distance being processed is on a load's axis (r = 0), where
// the Bessel factors of the distance are 1 and 0.
enum class DistanceKind { OffAxis, OnAxis };

// Whether the depth being processed is the surface (z = 0), where the depth
// factors of the kernel are 1.
enum class DepthKind { BelowSurface, AtSurface };

using AbscissaTable = std::array<float, AbscissaCount>;
using KernelTable = std::array<float, AbscissaCount>;

// A 2 x 2 matrix, element (row, column) at [row][column], 0-based.
using Matrix2 = std::array<std::array<float, 2>, 2>;

// Coefficients of every layer for every abscissa: layer l (0 = top) and
// abscissa k (0-based) hold A, B, C, D at [l][4k], [4k+1], [4k+2], [4k+3],
// so the slot of abscissa k is 4k.
using LayerCoefficientTable = std::array<std::array<float, 4 * AbscissaCount>, MaxLayers>;

// The m-dependent blocks and the m-independent constants of the coefficient
// solution for one transform parameter. Interface i (0-based, between layers
// i and i+1) owns the block rows 4i .. 4i+3; row r is the 2 x 2 block
// [[col 0, col 2], [col 1, col 3]].
struct LayerSystemTables {
  std::array<std::array<float, 4>, 4 * MaxInterfaces> interfaceBlocks{};
  std::array<std::array<float, 2>, 4> surfaceBlocks{};
  std::array<std::array<float, 9>, MaxInterfaces> interfaceConstants{};  // U1..U9
  std::array<std::int32_t, MaxInterfaces> digitWeight{};
  Matrix2 systemMatrix{};
  Matrix2 baseBlock{};
  std::array<Matrix2, 2> baseRows{};  // the last interface's rows 1 and 3 times baseBlock
  std::array<float, 5> baseConstants{};  // B0..B4
  std::int32_t lastInterfaceRow = 0;     // 4 x (interfaceCount - 1), 0-based
  std::int32_t pathCount = 0;
};

// The six responses of one integration, in the order the integration keeps
// them.
struct ResponseSums {
  float verticalStress = 0;        // SZ
  float shearStress = 0;           // TRZ
  float radialDisplacement = 0;    // U
  float verticalDisplacement = 0;  // W
  float radialStress = 0;          // SR
  float tangentialStress = 0;      // ST
};

// Stored responses by kind, distance index and depth index:
// [0] radial stress, [1] tangential stress, [2] vertical stress, [3] shear
// stress, [4] radial displacement, [5] vertical displacement. Stresses in psi,
// positive in tension; displacements in inches, radial away from the load
// axis, vertical downward.
using RadiusResults =
    std::array<std::array<std::array<float, MaxDepths>, MaxDistances>, ResponseCount>;

// Everything the coefficient solution and the integration read and write.
// Arrays are 0-based: element 0 is layer 1, abscissa 1, distance 1, depth 1.
// currentLayer, radiusIndex and depthIndex are 0-based indices too.
struct SolverWorkArea {
  // The layered system.
  std::int32_t layerCount = 0;
  std::int32_t interfaceCount = 0;
  std::int32_t finiteLayerCount = 0;
  LayerCase layerCase = LayerCase::SingleLayer;
  StructureBottom bottom = StructureBottom::SemiInfinite;
  std::int32_t imageCount = 0;    // 2 to the power finiteLayerCount
  std::array<float, MaxLayers> modulus{};
  std::array<float, MaxLayers> poissonRatio{};
  std::array<float, MaxLayers> bottomDepth{};
  std::array<float, MaxImageSums> imageSum{};

  // Integration settings.
  std::int32_t intervalCount = IntervalCount;
  std::int32_t pointsPerInterval = PointsPerInterval;
  float exponentLimit = 68.0f;
  float convergenceTolerance = 0.0001f;

  // The load and the distance and depth being processed.
  float loadRadius = 0;
  float loadScale = 0;  // loadRadius x contactPressure
  float scaleLength = 0;
  float currentRadius = 0;
  float currentDepth = 0;
  DistanceKind distanceKind = DistanceKind::OffAxis;
  DepthKind depthKind = DepthKind::BelowSurface;
  std::int32_t currentLayer = 0;
  std::int32_t radiusIndex = 0;
  std::int32_t depthIndex = 0;
  std::int32_t windowLength = 0;
  std::int32_t windowLengthPlusOne = 0;

  // Tables.
  AbscissaTable abscissa{};
  LayerSystemTables layerTables{};
  LayerCoefficientTable layerCoefficients{};
  KernelTable j1LoadTable{};
  KernelTable j1RadiusTable{};
  KernelTable j0RadiusTable{};
  ResponseSums responseSums{};
  RadiusResults radiusResults{};
};

}  // namespace lamso5::solver
