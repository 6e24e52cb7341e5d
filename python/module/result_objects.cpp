// Copies of the results record into numpy arrays and dicts.
#include "result_objects.h"

#include <algorithm>

#include "problem/units.h"

namespace py = pybind11;

namespace lamso5::python {
namespace {

std::string name(problem::BaseFriction friction) { return friction == problem::BaseFriction::Full ? "full" : "none"; }

std::string name(problem::BondKind bond) {
  switch (bond) {
    case problem::BondKind::Bonded: return "bonded";
    case problem::BondKind::Frictionless: return "frictionless";
    case problem::BondKind::Slip: return "slip";
  }
  // Reached only by a value outside the enumerators. With no default label in the switch, a
  // compiler can warn when a new kind is left out.
  return "bonded";
}

// Call it last: it clears the write flag on the array itself, not on a copy, and mutable_data
// refuses an array that is no longer writeable.
template <typename T>
py::array_t<T> readOnly(py::array_t<T> array) {
  array.attr("setflags")(py::arg("write") = false);
  return array;
}

}  // namespace

// Entries follow the record's depths, as do those of layersArray and the depth axis of
// valuesArray, so one index serves all three.
py::array_t<double> depthsArray(const results::AnalysisResults& results) {
  py::array_t<double> array(static_cast<py::ssize_t>(results.depths.size()));
  std::transform(results.depths.begin(), results.depths.end(), array.mutable_data(),
                 [](const results::DepthResults& depth) { return depth.z; });
  return readOnly(std::move(array));
}

py::array_t<int> layersArray(const results::AnalysisResults& results) {
  py::array_t<int> array(static_cast<py::ssize_t>(results.depths.size()));
  std::transform(results.depths.begin(), results.depths.end(), array.mutable_data(),
                 [](const results::DepthResults& depth) { return depth.layer; });
  return readOnly(std::move(array));
}

py::array_t<double> pointsArray(const results::AnalysisResults& results) {
  py::array_t<double> array({static_cast<py::ssize_t>(results.points.size()), py::ssize_t{2}});
  // The number of dimensions and the write flag are checked once here; the element accesses in the
  // loop are then unchecked.
  auto view = array.mutable_unchecked<2>();
  for (std::size_t p = 0; p < results.points.size(); ++p) {
    view(p, 0) = results.points[p].x;
    view(p, 1) = results.points[p].y;
  }
  return readOnly(std::move(array));
}

py::dict unitsDict(const problem::Units& units) {
  py::dict out;
  out["length"] = std::string(problem::unitName(units.length));
  out["stress"] = std::string(problem::unitName(units.stress));
  out["force"] = std::string(problem::unitName(units.force));
  return out;
}

// Builds new Python objects throughout, so changing the dict leaves the record alone. It reads
// only z and layer from each depth and therefore also works after takeValues has emptied the
// values.
py::dict inputDict(const results::AnalysisResults& results) {
  py::list layers;
  for (std::size_t i = 0; i < results.layers.size(); ++i) {
    const results::ResultLayer& layer = results.layers[i];
    // With three layers and no base, the first two entries get a thickness and the third does not;
    // with a base all three do.
    py::dict entry;
    // The semi-infinite last layer has no thickness, as in a problem file.
    if (results.base || i + 1 < results.layers.size()) entry["thickness"] = layer.thickness;
    entry["modulus"] = layer.modulus;
    entry["poisson"] = layer.poisson;
    layers.append(entry);
  }
  py::dict out;
  out["layers"] = layers;
  // Without a base the key is still set, to None, so a lookup need not test for it.
  if (results.base) {
    py::dict base;
    base["rigid"] = true;
    base["friction"] = name(results.base->friction);
    base["depth"] = results.baseDepth;
    out["base"] = base;
  } else {
    out["base"] = py::none();
  }
  py::list interfaces;
  // One interface fewer than layers. Writing i + 1 < size rather than i < size - 1 keeps an empty
  // layer list from wrapping the unsigned size.
  for (std::size_t i = 0; i + 1 < results.layers.size(); ++i) {
    py::dict entry;
    // The record may list fewer interfaces than there are boundaries, and the rest count as
    // bonded. Three layers with one slip interface give a slip entry, then a bonded one.
    const bool given = i < results.interfaces.size();
    entry["bond"] = name(given ? results.interfaces[i].bond : problem::BondKind::Bonded);
    // The test of given comes first because it guards the index; stiffness appears for slip only.
    if (given && results.interfaces[i].bond == problem::BondKind::Slip) entry["stiffness"] = results.interfaces[i].stiffness;
    interfaces.append(entry);
  }
  out["interfaces"] = interfaces;
  py::list loads;
  for (const results::ResultLoad& load : results.loads) {
    py::dict entry;
    entry["x"] = load.x;
    entry["y"] = load.y;
    entry["force"] = load.load.force;
    entry["pressure"] = load.load.pressure;
    entry["radius"] = load.load.radius;
    loads.append(entry);
  }
  out["loads"] = loads;
  py::list points;
  for (const problem::PointDescription& point : results.points) {
    py::dict entry;
    entry["x"] = point.x;
    entry["y"] = point.y;
    points.append(entry);
  }
  out["points"] = points;
  py::list depths;
  for (const results::DepthResults& depth : results.depths) {
    py::dict entry;
    entry["z"] = depth.z;
    entry["layer"] = depth.layer;
    depths.append(entry);
  }
  out["depths"] = depths;
  return out;
}

}  // namespace lamso5::python
