// The extension module lamso5._lamso5: problems, their analysis by either
// engine with the interpreter lock released, and the results record. The
// package's Python code (python/lamso5) builds the public interface on it.
#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <chrono>
#include <exception>
#include <functional>
#include <future>
#include <limits>
#include <memory>
#include <cstdio>
#include <optional>
#include <string>
#include <stop_token>
#include <system_error>
#include <thread>

#include "backcalc_drop.h"
#include "interruptible.h"
#include "converged/problem_check.h"
#include "converged/work_area.h"
#include "parallel_analysis.h"
#include "problem_files.h"
#include "design_module.h"
#include "reliability_module.h"
#include "result_objects.h"
#include "result_values.h"
#include "survey_read.h"
#include "parallel/processor_count.h"
#include "backcalc/fit_report.h"
#include "survey/station_fields.h"
#include "problem/plausibility.h"
#include "results/analysis_results.h"
#include "results/conventions.h"
#include "results/input.h"

namespace py = pybind11;
using namespace lamso5;

namespace {

using python::CoreResult;
using ProblemHandle = std::shared_ptr<const results::Input>;

// No name gives nullopt, which leaves the choice of engine to the analysis. An unknown name raises
// ValueError instead of falling back to a default.
std::optional<results::Engine> engineArgument(const std::optional<std::string>& name) {
  if (!name) return std::nullopt;
  if (std::optional<results::Engine> engine = results::engineNamed(*name)) return engine;
  throw py::value_error("engine: \"" + *name + "\" is not one of \"classic\" and \"converged\"");
}

// The converged engine's own rule decides which tolerances are valid. It is applied whichever
// engine is asked for, so a bad tolerance is refused for the classic engine too.
void checkTolerance(double tolerance) {
  if (const std::optional<std::string> why = converged::toleranceProblem({tolerance})) throw py::value_error(*why);
}

// Arguments are checked first, then the analysis runs without the interpreter lock, and its
// outcome is turned into a CoreResult once the lock is held again. A failed analysis becomes
// AnalysisFailure, which Python sees as AnalysisError.
CoreResult analyzeOne(const ProblemHandle& problem, const std::optional<std::string>& engineName, double tolerance) {
  const std::optional<results::Engine> asked = engineArgument(engineName);
  checkTolerance(tolerance);
  results::AnalysisOutcome outcome;
  {
    // The block ends the release: everything inside it must stay clear of Python objects, and
    // everything after it may use them.
    py::gil_scoped_release unlocked;
    // Kept per thread: the classic one is large, and every analysis
    // overwrites both.
    thread_local const std::unique_ptr<classic::AnalysisWorkArea> work = std::make_unique<classic::AnalysisWorkArea>();
    thread_local converged::WorkArea convergedWork;
    outcome = results::analyze(*problem, asked, tolerance, *work, &convergedWork);
  }
  if (!outcome.ok()) throw python::AnalysisFailure{outcome.error};
  python::ValueBlocks own(0);  // a block of the result's size, which no other result keeps alive
  return python::coreResult(std::move(*outcome.results), problem->origin, own);
}

// Each problem's result, or the message of why it was not analysed.
py::list analyzeMany(const std::vector<ProblemHandle>& problems, const std::optional<std::string>& engineName,
                     double tolerance, int jobs) {
  // The engine name and the tolerance hold for the whole batch, so a bad one raises before any
  // problem is analysed. Failures of single problems are reported in the list instead.
  const std::optional<results::Engine> asked = engineArgument(engineName);
  checkTolerance(tolerance);
  std::vector<python::AnalyzedProblem> outcomes;
  // The outcomes are filled on the worker thread and read only after runInterruptibly returns,
  // when that thread has been joined. On Ctrl-C it throws, so no partial list is returned.
  python::runInterruptibly([&](std::stop_token stop) {
    outcomes = python::analyzeAll(problems, asked, tolerance, jobs, std::move(stop));
  });
  py::list out(outcomes.size());
  // The list keeps one entry per outcome at the same index: a CoreResult where there is a result,
  // otherwise a string. A caller tells them apart by type.
  for (std::size_t i = 0; i < outcomes.size(); ++i) {
    if (outcomes[i].result)
      out[i] = py::cast(std::move(outcomes[i].result));
    else
      out[i] = py::str(outcomes[i].error);
  }
  return out;
}

// The seconds per analysis of the engine alone, from inside the module: what
// the benchmark sets the per-call cost of analyze against.
double secondsPerAnalysis(const ProblemHandle& problem, const std::optional<std::string>& engineName, double tolerance,
                          int repeats) {
  const std::optional<results::Engine> engine = engineArgument(engineName);
  checkTolerance(tolerance);
  py::gil_scoped_release unlocked;
  // The work areas are made before the clock starts and reused in each repeat, so their allocation
  // is not part of the measured time.
  const auto work = std::make_unique<classic::AnalysisWorkArea>();
  converged::WorkArea convergedWork;
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < repeats; ++i) {
    const results::AnalysisOutcome outcome = results::analyze(*problem, engine, tolerance, *work, &convergedWork);
    // The first failure ends the measurement. The lock released above is taken again as the
    // exception leaves the function.
    if (!outcome.ok()) throw python::AnalysisFailure{outcome.error};
  }
  // The divisor is at least 1, so zero or negative repeats, for which the loop does not run, give
  // a time close to 0 and no division by zero.
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / std::max(1, repeats);
}

