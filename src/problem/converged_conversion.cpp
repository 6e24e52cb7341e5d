// The conversion of a problem description to the converged engine's model.
#include "problem/converged_conversion.h"

namespace lamso5::problem {
namespace {

// Layers and interfaces keep the description's order. A layer without a thickness is passed on as
// 0, and without a base the bottom keeps the model's default.
converged::Structure structureOf(const ProblemDescription& description) {
  converged::Structure structure;
  for (const LayerDescription& layer : description.layers)
    structure.layers.push_back({layer.thickness.value_or(0), layer.modulus, layer.poisson});
  for (const InterfaceDescription& interface : description.interfaces) {
    converged::Interface joined;
    switch (interface.bond) {
      case BondKind::Bonded: joined.bond = converged::Bond::Bonded; break;
      case BondKind::Frictionless: joined.bond = converged::Bond::Frictionless; break;
      case BondKind::Slip: joined.bond = converged::Bond::Spring; break;
    }
    // Copied for every kind of bond, not only for slip.
    joined.stiffness = interface.stiffness;
    structure.interfaces.push_back(joined);
  }
  if (description.base)
    structure.bottom = description.base->friction == BaseFriction::Full ? converged::Bottom::RigidFullFriction
                                                                 : converged::Bottom::RigidNoFriction;
  return structure;
}

}  // namespace

// Every point is paired with every depth, points varying fastest. With 3 points, the third point
// at the second depth is entry 1 x 3 + 2 = 5. Problem points and origins grow together, so
// origins[i] tells which point, depth and layer entry i came from.
ConvergedConversion toConvergedProblem(const ProblemDescription& description) {
  ConvergedConversion out;
  out.problem.structure = structureOf(description);
  for (const LoadDescription& load : description.loads)
    out.problem.loads.push_back({load.x, load.y, load.completed.pressure, load.completed.radius});
  const std::vector<PointDescription> points = expandedPoints(description);
  // The 0 is only a placeholder: without a base the value is not used.
  const double baseDepth = description.base ? layerBottoms(description).back() : 0;
  for (std::size_t d = 0; d < description.depths.size(); ++d) {
    ResolvedDepth depth = resolveDepth(description, description.depths[d]);
    // Nothing is computed below a rigid base, so a deeper depth is moved up to it: layers of 10
    // and 20 put the base at 30, and a depth of 35 becomes 30.
    if (description.base && depth.z > baseDepth) depth.z = baseDepth;
    // At an interface the same z belongs to two layers, and the side tells which one is meant.
    const auto side = depth.lowerSide ? converged::InterfaceSide::Lower : converged::InterfaceSide::Upper;
    for (std::size_t p = 0; p < points.size(); ++p) {
      out.problem.points.push_back({points[p].x, points[p].y, depth.z, side});
      out.origins.push_back({static_cast<int>(p), static_cast<int>(d), depth.layer});
    }
  }
  return out;
}

converged::Quantities quantitiesInUnits(const converged::Quantities& values, const Units& from, const Units& to) {
  // SXX .. PSS3 are stresses, UX UY UZ displacements, the rest strains.
  constexpr int stressCount = 12;
  // One past the last displacement: indices 12 to 14 are lengths.
  constexpr int displacementEnd = 15;
  // Starting from a copy carries the strains over unchanged, as they have no unit.
  converged::Quantities out = values;
  for (int i = 0; i < stressCount; ++i) out[i] = convertStress(values[i], from.stress, to.stress);
  for (int i = stressCount; i < displacementEnd; ++i) out[i] = convertLength(values[i], from.length, to.length);
  return out;
}

}  // namespace lamso5::problem
