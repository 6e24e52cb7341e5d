// The converged engine's own problem model: any number of layers, each
// interface bonded, frictionless or a shear spring, any number of circular
// loads each with its own pressure and radius, and any (x, y, z) points.
#pragma once

#include <array>
#include <string>
#include <vector>

namespace lamso5::converged {

// What the bottom layer rests on.
enum class Bottom {
  SemiInfinite,         // the last layer extends downwards without end
  RigidFullFriction,    // the last layer is bonded to a rigid base
  RigidNoFriction,      // the last layer slides freely on a rigid base
};

// How two adjacent layers are joined.
enum class Bond {
  Bonded,        // stresses and displacements continuous
  Frictionless,  // no shear; horizontal displacements free to differ
  Spring,        // shear stress = stiffness x jump in horizontal displacement
};

struct Layer {
  double thickness = 0;  // ignored for the last layer on a semi-infinite bottom
  double modulus = 0;
  double poisson = 0;
};

struct Interface {
  Bond bond = Bond::Bonded;
  double stiffness = 0;  // stress per length; used by Bond::Spring only
};

struct Structure {
  std::vector<Layer> layers;          // top to bottom
  std::vector<Interface> interfaces;  // layers.size() - 1 entries; empty means all bonded
  Bottom bottom = Bottom::SemiInfinite;
};

// A uniform vertical pressure on a circle of the surface (positive = downwards).
struct Load {
  double x = 0;
  double y = 0;
  double pressure = 0;
  double radius = 0;
};

// At a depth that is exactly an interface, which layer the point belongs to.
enum class InterfaceSide { Upper, Lower };

struct Point {
  double x = 0;
  double y = 0;
  double z = 0;  // depth below the surface, >= 0
  InterfaceSide side = InterfaceSide::Upper;
};

struct Problem {
  Structure structure;
  std::vector<Load> loads;
  std::vector<Point> points;
};

struct Options {
  // Stresses within tolerance x the largest load pressure, displacements
  // within tolerance x the largest displacement magnitude, at every point
  // however far from the loads, for every tolerance from 1e-3 to 1e-10
  // (measured against independent references; below 1e-10 rounding takes
  // its share). Strains follow from the stresses by Hooke's law: within
  // tolerance x the largest load pressure x 2 (1 + nu) / E of the point's
  // layer.
  double tolerance = 1e-6;
};

// The 27 quantities in the classic engine's order, signs and units:
// SXX SYY SZZ SXY SXZ SYZ PS1 PS2 PS3 PSS1 PSS2 PSS3 UX UY UZ
// EXX EYY EZZ EXY EXZ EYZ PE1 PE2 PE3 PSE1 PSE2 PSE3.
inline constexpr int QuantityCount = 27;
using Quantities = std::array<double, QuantityCount>;

struct PointResult {
  int layer = 0;  // 0-based index of the layer the point was evaluated in
  Quantities values{};
};

struct Results {
  std::vector<PointResult> points;  // one per Problem::points, same order
};

}  // namespace lamso5::converged
