// The damage functions of lamso5._lamso5: the design read as the damage
// command reads it, faults raised as ProblemError with their key path and
// an engine's refusal as AnalysisError.
#include "design_module.h"

#include <pybind11/stl.h>

#include <stdexcept>

#include <nlohmann/json.hpp>

#include "design/damage_report.h"
#include "design/design_reader.h"
#include "interruptible.h"
#include "problem_files.h"

namespace lamso5::python {
namespace {

namespace py = pybind11;

// A read error leaves as ProblemFailure with its key path and reason kept apart from the full
// message. The design is dereferenced only when no error was reported.
design::Design designOf(const std::string& text, const std::string& fileName) {
  design::DesignRead read = design::readDesignFile(text, fileName);
  if (read.error) throw ProblemFailure{read.error->path, read.error->what, read.error->message()};
  return std::move(*read.design);
}

std::string damage(const std::string& text, const std::string& fileName, int jobs) {
  const design::Design d = designOf(text, fileName);
  design::DesignOutcome outcome;
  // The refusal is turned into AnalysisFailure inside the work, on the worker thread;
  // runInterruptibly carries it over and rethrows it to the caller. The thickness is designed only
  // if the file asks for it, after the evaluation.
  runInterruptibly([&](std::stop_token) {
    try {
      outcome.evaluation = design::evaluateDesign(d, {}, jobs);
      if (d.thickness) outcome.thickness = design::designThickness(d);
    } catch (const std::invalid_argument& refused) {
      throw AnalysisFailure{fileName + ": " + refused.what()};
    }
  });
  return design::damageJson(d, outcome).dump();
}

std::vector<double> field(const std::string& text, const std::string& fileName, int season, int group, int criterion,
                          const std::vector<std::array<double, 2>>& points) {
  const design::Design d = designOf(text, fileName);
  // The indices are checked before the design's lists are used, negative ones included, so
  // Python's counting from the end does not apply: with 3 seasons, 0 to 2 pass and -1 or 3 raises
  // IndexError.
  if (season < 0 || season >= static_cast<int>(d.seasons.size())) throw py::index_error("no such season");
  if (group < 0 || group >= static_cast<int>(d.loadGroups.size())) throw py::index_error("no such load group");
  if (criterion < 0 || criterion >= static_cast<int>(d.criteria.size())) throw py::index_error("no such criterion");
  try {
    return design::strainOverPlan(d, season, group, criterion, points);
  } catch (const std::invalid_argument& refused) {
    // invalid_argument derives from logic_error, so this handler must stay first; otherwise an
    // engine's refusal would be reported as a point too far from the tyres.
    throw AnalysisFailure{fileName + ": " + refused.what()};
  } catch (const std::logic_error&) {
    throw py::value_error("a point lies more than two tyre radii beyond the load group's tyres");
  }
}

}  // namespace

// No argument has a default here, so the Python caller must pass each one.
void defineDesign(py::module_& module) {
  module.def("damage", &damage, py::arg("text"), py::arg("file_name"), py::arg("jobs"));
  module.def("damage_field", &field, py::arg("text"), py::arg("file_name"), py::arg("season"), py::arg("group"),
             py::arg("criterion"), py::arg("points"));
}

}  // namespace lamso5::python
