// One drop fitted for the Python package through the backcalculation
// library, with the command line's checks and messages.
#include "backcalc_drop.h"

#include <stdexcept>

#include "backcalc/drop_builder.h"
#include "backcalc/drop_runner.h"
#include "backcalc/fit_structure.h"
#include "problem/problem_checks.h"
#include "problem/problem_reader.h"
#include "problem_files.h"

namespace lamso5::python {
namespace {

// A load fault covers two possible arguments, so the load kind picks the name: a drop given by
// force is reported under "force", any other under "pressure".
const char* argumentName(backcalc::DropPart part, backcalc::LoadKind load) {
  switch (part) {
    case backcalc::DropPart::Load: return load == backcalc::LoadKind::Force ? "force" : "pressure";
    case backcalc::DropPart::Radius: return "radius";
    case backcalc::DropPart::Offsets: return "offsets";
    case backcalc::DropPart::Deflections: return "deflections";
  }
  return "";
}

// The drop through the one drop builder, its fault named by the argument.
backcalc::Drop dropOf(const DropRequest& request, const problem::Units& units) {
  // Equal has_value() results mean that both or neither were given. Past this check exactly one
  // holds a value, which the dereferences below rely on.
  if (request.pressure.has_value() == request.force.has_value())
    throw std::invalid_argument("give pressure or force (one of the two)");
  const backcalc::PlateLoad load = request.force ? backcalc::PlateLoad{backcalc::LoadKind::Force, *request.force}
                                                 : backcalc::PlateLoad{backcalc::LoadKind::Pressure, *request.pressure};
  backcalc::BuiltDrop built =
      backcalc::buildDrop({"", load, request.radius, request.offsets, request.deflections}, units);
  // The part at fault becomes the prefix, so a bad offsets list reads "offsets: " and then the
  // builder's detail. The drop is dereferenced only when there is no fault.
  if (built.fault)
    throw std::invalid_argument(std::string(argumentName(built.fault->part, load.kind)) + ": " + built.fault->detail());
  return std::move(*built.drop);
}

}  // namespace

problem::ProblemDescription structureFromJson(std::string_view text) {
  const problem::ReadResult read = problem::readProblemFile(text, "structure", problem::Purpose::Backcalculation);
  if (read.error) {
    problem::ProblemError error = *read.error;
    error.fileName = "structure";
    throw ProblemFailure{error.path, error.what, error.message()};
  }
  // Only the first problem of the text is used; at() throws if the list is empty.
  return read.problems.at(0);
}

std::vector<DropFitOutcome> backcalcDrops(const problem::ProblemDescription& structure,
                                          const std::vector<DropRequest>& requests, int jobs, std::stop_token stop) {
  std::vector<DropFitOutcome> out(requests.size());
  std::vector<backcalc::Drop> drops;
  // All requests are built before any fitting, so a fault in the last one costs no fitting time.
  // The index counts from 0: the fourth request fails as "drop 3: ...".
  for (std::size_t i = 0; i < requests.size(); ++i) {
    try {
      drops.push_back(dropOf(requests[i], structure.units));
    } catch (const std::invalid_argument& fault) {
      throw std::invalid_argument("drop " + std::to_string(i) + ": " + fault.what());
    }
  }
  const backcalc::FitStructure fit = backcalc::fitStructureOf(structure);
  // The first drop that the structure cannot be fitted to ends the whole call, again before any
  // fit begins.
  for (const backcalc::Drop& drop : drops)
    if (auto why = backcalc::fitProblem(fit, drop)) throw ProblemFailure{"", *why, "structure: " + *why};
  std::vector<backcalc::Fit> fits = backcalc::fitDrops(fit, drops, jobs, {}, std::move(stop));
  // Fits are paired with drops by index, so fitDrops must keep the order of its input. The drops
  // are moved only now because the fitting reads them.
  for (std::size_t i = 0; i < drops.size(); ++i) out[i] = {std::move(drops[i]), std::move(fits[i])};
  return out;
}

// Takes the same steps as backcalcDrops for a single drop, but calls fitBasin directly and leaves
// the "drop i: " prefix off its messages.
DropFitOutcome backcalcDrop(const problem::ProblemDescription& structure, const DropRequest& request) {
  DropFitOutcome out;
  out.drop = dropOf(request, structure.units);
  const backcalc::FitStructure fit = backcalc::fitStructureOf(structure);
  if (auto why = backcalc::fitProblem(fit, out.drop)) throw ProblemFailure{"", *why, "structure: " + *why};
  out.fit = backcalc::fitBasin(fit, out.drop);
  return out;
}

}  // namespace lamso5::python