// ---------------------------------------------------------------------------
// Pickling: a description as its problem file text, a data set as its fields
// (every float exactly, through a double).

template <typename Array>
py::list listOf(const Array& values) {
  py::list out;
  // Each float has an exact double, so fill's cast back to float restores the same value: 0.1f
  // travels as about 0.10000000149 and returns as 0.1f.
  for (float value : values) out.append(static_cast<double>(value));
  return out;
}

// Overwrites an array of the data set from a pickled list. The lengths must match exactly, so a
// state with a shorter or longer list is refused and not partly copied.
template <typename Array>
void fill(Array& values, const py::handle& list) {
  const auto given = list.cast<std::vector<double>>();
  if (given.size() != values.size()) throw py::value_error("a data set's state has a list of the wrong length");
  for (std::size_t i = 0; i < values.size(); ++i) values[i] = static_cast<float>(given[i]);
}

// The order of these fields is the pickle format, and dataSetFromState reads them by position; a
// change here must be made there too, along with its count of 17. The two texts go as bytes, since
// they need not be valid UTF-8. The arrays are written whole, whatever the counts say.
py::tuple dataSetState(const ProblemDataSet& d) {
  return py::make_tuple(py::bytes(std::string(d.runTitle.view())), d.layerCount, d.loadCount, d.pointCount,
                        d.depthCount, py::bytes(std::string(d.baseInterface.view())), listOf(d.thickness),
                        listOf(d.poissonRatio), listOf(d.modulus), listOf(d.loadX), listOf(d.loadY), listOf(d.pointX),
                        listOf(d.pointY), listOf(d.depthZ), static_cast<double>(d.totalLoad),
                        static_cast<double>(d.contactPressure), static_cast<double>(d.loadRadius));
}

ProblemDataSet dataSetFromState(const py::tuple& s) {
  // Six leading fields, eight arrays and three single loads or sizes make 17. The check comes
  // first because the fields below are taken by index.
  if (s.size() != 17) throw py::value_error("a data set's state has 17 fields");
  ProblemDataSet d;
  d.runTitle.assign(s[0].cast<std::string>());
  d.layerCount = s[1].cast<std::int32_t>();
  d.loadCount = s[2].cast<std::int32_t>();
  d.pointCount = s[3].cast<std::int32_t>();
  d.depthCount = s[4].cast<std::int32_t>();
  d.baseInterface.assign(s[5].cast<std::string>());
  fill(d.thickness, s[6]);
  fill(d.poissonRatio, s[7]);
  fill(d.modulus, s[8]);
  fill(d.loadX, s[9]);
  fill(d.loadY, s[10]);
  fill(d.pointX, s[11]);
  fill(d.pointY, s[12]);
  fill(d.depthZ, s[13]);
  d.totalLoad = static_cast<float>(s[14].cast<double>());
  d.contactPressure = static_cast<float>(s[15].cast<double>());
  d.loadRadius = static_cast<float>(s[16].cast<double>());
  return d;
}

