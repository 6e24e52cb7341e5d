// One drop fitted for the Python package through the backcalculation
// library, with the command line's checks and messages.
#include "backcalc_drop.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>

#include "backcalc/fit_structure.h"
#include "problem/problem_checks.h"
#include "problem/problem_reader.h"
#include "problem_files.h"

namespace lamso5::python {
namespace {

std::string shown(double value) { return problem::numberText(value); }

double positiveArgument(const char* name, double value) {
  if (!(std::isfinite(value) && value > 0)) throw std::invalid_argument(std::string(name) + ": " + shown(value) + " is not positive");
  return value;
}

backcalc::Drop dropOf(const DropRequest& request, const problem::Units& units) {
  if (request.offsets.size() != request.deflections.size())
    throw std::invalid_argument("deflections: " + std::to_string(request.deflections.size()) + " values for " +
                                std::to_string(request.offsets.size()) + " offsets");
  if (request.offsets.empty()) throw std::invalid_argument("offsets: no sensors; give at least one");
  if (request.pressure.has_value() == request.force.has_value())
    throw std::invalid_argument("give pressure or force (one of the two)");
  backcalc::Drop drop;
  drop.radius = positiveArgument("radius", request.radius);
  if (request.pressure) {
    drop.pressure = positiveArgument("pressure", *request.pressure);
  } else {
    const double area = std::numbers::pi * drop.radius * drop.radius;
    drop.pressure = problem::forceInStressArea(positiveArgument("force", *request.force), units) / area;
  }
  for (auto offset = request.offsets.begin(); offset != request.offsets.end(); ++offset) {
    if (!(std::isfinite(*offset) && *offset >= 0))
      throw std::invalid_argument("offsets: " + shown(*offset) + " is not zero or positive");
    // As in a drop file, where a sensor column may not repeat an offset.
    if (std::find(request.offsets.begin(), offset, *offset) != offset)
      throw std::invalid_argument("offsets: " + shown(*offset) + " is given twice");
  }
  for (double deflection : request.deflections) positiveArgument("deflections", deflection);
  drop.offsets = request.offsets;
  drop.deflections = request.deflections;
  return drop;
}

}  // namespace

problem::ProblemDescription structureFromJson(std::string_view text) {
  const problem::ReadResult read = problem::readProblemFile(text, "structure", problem::Purpose::Backcalculation);
  if (read.error) {
    problem::ProblemError error = *read.error;
    error.fileName = "structure";
    throw ProblemFailure{error.path, error.what, error.message()};
  }
  return read.problems.at(0);
}

DropFitOutcome backcalcDrop(const problem::ProblemDescription& structure, const DropRequest& request) {
  if (auto why = problem::convergedCannotFit(structure)) throw ProblemFailure{"", *why, "structure: " + *why};
  DropFitOutcome out;
  out.drop = dropOf(request, structure.units);
  const backcalc::FitStructure fit = backcalc::fitStructureOf(structure);
  if (auto why = backcalc::fitProblem(fit, out.drop)) throw ProblemFailure{"", *why, "structure: " + *why};
  out.fit = backcalc::fitBasin(fit, out.drop);
  return out;
}

}  // namespace lamso5::python
