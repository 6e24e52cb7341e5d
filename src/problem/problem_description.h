// A problem as a problem file describes it: units, layers, base,
// interfaces, loads, evaluation points and depths, and the engine asked for.
#pragma once

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "problem/units.h"

namespace lamso5::problem {

struct LayerDescription {
  std::optional<double> thickness;  // absent: the semi-infinite last layer
  double modulus = 0;
  double poisson = 0;
};

enum class BaseFriction { Full, None };

// A rigid base under the last layer, which then has a thickness.
struct RigidBase {
  BaseFriction friction = BaseFriction::Full;
};

enum class BondKind { Bonded, Frictionless, Slip };

struct InterfaceDescription {
  BondKind bond = BondKind::Bonded;
  double stiffness = 0;  // stress per length; BondKind::Slip only
};

// Force, pressure and radius of one circular load.
struct LoadTriple {
  double force = 0;
  double pressure = 0;
  double radius = 0;
};

struct LoadDescription {
  double x = 0;
  double y = 0;
  // What the file gives (two or all three of them).
  std::optional<double> force;
  std::optional<double> pressure;
  std::optional<double> radius;
  // All three, the missing one computed (completeLoads); force in the
  // file's force unit.
  LoadTriple completed;
};

struct PointDescription {
  double x = 0;
  double y = 0;
};

// Every combination of the x and y values, x outer, y inner.
struct GridDescription {
  std::vector<double> x;
  std::vector<double> y;
};

enum class LayerEnd { Top, Bottom };

// A depth named by the layer it belongs to: the top or bottom of layer
// `layer` (counted from 1).
struct LayerSelector {
  int layer = 1;
  LayerEnd at = LayerEnd::Top;
};

// A number (depth below the surface) or a layer selector.
using DepthDescription = std::variant<double, LayerSelector>;

enum class EngineChoice { NotGiven, Classic, Converged };

// What a problem is read for: an analysis needs loads, points and depths; a
// structure for backcalculation needs none of them and may give the ranges
// of the fit.
enum class Purpose { Analysis, Backcalculation };

// The range of one layer's fitted modulus (the layer's modulus is the
// seed), or the modulus held at its value.
struct LayerFit {
  std::optional<double> min;
  std::optional<double> max;
  bool fixed = false;
};

// The depth below the surface to the rigid base left to the fit (the last
// layer's thickness gives the seed), within optional bounds.
struct BaseDepthFit {
  std::optional<double> min;
  std::optional<double> max;
};

struct FitRanges {
  std::vector<LayerFit> layers;  // one per layer
  std::optional<BaseDepthFit> baseDepth;
};

// Where a problem came from: its file, its position there (from 1) and how
// many problems the file holds.
struct FilePosition {
  std::string fileName;
  int index = 1;
  int count = 1;
};

struct ProblemDescription {
  std::string title;
  Units units = usUnits;
  std::vector<LayerDescription> layers;          // top to bottom
  std::optional<RigidBase> base;          // absent: the last layer is semi-infinite
  std::vector<InterfaceDescription> interfaces;  // empty, or one per pair of adjacent layers
  std::vector<LoadDescription> loads;
  std::vector<PointDescription> points;  // used when grid is absent
  std::optional<GridDescription> grid;
  std::vector<DepthDescription> depths;
  EngineChoice engine = EngineChoice::NotGiven;
  std::optional<FitRanges> fit;  // set for a structure read for backcalculation
  FilePosition position;
};

// The same problem in other units: every length, stress, force and
// stiffness converted; the loads completed anew.
ProblemDescription convertUnits(const ProblemDescription& description, const Units& to);

// The evaluation points in the horizontal plane: the list, or the grid's
// combinations.
std::vector<PointDescription> expandedPoints(const ProblemDescription& description);

// Fills every load's completed triple from what it gives: with two given
// the third follows from force = pressure x pi x radius^2, using the classic
// input check's 1/pi (0.3183099) so that both engines see the same load.
// Loads giving fewer than two positive quantities are left as they are.
void completeLoads(ProblemDescription& description);

// Depths below the surface of the layers' bottoms, top to bottom (the
// semi-infinite last layer has none).
std::vector<double> layerBottoms(const ProblemDescription& description);

// Where a depth is evaluated: its depth below the surface, the layer (from 1)
// and, at an interface, whether the upper or lower layer's side is meant.
struct ResolvedDepth {
  double z = 0;
  int layer = 1;
  bool lowerSide = false;  // true: the top of layer `layer` below an interface
};

// A number up to 0.001 in below an interface belongs to the layer above it,
// as in the classic engine, and is taken at the interface itself. The
// selector's layer must exist and have the end named.
ResolvedDepth resolveDepth(const ProblemDescription& description, const DepthDescription& depth);

}  // namespace lamso5::problem