// The first field tells problemFromState which form follows: "data set" with the tuple of fields,
// or "problem" with JSON text. The origin's file and number come last in both forms, so a restored
// problem still knows where it came from.
py::tuple problemState(const results::Input& problem) {
  const results::InputOrigin& origin = problem.origin;
  if (const ProblemDataSet* dataSet = problem.dataSet())
    return py::make_tuple("data set", dataSetState(*dataSet), origin.file, origin.number);
  return py::make_tuple("problem", python::problemJson(problem), origin.file, origin.number);
}

ProblemHandle problemFromState(const py::tuple& state) {
  // The four fields are the kind, the content, the file and the number.
  if (state.size() != 4) throw py::value_error("a problem's state has 4 fields");
  const auto kind = state[0].cast<std::string>();
  std::shared_ptr<results::Input> problem;
  if (kind == "data set") {
    problem = std::make_shared<results::Input>(results::Input{dataSetFromState(state[1].cast<py::tuple>()), {}});
  } else if (kind == "problem") {
    problem = std::make_shared<results::Input>(python::problemFromJson(state[1].cast<std::string>()));
  } else {
    throw py::value_error("a problem's state names \"problem\" or \"data set\"");
  }
  // The origin is set after either branch, replacing whatever the construction gave. This is done
  // while the pointer is still to a non-const Input; the returned handle is const.
  problem->origin = {state[2].cast<std::string>(), state[3].cast<int>()};
  return problem;
}

// ---------------------------------------------------------------------------
// Backcalculation of one drop: the fit as a dict for lamso5.Fit.

py::dict fitDict(const python::DropFitOutcome& outcome, const problem::Units& units) {
  // Builds Python objects throughout, so the interpreter lock must be held; the caller leaves its
  // unlocked block before calling this.
  py::dict out;
  out["moduli"] = outcome.fit.moduli;
  // A fit without a base depth gives None here, while backcalcMany, which fills an array of
  // doubles, gives nan.
  out["base_depth"] = outcome.fit.baseDepth ? py::object(py::float_(*outcome.fit.baseDepth)) : py::object(py::none());
  out["rms"] = outcome.fit.rms;
  out["computed"] = outcome.fit.computed;
  out["iterations"] = outcome.fit.iterations;
  out["evaluations"] = outcome.fit.evaluations;
  py::list flags;
  for (const backcalc::Flag& flag : outcome.fit.flags) flags.append(backcalc::flagText(flag));
  out["flags"] = flags;
  out["offsets"] = outcome.drop.offsets;
  out["measured"] = outcome.drop.deflections;
  out["pressure"] = outcome.drop.pressure;
  out["radius"] = outcome.drop.radius;
  out["units"] = python::unitsDict(units);
  return out;
}

py::dict backcalcDescription(const problem::ProblemDescription& structure, const python::DropRequest& request) {
  python::DropFitOutcome outcome;
  {
    // Only the fit runs unlocked; the structure and the request are plain C++ data by then.
    // Exceptions from backcalcDrop pass through this block and take the lock back on the way.
    py::gil_scoped_release unlocked;
    outcome = python::backcalcDrop(structure, request);
  }
  return fitDict(outcome, structure.units);
}

// Takes the lists by value so that they can be moved into the request. Pressure and force are
// passed on unchecked; backcalcDrop refuses both or neither.
python::DropRequest dropRequest(std::vector<double> offsets, std::vector<double> deflections, double radius,
                                std::optional<double> pressure, std::optional<double> force) {
  return {std::move(offsets), std::move(deflections), radius, pressure, force};
}

// ---------------------------------------------------------------------------
// Surveys and many drops: columns for lamso5.read_drops and backcalc_many.

// Text from a file as Python text: bytes that are not UTF-8 (a spreadsheet's
// Latin-1, say) become U+FFFD instead of failing the whole reading.
py::str fileText(const std::string& text) {
  // The decoder returns a new reference, which reinterpret_steal takes over without adding
  // another. The lock must be held.
  return py::reinterpret_steal<py::str>(PyUnicode_DecodeUTF8(text.data(), static_cast<Py_ssize_t>(text.size()), "replace"));
}

