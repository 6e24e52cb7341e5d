// The engine's entry: the problem reduced to distinct depths (with their
// layer) and distinct (distance, load radius) pairs, their axisymmetric
// responses computed together, then superposed load by load in the X-Y-Z
// frame and completed into the 27 quantities.
#include "converged/converged_engine.h"

#include <cmath>
#include <cstdio>
#include <algorithm>
#include <stdexcept>
#include <utility>

#include "converged/axisymmetric_responses.h"
#include "converged/point_quantities.h"
#include "converged/problem_check.h"

namespace lamso5::converged {
namespace {

// The distinct keys of a list, in order, and each entry's index among them;
// `first` gets the entry where each distinct key first appears. Sorting
// flat arrays, where a map would allocate a node per key.
template <typename Key>
std::vector<Key> distinctKeys(const std::vector<Key>& all, std::vector<int>& index, std::vector<std::size_t>* first) {
  std::vector<std::size_t> order(all.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return all[a] < all[b]; });
  std::vector<Key> distinct;
  index.assign(all.size(), 0);
  for (std::size_t i : order) {
    if (distinct.empty() || distinct.back() < all[i]) {
      distinct.push_back(all[i]);
      if (first) first->push_back(i);
    }
    index[i] = static_cast<int>(distinct.size()) - 1;
  }
  return distinct;
}

std::vector<double> layerBottoms(const LayerSystem& system) {
  std::vector<double> bottoms;
  for (int i = 0; i < system.layerCount(); ++i) bottoms.push_back(system.bottom(i));
  return bottoms;
}

// A value that is not a number means the solve ran out of digits on a
// structure the checks let through: refused rather than reported.
void refuseNonFinite(bool finite) {
  if (!finite)
    throw std::invalid_argument(
        "the converged engine lost its precision on this structure (a result is not a number); "
        "check the layers' moduli and thicknesses");
}

}  // namespace

Results analyze(const Problem& problem, const Options& options) {
  if (auto message = checkProblem(problem)) throw std::invalid_argument(*message);
  if (auto message = toleranceProblem(options)) throw std::invalid_argument(*message);
  LayerSystem system(problem.structure);
  const std::vector<double> bottoms = layerBottoms(system);

  const std::size_t loadCount = problem.loads.size();
  std::vector<std::pair<int, double>> pointDepths;
  std::vector<std::pair<double, double>> pairDistances;  // point-major, load-minor
  std::vector<int> pointLayer;
  for (const Point& point : problem.points) {
    pointLayer.push_back(layerOfDepth(bottoms, point.z, point.side));
    pointDepths.emplace_back(pointLayer.back(), point.z);
    for (const Load& load : problem.loads)
      pairDistances.emplace_back(std::hypot(point.x - load.x, point.y - load.y), load.radius);
  }
  std::vector<int> depthOf, distanceOf, pointKeys;
  std::vector<std::size_t> firstPair;  // of each distance
  const std::vector<std::pair<int, double>> depthList = distinctKeys(pointDepths, depthOf, nullptr);
  const std::vector<std::pair<double, double>> distanceList = distinctKeys(pairDistances, distanceOf, &firstPair);
  std::vector<std::pair<int, int>> pairKeys;
  for (std::size_t i = 0; i < pairDistances.size(); ++i) pairKeys.emplace_back(distanceOf[i], depthOf[i / loadCount]);
  const std::vector<std::pair<int, int>> keyList = distinctKeys(pairKeys, pointKeys, nullptr);

  std::vector<DepthKey> depths;
  for (const auto& [layer, z] : depthList) depths.push_back({layer, z});
  std::vector<DistanceKey> distances;
  for (const auto& [r, radius] : distanceList) distances.push_back({r, radius});
  std::vector<ResponseKey> keys;
  for (const auto& [distance, depth] : keyList) keys.push_back({distance, depth});
  std::vector<std::pair<std::size_t, std::size_t>> distanceSource;  // the first (point, load) of each distance
  for (std::size_t i : firstPair) distanceSource.emplace_back(i / loadCount, i % loadCount);

  DistanceNames names;
  names.distance = [&](int distance) {
    const auto [p, l] = distanceSource[distance];
    char name[120];
    std::snprintf(name, sizeof name, "point %zu is %.3g from load %zu", p + 1, distances[distance].r, l + 1);
    return std::string(name);
  };
  names.load = [&](int distance) {
    const std::size_t l = distanceSource[distance].second;
    char name[120];
    std::snprintf(name, sizeof name, "load %zu has a radius of %.3g", l + 1, problem.loads[l].radius);
    return std::string(name);
  };
  const std::vector<AxisymmetricResponse> responses =
      axisymmetricResponses(system, depths, distances, keys, options.tolerance, Fields::All, names);

  Results results;
  for (std::size_t p = 0; p < problem.points.size(); ++p) {
    const Point& point = problem.points[p];
    FieldValues field;
    for (std::size_t l = 0; l < loadCount; ++l) {
      const Load& load = problem.loads[l];
      addCircularLoad(field, responses[pointKeys[p * loadCount + l]], load.pressure, point.x - load.x, point.y - load.y);
    }
    const Layer& layer = problem.structure.layers[pointLayer[p]];
    results.points.push_back({pointLayer[p], pointQuantities(field, layer.modulus, layer.poisson)});
  }
  bool finite = true;
  for (const PointResult& r : results.points)
    for (double v : r.values) finite = finite && std::isfinite(v);
  refuseNonFinite(finite);
  return results;
}

