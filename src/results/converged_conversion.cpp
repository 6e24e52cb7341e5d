// The conversion of a problem description to the converged engine's model.
#include "results/converged_conversion.h"

namespace lamso5::results {

using problem::ProblemDescription;

namespace {

converged::Structure structureOf(const ProblemDescription& description) {
  converged::Structure structure;
  for (const problem::LayerDescription& layer : description.layers)
    structure.layers.push_back({layer.thickness.value_or(0), layer.modulus, layer.poisson});
  // A description without interfaces leaves the list empty, which stands for every interface
  // bonded, so none are filled in here.
  for (const problem::InterfaceDescription& interface : description.interfaces) {
    converged::Interface joined;
    // There is no default branch: a bond kind added later needs its own case, or the interface
    // would keep the default bond of converged::Interface.
    switch (interface.bond) {
      case problem::BondKind::Bonded: joined.bond = converged::Bond::Bonded; break;
      case problem::BondKind::Frictionless: joined.bond = converged::Bond::Frictionless; break;
      case problem::BondKind::Slip: joined.bond = converged::Bond::Spring; break;
    }
    joined.stiffness = interface.stiffness;
    structure.interfaces.push_back(joined);
  }
  // Without a base, the bottom keeps the default that converged::Structure gives it.
  if (description.base)
    structure.bottom = description.base->friction == problem::BaseFriction::Full ? converged::Bottom::RigidFullFriction
                                                                 : converged::Bottom::RigidNoFriction;
  return structure;
}

}  // namespace

ConvergedConversion toConvergedProblem(const ProblemDescription& description) {
  ConvergedConversion out;
  out.problem.structure = structureOf(description);
  for (const problem::LoadDescription& load : description.loads)
    out.problem.loads.push_back({load.x, load.y, load.completed.pressure, load.completed.radius});
  // convergedProblem fills its points from the same expansion, so an origin's point index means
  // the same position in both.
  const std::vector<problem::PointDescription> points = problem::expandedPoints(description);
  const double baseDepth = description.base ? problem::layerBottoms(description).back() : 0;
  for (std::size_t d = 0; d < description.depths.size(); ++d) {
    problem::ResolvedDepth depth = problem::resolveDepth(description, description.depths[d]);
    // For a base at 20, a depth of 20.00005 becomes 20, so that no point lies below the structure.
    // The layer found by resolveDepth is kept.
    if (description.base && depth.z > baseDepth) depth.z = baseDepth;
    const auto side = depth.lowerSide ? converged::InterfaceSide::Lower : converged::InterfaceSide::Upper;
    // The points form the inner loop, and a point and its origin are added together.
    // convergedProblem relies on both: it pairs them by index and appends each depth's values in
    // this order.
    for (std::size_t p = 0; p < points.size(); ++p) {
      out.problem.points.push_back({points[p].x, points[p].y, depth.z, side});
      out.origins.push_back({static_cast<int>(p), static_cast<int>(d), depth.layer});
    }
  }
  return out;
}

QuantityValues quantitiesInUnits(const QuantityValues& values, const problem::Units& from, const problem::Units& to) {
  QuantityValues out = values;
  for (const QuantityInfo& info : quantities) {
    // A reference into the copy, so the cases below convert in place and a quantity without a unit
    // keeps its copied value.
    double& value = out.at(info.quantity);
    switch (info.unit) {
      case UnitKind::Stress: value = problem::convertStress(value, from.stress, to.stress); break;
      case UnitKind::Length: value = problem::convertLength(value, from.length, to.length); break;
      case UnitKind::None: break;
    }
  }
  return out;
}

}  // namespace lamso5::results
