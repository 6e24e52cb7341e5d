// The engines' names and the results record's unit conversion.
#include "results/analysis_results.h"

#include "results/converged_conversion.h"

namespace lamso5::results {

using problem::InterfaceDescription;
using problem::LoadTriple;
using problem::PointDescription;
using problem::Units;

// Translates engines to and from their names, compares a record's loads, converts a record to
// other units in place and tells whether the referee flagged a depth. The words here and in
// engineNamed must stay the same, so that a written name reads back as its engine.
std::string_view engineName(Engine engine) { return engine == Engine::Classic ? "classic" : "converged"; }

std::optional<Engine> engineNamed(std::string_view name) {
  if (name == "classic") return Engine::Classic;
  if (name == "converged") return Engine::Converged;
  return std::nullopt;
}

bool AnalysisResults::identicalLoads() const {
  // The first load is fetched inside the loop, so an empty list never reaches front() and counts
  // as identical. Positions are not compared.
  for (const ResultLoad& load : loads) {
    const LoadTriple& first = loads.front().load;
    if (load.load.force != first.force || load.load.pressure != first.pressure || load.load.radius != first.radius)
      return false;
  }
  return true;
}

void convertResultUnits(AnalysisResults& results, const Units& to) {
  // This must be a copy: the next line overwrites results.units, and each conversion below still
  // needs the old units.
  const Units from = results.units;
  results.units = to;
  if (from == to) return;
  const auto length = [&](double& value) { value = problem::convertLength(value, from.length, to.length); };
  const auto stress = [&](double& value) { value = problem::convertStress(value, from.stress, to.stress); };
  for (ResultLayer& layer : results.layers) {
    length(layer.thickness);
    stress(layer.modulus);
  }
  length(results.baseDepth);
  for (InterfaceDescription& interface : results.interfaces) interface.stiffness = problem::convertStiffness(interface.stiffness, from, to);
  for (ResultLoad& load : results.loads) {
    length(load.x);
    length(load.y);
    load.load.force = problem::convertForce(load.load.force, from.force, to.force);
    stress(load.load.pressure);
    length(load.load.radius);
  }
  for (PointDescription& point : results.points) {
    length(point.x);
    length(point.y);
  }
  for (DepthResults& depth : results.depths) {
    length(depth.z);
    for (QuantityValues& values : depth.values) values = quantitiesInUnits(values, from, to);
  }
  // Returns early for a record without a referee, so conversions of other fields belong above this
  // line.
  if (!results.referee) return;
  for (std::optional<RefereeFlag>& flag : results.referee->flags) {
    if (!flag) continue;
    // A strain matches neither unit and stays as it is; share is a ratio and needs no conversion.
    for (double* value : {&flag->classic, &flag->converged}) {
      if (infoOf(flag->quantity).unit == UnitKind::Stress) stress(*value);
      if (infoOf(flag->quantity).unit == UnitKind::Length) length(*value);
    }
  }
}

// Looks at the flags alone; callers test notRefereed separately.
bool Refereeing::flagged() const {
  for (const std::optional<RefereeFlag>& flag : flags)
    if (flag) return true;
  return false;
}

}  // namespace lamso5::results