// The survey's columns, one row per drop: the station and the station fields
// any station fills, the drop's number, load, radius, and one column per
// sensor ("d300"); numbers missing are nan.
py::dict surveyColumns(const std::string& path, const std::string& unitsName) {
  // Only the two exact names are accepted, so "si" raises ValueError. The check comes before the
  // file is opened.
  if (unitsName != "SI" && unitsName != "US") throw py::value_error("units: \"" + unitsName + "\" is not one of \"SI\" and \"US\"");
  const problem::Units units = unitsName == "SI" ? problem::siUnits : problem::usUnits;
  const survey::Survey read = python::readSurveyFile(path, units);
  const double nan = std::numeric_limits<double>::quiet_NaN();
  py::dict columns;
  std::vector<std::string> names;
  py::list station;
  // Drops refer to their station by index, so a station's name is repeated for each of its drops
  // and all columns have one row per drop.
  for (const survey::SurveyDrop& drop : read.drops) station.append(fileText(read.stations[drop.station].name));
  columns["station"] = station;
  // Columns that no station fills are left out, so the set of keys depends on the survey. Within a
  // numeric column, a station without the value gives nan, which keeps the rows aligned.
  for (const survey::StationColumn& column : survey::filledColumns(read.stations)) {
    py::list values;
    for (const survey::SurveyDrop& drop : read.drops) {
      const survey::Station& at = read.stations[drop.station];
      if (column.number)
        values.append(survey::stationNumber(at, column.field).value_or(nan));
      else
        values.append(fileText(survey::stationText(at, column.field)));
    }
    columns[column.name] = values;
  }
  py::list numbers, loads, radii;
  for (const survey::SurveyDrop& drop : read.drops) {
    numbers.append(drop.number);
    loads.append(drop.load.value);
    radii.append(drop.drop.radius);
  }
  columns["drop"] = numbers;
  // The first drop decides the load column's name for the whole table, and it must exist: front()
  // needs a survey with at least one drop.
  const bool byForce = read.drops.front().load.kind == backcalc::LoadKind::Force;
  columns[byForce ? "force" : "pressure"] = loads;
  columns["radius"] = radii;
  // The first drop's offsets stand for the survey. Each drop must have a deflection for each of
  // them, as the loop indexes the deflections without a check.
  const std::vector<double>& offsets = read.drops.front().drop.offsets;
  for (std::size_t s = 0; s < offsets.size(); ++s) {
    py::list values;
    for (const survey::SurveyDrop& drop : read.drops) values.append(drop.drop.deflections[s]);
    char name[40];
    // Up to ten significant digits without trailing zeros: an offset of 300 gives "d300" and 304.8
    // gives "d304.8". Two offsets that print alike would share one key.
    std::snprintf(name, sizeof name, "d%.10g", offsets[s]);
    columns[name] = values;
  }
  py::list warnings;
  // The message includes text from the path or the file, so it goes through fileText and a stray
  // byte cannot make the reading fail.
  for (const survey::SurveyWarning& warning : read.warnings) warnings.append(fileText(survey::warningMessage(path, warning)));
  py::dict out;
  out["columns"] = columns;
  out["offsets"] = offsets;
  out["units"] = python::unitsDict(units);
  out["warnings"] = warnings;
  return out;
}