namespace {

// The basin's distances, the offsets checked.
std::vector<DistanceKey> basinDistances(const Load& load, const std::vector<double>& offsets) {
  std::vector<DistanceKey> distances;
  for (double r : offsets) {
    if (!(std::isfinite(r) && r >= 0)) throw std::invalid_argument("a sensor offset must be zero or positive");
    distances.push_back({r, load.radius});
  }
  return distances;
}

std::shared_ptr<const BasinPlan> basinPlan(const LayerSystem& layout, const Load& load,
                                           const std::vector<double>& offsets, const Options& options) {
  DistanceNames names;
  names.distance = [&](int distance) {
    char name[120];
    std::snprintf(name, sizeof name, "sensor %d lies %.3g from the load centre", distance + 1, offsets[distance]);
    return std::string(name);
  };
  names.load = [&](int) {
    char name[120];
    std::snprintf(name, sizeof name, "the load has a radius of %.3g", load.radius);
    return std::string(name);
  };
  return std::make_shared<const BasinPlan>(layout, basinDistances(load, offsets), options.tolerance, names);
}

}  // namespace

BasinEvaluator::BasinEvaluator(const Structure& layout, const Load& load, std::vector<double> offsets,
                               const Options& options)
    : load_(load), offsets_(std::move(offsets)), options_(options) {
  if (auto message = loadProblem(load, 0)) throw std::invalid_argument(*message);
  if (auto message = toleranceProblem(options)) throw std::invalid_argument(*message);
  if (layout.layers.empty()) throw std::invalid_argument("the structure has no layer");
  plan_ = basinPlan(LayerSystem(layout), load_, offsets_, options_);
}

namespace {

// The plan's basin on a solved system, times the load's pressure.
std::vector<double> basinOn(const BasinPlan& plan, LayerSystem& system, double pressure) {
  std::vector<double> out = plan.deflections(system);
  bool finite = true;
  for (double& w : out) {
    w *= pressure;
    finite = finite && std::isfinite(w);
  }
  refuseNonFinite(finite);
  return out;
}

}  // namespace

std::vector<double> BasinEvaluator::deflections(const Structure& structure) const {
  if (auto message = structureProblem(structure)) throw std::invalid_argument(*message);
  LayerSystem system(structure);
  if (plan_->serves(system)) return basinOn(*plan_, system, load_.pressure);
  return basinOn(*basinPlan(system, load_, offsets_, options_), system, load_.pressure);
}

std::vector<double> surfaceDeflections(const Structure& structure, const Load& load,
                                       const std::vector<double>& offsets, const Options& options) {
  if (auto message = structureProblem(structure)) throw std::invalid_argument(*message);
  if (auto message = loadProblem(load, 0)) throw std::invalid_argument(*message);
  if (auto message = toleranceProblem(options)) throw std::invalid_argument(*message);
  LayerSystem system(structure);
  return basinOn(*basinPlan(system, load, offsets, options), system, load.pressure);
}

}  // namespace lamso5::converged
