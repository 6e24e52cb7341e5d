// The reliability functions of lamso5._lamso5: a design file's text in, the
// samples' table as plain Python values (so that a Dask worker can send it
// back) and the summary as the command line's JSON text out.
#include "reliability_module.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "design/design_reader.h"
#include "interruptible.h"
#include "problem_files.h"
#include "problem/units.h"
#include "reliability/reliability_formats.h"
#include "reliability/simulation.h"

namespace lamso5::python {
namespace {

namespace py = pybind11;

// Shared by all three module functions, so each reports a faulty design alike. The order matters:
// the reliability block is dereferenced only once the read has succeeded and the block is known to
// be present.
reliability::Simulation simulationOf(const std::string& text, const std::string& fileName) {
  design::DesignRead read = design::readDesignFile(text, fileName);
  if (read.error) throw ProblemFailure{read.error->path, read.error->what, read.error->message()};
  if (!read.reliability)
    throw ProblemFailure{"reliability", "missing: a simulation needs the design's \"reliability\" block",
                         fileName + ": reliability: missing: a simulation needs the design's \"reliability\" block"};
  reliability::SimulationRead simulation = reliability::readSimulation(*read.design, *read.reliability, fileName);
  if (simulation.error) throw ProblemFailure{simulation.error->path, simulation.error->what, simulation.error->message()};
  return std::move(*simulation.simulation);
}

// With no owner passed, py::array_t copies the numbers, so the arrays outlive the table they came
// from.
py::list arrays(const std::vector<std::vector<double>>& columns) {
  py::list list;
  for (const auto& column : columns) list.append(py::array_t<double>(column.size(), column.data()));
  return list;
}

std::vector<std::vector<double>> columnsOf(const py::handle& list) {
  std::vector<std::vector<double>> columns;
  for (const py::handle item : list) {
    // ensure returns an empty object instead of raising when the item cannot be converted, hence
    // the test below. Integers and other numeric types are converted to double, and c_style makes
    // the elements contiguous, which the pointer range taken from data() relies on.
    const auto array = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(item);
    if (!array) throw py::value_error("a sample table's columns are arrays of numbers");
    columns.emplace_back(array.data(), array.data() + array.size());
  }
  return columns;
}

// The keys are a contract with tableOf, which reads the same six back; a change to one needs the
// same change in the other.
py::dict tableDict(const reliability::SampleTable& table) {
  py::dict d;
  d["first"] = table.firstIndex;
  d["inputs"] = table.inputNames;
  d["criteria"] = table.criterionNames;
  d["input_values"] = arrays(table.inputs);
  d["damage"] = arrays(table.damage);
  d["life"] = arrays(table.life);
  return d;
}

// Inverse of tableDict. Further keys, such as the summary that run adds, are ignored; a missing
// key raises KeyError.
reliability::SampleTable tableOf(const py::dict& d) {
  reliability::SampleTable table;
  table.firstIndex = d["first"].cast<std::uint64_t>();
  table.inputNames = d["inputs"].cast<std::vector<std::string>>();
  table.criterionNames = d["criteria"].cast<std::vector<std::string>>();
  table.inputs = columnsOf(d["input_values"]);
  table.damage = columnsOf(d["damage"]);
  table.life = columnsOf(d["life"]);
  return table;
}

// The heading comes from the simulation and the statistics from the table alone, so run and merge
// word their summaries in the same way.
std::string summaryJson(const reliability::Simulation& simulation, const reliability::SampleTable& table) {
  const reliability::SimulationHeading heading{simulation.settings, simulation.design.traffic->designPeriod,
                                               problem::unitName(simulation.design.units.length)};
  return reliability::reliabilityJson(heading, reliability::summarize(table)).dump();
}

// Takes the samples from first onwards, so that a simulation can be split into parts for merge to
// join. Without a count it takes all that remain: of 1000 samples, first 900 gives 100.
py::dict samples(const std::string& text, const std::string& fileName, std::uint64_t first,
                 std::optional<std::uint64_t> count, int jobs) {
  const reliability::Simulation simulation = simulationOf(text, fileName);
  // Must come before the subtraction, which is unsigned: with 1000 samples, first 1001 would wrap
  // to a huge count. A given count needs no subtraction, so first may then lie past the
  // simulation's own number of samples.
  if (first >= simulation.settings.samples && !count)
    throw py::value_error("first: " + std::to_string(first) + " is beyond the simulation's " +
                          std::to_string(simulation.settings.samples) + " samples");
  const std::uint64_t taken = count.value_or(simulation.settings.samples - first);
  if (taken == 0 || taken > reliability::largestSampleCount)
    throw py::value_error("count: " + std::to_string(taken) + " is outside 1 to " +
                          std::to_string(reliability::largestSampleCount));
  // Declared outside the lambda because the callback fills it and the conversion to Python objects
  // happens only after runInterruptibly has returned.
  std::optional<reliability::SampleTable> table;
  runInterruptibly([&](std::stop_token stop) {
    table = reliability::runSimulation(simulation.design, simulation.settings, {first, taken},
                                       reliability::RunControl{jobs, std::move(stop), {}});
  });
  return tableDict(*table);
}

// The whole simulation in one call: the dict of tableDict with the summary, the thickness and the
// number of simulations added.
py::dict run(const std::string& text, const std::string& fileName, int jobs) {
  const reliability::Simulation simulation = simulationOf(text, fileName);
  std::variant<reliability::SimulationResult, std::string, reliability::Interrupted> outcome;
  runInterruptibly([&](std::stop_token stop) {
    outcome = reliability::simulate(simulation, reliability::RunControl{jobs, std::move(stop), {}});
  });
  // A string in the variant is the reason the simulation failed. With that excluded, std::get
  // expects the result and would throw std::bad_variant_access for an Interrupted outcome.
  if (const auto* error = std::get_if<std::string>(&outcome)) throw AnalysisFailure{fileName + ": " + *error};
  const auto& result = std::get<reliability::SimulationResult>(outcome);
  py::dict d = tableDict(result.samples);
  d["summary"] = summaryJson(simulation, result.samples);
  // None when the simulation gives no thickness; the key is present either way.
  d["thickness"] = result.thickness ? py::cast(*result.thickness) : py::none();
  d["simulations"] = result.simulations;
  return d;
}

// The parts carry only samples, so the design text is read again for the settings, design period
// and length unit the summary needs.
py::dict merge(const py::list& parts, const std::string& text, const std::string& fileName) {
  const reliability::Simulation simulation = simulationOf(text, fileName);
  std::vector<reliability::SampleTable> tables;
  for (const py::handle part : parts) tables.push_back(tableOf(part.cast<py::dict>()));
  reliability::SampleTable merged;
  // Only the merge itself is guarded: tables it rejects reach Python as a ValueError with its own
  // wording.
  try {
    merged = reliability::mergeTables(std::move(tables));
  } catch (const std::invalid_argument& e) {
    throw py::value_error(e.what());
  }
  py::dict d = tableDict(merged);
  d["summary"] = summaryJson(simulation, merged);
  return d;
}

}  // namespace

// No argument has a default, so Python must pass each one; None for count arrives as an empty
// optional through the pybind11/stl.h conversion.
void defineReliability(py::module_& module) {
  module.def("reliability_samples", &samples, py::arg("text"), py::arg("file_name"), py::arg("first"),
             py::arg("count"), py::arg("jobs"));
  module.def("reliability_run", &run, py::arg("text"), py::arg("file_name"), py::arg("jobs"));
  module.def("reliability_merge", &merge, py::arg("parts"), py::arg("text"), py::arg("file_name"));
}

}  // namespace lamso5::python