// Every drop's fit, as arrays a table is made of: moduli [drop, layer],
// base_depth (nan without), rms, iterations, evaluations, flags (texts
// joined by "; "), computed [drop, sensor].
py::dict backcalcMany(const problem::ProblemDescription& structure, const std::vector<double>& offsets,
                      const std::vector<std::vector<double>>& deflections, const std::vector<double>& radii,
                      const std::vector<double>& loads, bool byForce, int jobs) {
  // The three lists are parallel, one entry per drop, so unequal lengths raise ValueError before
  // anything is indexed. The length of each row against the offsets is left to the drop builder.
  if (deflections.size() != radii.size() || loads.size() != radii.size())
    throw py::value_error("one radius, load and row of deflections per drop");
  std::vector<python::DropRequest> requests;
  for (std::size_t i = 0; i < radii.size(); ++i) {
    // All drops share the same offsets. Both loads start empty and the next line fills just one of
    // them, which meets the rule of exactly one load that dropOf enforces.
    python::DropRequest request{offsets, deflections[i], radii[i], std::nullopt, std::nullopt};
    (byForce ? request.force : request.pressure) = loads[i];
    requests.push_back(std::move(request));
  }
  std::vector<python::DropFitOutcome> outcomes;
  // Zero or a negative number of jobs means one worker per processor.
  const int workers = jobs > 0 ? jobs : parallel::processorCount();
  // If Ctrl-C stops the work, drops may be left unfitted, but runInterruptibly then throws and the
  // arrays below are never filled from them.
  python::runInterruptibly([&](std::stop_token stop) {
    outcomes = python::backcalcDrops(structure, requests, workers, std::move(stop));
  });
  // The array shapes come from the request, not the fits: 5 drops on 3 layers with 7 sensors give
  // moduli of 5 by 3 and computed of 5 by 7.
  const std::size_t count = outcomes.size(), layers = structure.layers.size(), sensors = offsets.size();
  py::array_t<double> moduli({count, layers}), computed({count, sensors});
  py::array_t<double> baseDepth(count), rms(count);
  py::array_t<int> iterations(count), evaluations(count);
  py::list flags;
  // These views write without bounds checks, so the loops must stay within the shapes given above.
  auto m = moduli.mutable_unchecked<2>();
  auto c = computed.mutable_unchecked<2>();
  auto b = baseDepth.mutable_unchecked<1>();
  auto r = rms.mutable_unchecked<1>();
  auto it = iterations.mutable_unchecked<1>();
  auto ev = evaluations.mutable_unchecked<1>();
  for (std::size_t i = 0; i < count; ++i) {
    const backcalc::Fit& fit = outcomes[i].fit;
    // at() checks the fit's side of the copy: a fit with fewer moduli than layers, or fewer
    // computed values than sensors, throws and does not read past its end.
    for (std::size_t k = 0; k < layers; ++k) m(i, k) = fit.moduli.at(k);
    for (std::size_t s = 0; s < sensors; ++s) c(i, s) = fit.computed.at(s);
    b(i) = fit.baseDepth.value_or(std::numeric_limits<double>::quiet_NaN());
    r(i) = fit.rms;
    it(i) = fit.iterations;
    ev(i) = fit.evaluations;
    flags.append(backcalc::joinedFlags(fit));
  }
  py::dict out;
  out["moduli"] = moduli;
  out["base_depth"] = baseDepth;
  out["rms"] = rms;
  out["iterations"] = iterations;
  out["evaluations"] = evaluations;
  out["flags"] = flags;
  out["computed"] = computed;
  out["units"] = python::unitsDict(structure.units);
  return out;
}

// ---------------------------------------------------------------------------
// Exceptions: the package's own classes (lamso5.errors), made with the
// command line's message and the fields a script may want.

void translateFailures(std::exception_ptr thrown) {
  // The class is looked up by name when an exception is raised, so the module does not import
  // lamso5.errors while it is itself being loaded.
  const auto raise = [](const char* className, const py::tuple& arguments) {
    const py::object type = py::module_::import("lamso5.errors").attr(className);
    const py::object error = type(*arguments);
    PyErr_SetObject(type.ptr(), error.ptr());
  };
  try {
    // Rethrowing lets the handlers sort the exception by type. One that matches none of them
    // leaves this function, and pybind11 passes it to the next translator; py::value_error and
    // std::invalid_argument reach Python that way as ValueError.
    std::rethrow_exception(thrown);
  } catch (const python::ProblemFailure& failure) {
    raise("ProblemError", py::make_tuple(failure.what(), failure.path, failure.reason));
  } catch (const python::AnalysisFailure& failure) {
    raise("AnalysisError", py::make_tuple(failure.what()));
  } catch (const python::SurveyFailure& failure) {
    // The message may hold bytes from the survey that are not UTF-8, so it is decoded with
    // replacement before it becomes the ValueError's text.
    PyErr_SetObject(PyExc_ValueError, fileText(failure.what()).ptr());
  } catch (const python::OpenFailure& failure) {
    // Called with an error number, a message and a file name, OSError itself picks the fitting
    // subclass: ENOENT gives FileNotFoundError.
    const py::object error = py::reinterpret_steal<py::object>(
        PyObject_CallFunction(PyExc_OSError, "isO", failure.error, std::generic_category().message(failure.error).c_str(),
                              py::str(failure.file).ptr()));
    // The error is set with the object's actual type, so scripts can catch the subclass. If the
    // call failed, the object is null and the Python error it left behind stands.
    if (error) PyErr_SetObject(reinterpret_cast<PyObject*>(Py_TYPE(error.ptr())), error.ptr());
  }
}

}  // namespace

PYBIND11_MODULE(_lamso5, m) {
  m.doc() = "lamso5's engines: problems, their analysis, the results record";
  // Registered first, so the functions defined by the other parts of the module also have their
  // failures translated.
  py::register_exception_translator(translateFailures);
  python::defineDesign(m);
  python::defineReliability(m);

  // The names are collected in a list and published as a tuple, which scripts cannot change, in
  // the order of results::quantities.
  py::list names;
  for (const results::QuantityInfo& quantity : results::quantities) names.append(std::string(quantity.name));
  m.attr("QUANTITIES") = py::tuple(names);
  m.attr("DEFAULT_TOLERANCE") = results::defaultTolerance;
  py::dict conventions;
  for (const results::Convention& convention : results::conventions())
    conventions[py::str(std::string(convention.key))] = std::string(convention.text);
  m.attr("CONVENTIONS") = conventions;
  m.attr("__version__") = LAMSO5_VERSION;

  // The holder is a shared_ptr, so a problem stays alive while Python or a running analysis refers
  // to it, even with the lock released. The class has no constructor for Python; objects come from
  // from_json, load or unpickling.
  py::class_<results::Input, std::shared_ptr<results::Input>>(m, "CoreProblem")
      .def_static(
          "from_json", [](const std::string& text) { return std::make_shared<results::Input>(python::problemFromJson(text)); },
          py::arg("text"))
      .def("to_json", &python::problemJson)
      .def_property_readonly("title", &results::Input::title)
      .def_property_readonly("file", [](const results::Input& p) { return p.origin.file; })
      .def_property_readonly("number", [](const results::Input& p) { return p.origin.number; })
      .def_property_readonly("from_data_file", [](const results::Input& p) { return p.dataSet() != nullptr; })
      .def("implausible",
           [](const results::Input& p) {
             // Gives pairs of key path and reason. An input without a description, such as one
             // held as a data set, gives an empty list, which then means that nothing was checked.
             std::vector<std::pair<std::string, std::string>> found;
             if (const problem::ProblemDescription* description = p.description())
               for (const problem::FieldError& odd : problem::implausibleValues(*description))
                 found.emplace_back(odd.path, odd.what);
             return found;
           })
      .def_property_readonly("default_engine",
                             [](const results::Input& p) { return std::string(results::engineName(results::engineFor(p, std::nullopt))); })
      .def(py::pickle([](const results::Input& p) { return problemState(p); },
                      [](const py::tuple& state) { return std::const_pointer_cast<results::Input>(problemFromState(state)); }));

  // Read-only to Python: each member is a property or builds its object from the stored result
  // when called. Results come from analyze, analyze_many and in_units_of.
  py::class_<CoreResult, std::shared_ptr<CoreResult>>(m, "CoreResult")
      .def_property_readonly("title", [](const CoreResult& r) { return r.results.title; })
      .def_property_readonly("engine", [](const CoreResult& r) { return std::string(results::engineName(r.results.engine)); })
      .def_property_readonly("precision",
                             [](const CoreResult& r) {
                               // Input and values are reported separately because a result carries
                               // a precision for each, and the two can differ.
                               const auto name = [](results::Precision p) {
                                 return p == results::Precision::Single ? "single" : "double";
                               };
                               py::dict out;
                               out["input"] = name(r.results.inputPrecision);
                               out["values"] = name(r.results.valuePrecision);
                               return out;
                             })
      .def_property_readonly("units", [](const CoreResult& r) { return python::unitsDict(r.results.units); })
      .def_property_readonly("input", [](const CoreResult& r) { return python::inputDict(r.results); })
      .def_readonly("file", &CoreResult::file)
      .def_readonly("number", &CoreResult::number)
      .def("values", [](const CoreResult& r) { return python::valuesArray(r.values); })
      .def("depths", [](const CoreResult& r) { return python::depthsArray(r.results); })
      .def("layers", [](const CoreResult& r) { return python::layersArray(r.results); })
      .def("points", [](const CoreResult& r) { return python::pointsArray(r.results); })
      // The same result in the units of another, converted as the command
      // line's CSV converts the rows of files in other units.
      .def("in_units_of", [](const CoreResult& r, const CoreResult& other) {
        // Works on a copy, so the original result keeps its units. The values are held apart from
        // the results record, so they are put back before the conversion and taken out again by
        // coreResult; without that step the conversion would miss them. File and number are
        // carried over.
        results::AnalysisResults whole = r.results;
        python::putValuesBack(whole, r.values);
        results::convertResultUnits(whole, other.results.units);
        python::ValueBlocks own(0);
        return python::coreResult(std::move(whole), {r.file, r.number}, own);
      }, py::arg("other"));

  m.def(
      "load",
      [](const std::string& path) {
        std::vector<ProblemHandle> out;
        // Each problem is moved into its own shared object, so Python can drop some problems of a
        // file and keep others.
        for (results::Input& problem : python::loadFile(path)) out.push_back(std::make_shared<results::Input>(std::move(problem)));
        return out;
      },
      py::arg("path"));
  // The structure's text is read first, so a fault in it raises ProblemError before the drop's
  // values are looked at. Pressure and force must both be passed, with None for the one not used.
  m.def(
      "backcalc_json",
      [](const std::string& structure, std::vector<double> offsets, std::vector<double> deflections, double radius,
         std::optional<double> pressure, std::optional<double> force) {
        return backcalcDescription(python::structureFromJson(structure),
                            dropRequest(std::move(offsets), std::move(deflections), radius, pressure, force));
      },
      py::arg("structure"), py::arg("offsets"), py::arg("deflections"), py::arg("radius"), py::arg("pressure"),
      py::arg("force"));
  // The same fit as backcalc_json for a problem already held; only the source of the structure
  // differs.
  m.def(
      "backcalc_problem",
      [](const ProblemHandle& structure, std::vector<double> offsets, std::vector<double> deflections, double radius,
         std::optional<double> pressure, std::optional<double> force) {
        return backcalcDescription(python::descriptionOf(*structure),
                            dropRequest(std::move(offsets), std::move(deflections), radius, pressure, force));
      },
      py::arg("structure"), py::arg("offsets"), py::arg("deflections"), py::arg("radius"), py::arg("pressure"),
      py::arg("force"));
  m.def("read_drops", &surveyColumns, py::arg("path"), py::arg("units"));
  // Takes one list of offsets for all drops and one row of deflections per drop. by_force says
  // whether the loads are forces or pressures, for the whole batch.
  m.def(
      "backcalc_many_json",
      [](const std::string& structure, const std::vector<double>& offsets, const std::vector<std::vector<double>>& deflections,
         const std::vector<double>& radii, const std::vector<double>& loads, bool byForce, int jobs) {
        return backcalcMany(python::structureFromJson(structure), offsets, deflections, radii, loads, byForce, jobs);
      },
      py::arg("structure"), py::arg("offsets"), py::arg("deflections"), py::arg("radii"), py::arg("loads"),
      py::arg("by_force"), py::arg("jobs"));
  // The same as backcalc_many_json, with the structure taken from a held problem.
  m.def(
      "backcalc_many_problem",
      [](const ProblemHandle& structure, const std::vector<double>& offsets, const std::vector<std::vector<double>>& deflections,
         const std::vector<double>& radii, const std::vector<double>& loads, bool byForce, int jobs) {
        return backcalcMany(python::descriptionOf(*structure), offsets, deflections, radii, loads, byForce, jobs);
      },
      py::arg("structure"), py::arg("offsets"), py::arg("deflections"), py::arg("radii"), py::arg("loads"),
      py::arg("by_force"), py::arg("jobs"));
  // The analysis runs on the calling thread without a look for signals, so Ctrl-C takes effect
  // after it returns; analyze_many looks for them while it works.
  m.def("analyze", &analyzeOne, py::arg("problem"), py::arg("engine"), py::arg("tolerance"));
  // The name "US" selects US units and any other name selects SI, without an error.
  m.def(
      "implausible_deflection",
      [](double deflection, const std::string& system) {
        return problem::implausibleDeflection(deflection, system == "US" ? problem::usUnits : problem::siUnits);
      },
      py::arg("deflection"), py::arg("units"));
  m.def("seconds_per_analysis", &secondsPerAnalysis, py::arg("problem"), py::arg("engine"), py::arg("tolerance"),
        py::arg("repeats"));
  // One bad problem does not raise here: its message takes its place in the returned list, so
  // callers must check each entry.
  m.def("analyze_many", &analyzeMany, py::arg("problems"), py::arg("engine"), py::arg("tolerance"), py::arg("jobs"));
}
