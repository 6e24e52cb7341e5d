// The engine's entry: the problem reduced to distinct depths (with their
// layer) and distinct (distance, load radius) pairs, their axisymmetric
// responses computed together, then superposed load by load in the X-Y-Z
// frame and completed into the 27 quantities.
#include "converged/converged_engine.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <stdexcept>
#include <utility>

#include "converged/axisymmetric_responses.h"
#include "converged/point_quantities.h"
#include "converged/problem_check.h"

namespace lamso5::converged {

// Everything analyze lists, kept in a work area between analyses.
struct AnalysisLists {
  std::vector<double> bottoms;
  std::vector<int> pointLayer, depthOf, positionOf, distanceOf, pointKeys;
  std::vector<std::pair<int, double>> pointDepths, depthsSeen, depthList;
  std::vector<std::pair<double, double>> positions, positionList;  // (x, y) of each point, of each distinct one
  std::vector<std::size_t> firstPoint;                              // of each distinct position
  // Position-major, load-minor: (distance, load radius) of each distinct
  // position from each load, and their distinct values.
  std::vector<std::pair<double, double>> pairDistances, distancesSeen, distanceList;
  std::vector<std::pair<int, int>> keyList;
  std::vector<std::size_t> firstPair;  // of each distance, among the position-load pairs
  std::vector<DepthKey> depths;
  std::vector<DistanceKey> distances;
  std::vector<ResponseKey> keys;
  std::vector<std::pair<std::size_t, std::size_t>> distanceSource;  // the first (point, load) of each distance
  // Each point's field, its stresses by component and principal values.
  std::vector<FieldValues> fields;
  std::vector<double> stresses[6], principal[3];
  std::vector<unsigned char> coincident;
  // distinctKeys' own.
  std::vector<int> slots, order, rank;
  std::vector<std::size_t> firstSeen;
};

WorkPart<AnalysisLists> newAnalysisLists() {
  return {new AnalysisLists, [](AnalysisLists* lists) { delete lists; }};
}

namespace {

std::uint64_t mixed(std::uint64_t x) {
  x ^= x >> 31;
  x *= 0x7fb5d329728ea185ULL;
  x ^= x >> 27;
  x *= 0x81dadef4bc2dd44dULL;
  return x ^ (x >> 33);
}

// Equal keys hash alike: -0 is made +0 first, and no key is a NaN.
std::uint64_t hashOf(double v) { return mixed(std::bit_cast<std::uint64_t>(v + 0.0)); }
std::uint64_t hashOf(int v) { return mixed(static_cast<std::uint64_t>(static_cast<unsigned>(v))); }
template <typename A, typename B>
std::uint64_t hashOf(const std::pair<A, B>& key) {
  return hashOf(key.first) * 0x9e3779b97f4a7c15ULL + hashOf(key.second);
}

// The distinct keys of a list in the order they first appear, each
// entry's index among them, and the entry where each first appears: by
// hashing, in one pass.
template <typename Key>
void firstAppearances(const std::vector<Key>& all, std::vector<Key>& seen, std::vector<int>& index,
                      std::vector<std::size_t>& first, std::vector<int>& slots) {
  std::size_t size = 16;
  while (size < 2 * all.size()) size *= 2;
  slots.assign(size, -1);
  seen.clear();
  first.clear();
  index.resize(all.size());
  for (std::size_t i = 0; i < all.size(); ++i) {
    std::size_t slot = hashOf(all[i]) & (size - 1);
    while (slots[slot] >= 0 && !(seen[slots[slot]] == all[i])) slot = (slot + 1) & (size - 1);
    if (slots[slot] < 0) {
      slots[slot] = static_cast<int>(seen.size());
      seen.push_back(all[i]);
      first.push_back(i);
    }
    index[i] = slots[slot];
  }
}

// The same in ascending order (only the distinct keys are sorted);
// `first` gets the entry where each first appears.
template <typename Key>
void distinctKeys(const std::vector<Key>& all, std::vector<Key>& seen, std::vector<Key>& distinct,
                  std::vector<int>& index, std::vector<std::size_t>* first, AnalysisLists& scratch) {
  firstAppearances(all, seen, index, scratch.firstSeen, scratch.slots);
  std::vector<int>& order = scratch.order;
  order.resize(seen.size());
  for (std::size_t j = 0; j < order.size(); ++j) order[j] = static_cast<int>(j);
  std::sort(order.begin(), order.end(), [&](int a, int b) { return seen[a] < seen[b]; });
  std::vector<int>& rank = scratch.rank;
  rank.resize(seen.size());
  distinct.clear();
  if (first) first->clear();
  for (std::size_t j = 0; j < order.size(); ++j) {
    rank[order[j]] = static_cast<int>(j);
    distinct.push_back(seen[order[j]]);
    if (first) first->push_back(scratch.firstSeen[order[j]]);
  }
  for (int& i : index) i = rank[i];
}

// The distinct (distance, depth) pairs of the point-load pairs, in
// ascending order, and each point-load pair's index among them. Every
// distance and depth index is below their counts: a table over all their
// combinations, where it is not much larger than the list, numbers them
// in order without sorting.
void distinctPairs(AnalysisLists& l, std::size_t points, std::size_t loadCount) {
  const std::size_t count = points * loadCount, depths = l.depthList.size();
  const std::size_t combinations = l.distanceList.size() * depths;
  // Point p's pairs with the loads: their distance keys, at its position.
  auto distancesOf = [&](std::size_t p) { return l.distanceOf.data() + l.positionOf[p] * loadCount; };
  if (combinations > 4 * count + 64) {
    std::vector<std::pair<int, int>> pairs, seen;
    for (std::size_t p = 0; p < points; ++p)
      for (std::size_t j = 0; j < loadCount; ++j) pairs.emplace_back(distancesOf(p)[j], l.depthOf[p]);
    distinctKeys(pairs, seen, l.keyList, l.pointKeys, nullptr, l);
    return;
  }
  std::vector<int>& number = l.slots;
  number.assign(combinations, -1);
  l.pointKeys.resize(count);
  for (std::size_t p = 0; p < points; ++p) {
    const int* distance = distancesOf(p);
    for (std::size_t j = 0; j < loadCount; ++j) {
      const std::size_t c = static_cast<std::size_t>(distance[j]) * depths + l.depthOf[p];
      number[c] = 0;
      l.pointKeys[p * loadCount + j] = static_cast<int>(c);
    }
  }
  l.keyList.clear();
  for (std::size_t distance = 0, c = 0; distance < l.distanceList.size(); ++distance)
    for (std::size_t depth = 0; depth < depths; ++depth, ++c)
      if (number[c] == 0) {
        number[c] = static_cast<int>(l.keyList.size());
        l.keyList.emplace_back(static_cast<int>(distance), static_cast<int>(depth));
      }
  for (int& key : l.pointKeys) key = number[key];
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
  WorkArea work;
  return analyze(problem, options, work);
}

Results analyze(const Problem& problem, const Options& options, WorkArea& work) {
  if (auto message = checkProblem(problem)) throw std::invalid_argument(*message);
  if (auto message = toleranceProblem(options)) throw std::invalid_argument(*message);
  LayerSystem system(problem.structure);
  AnalysisLists& l = work.lists();
  l.bottoms.clear();
  for (int i = 0; i < system.layerCount(); ++i) l.bottoms.push_back(system.bottom(i));

  const std::size_t loadCount = problem.loads.size(), count = problem.points.size();
  l.pointDepths.clear();
  l.positions.clear();
  l.pointLayer.clear();
  for (const Point& point : problem.points) {
    l.pointLayer.push_back(layerOfDepth(l.bottoms, point.z, point.side));
    l.pointDepths.emplace_back(l.pointLayer.back(), point.z);
    l.positions.emplace_back(point.x, point.y);
  }
  distinctKeys(l.pointDepths, l.depthsSeen, l.depthList, l.depthOf, nullptr, l);
  // Points at one position (at several depths) share its distances; the
  // positions in the order of their first points keep each distance's
  // first point-load pair the first of all.
  firstAppearances(l.positions, l.positionList, l.positionOf, l.firstPoint, l.slots);
  l.pairDistances.clear();
  for (const auto& [x, y] : l.positionList)
    for (const Load& load : problem.loads) l.pairDistances.emplace_back(std::hypot(x - load.x, y - load.y), load.radius);
  distinctKeys(l.pairDistances, l.distancesSeen, l.distanceList, l.distanceOf, &l.firstPair, l);
  distinctPairs(l, count, loadCount);

  l.depths.clear();
  for (const auto& [layer, z] : l.depthList) l.depths.push_back({layer, z});
  l.distances.clear();
  for (const auto& [r, radius] : l.distanceList) l.distances.push_back({r, radius});
  l.keys.clear();
  for (const auto& [distance, depth] : l.keyList) l.keys.push_back({distance, depth});
  l.distanceSource.clear();
  for (std::size_t i : l.firstPair) l.distanceSource.emplace_back(l.firstPoint[i / loadCount], i % loadCount);

  DistanceNames names;
  names.distance = [&l](int distance) {
    const auto [p, load] = l.distanceSource[distance];
    char name[120];
    std::snprintf(name, sizeof name, "point %zu is %.3g from load %zu", p + 1, l.distances[distance].r, load + 1);
    return std::string(name);
  };
  names.load = [&l, &problem](int distance) {
    const std::size_t load = l.distanceSource[distance].second;
    char name[120];
    std::snprintf(name, sizeof name, "load %zu has a radius of %.3g", load + 1, problem.loads[load].radius);
    return std::string(name);
  };
  const std::vector<AxisymmetricResponse>& responses =
      axisymmetricResponses(work, system, l.depths, l.distances, l.keys, options.tolerance, Fields::All, names);

  l.fields.assign(count, {});
  for (std::vector<double>& column : l.stresses) column.resize(count);
  for (std::size_t p = 0; p < count; ++p) {
    const Point& point = problem.points[p];
    FieldValues& field = l.fields[p];
    for (std::size_t i = p * loadCount; i < (p + 1) * loadCount; ++i) {
      const Load& load = problem.loads[i - p * loadCount];
      addCircularLoad(field, responses[l.pointKeys[i]], load.pressure, point.x - load.x, point.y - load.y,
                      l.pairDistances[l.positionOf[p] * loadCount + (i - p * loadCount)].first);
    }
    const double components[6] = {field.sxx, field.syy, field.szz, field.sxy, field.sxz, field.syz};
    for (int c = 0; c < 6; ++c) l.stresses[c][p] = components[c];
  }
  for (std::vector<double>& column : l.principal) column.resize(count);
  principalValues({l.stresses[0].data(), l.stresses[1].data(), l.stresses[2].data(), l.stresses[3].data(),
                   l.stresses[4].data(), l.stresses[5].data()},
                  count, l.principal[0].data(), l.principal[1].data(), l.principal[2].data(), l.coincident);
  Results results;
  results.points.resize(count);
  bool finite = true;
  for (std::size_t p = 0; p < count; ++p) {
    const Layer& layer = problem.structure.layers[l.pointLayer[p]];
    PointResult& result = results.points[p];
    result.layer = l.pointLayer[p];
    result.values = pointQuantities(l.fields[p], layer.modulus, layer.poisson,
                                    {l.principal[0][p], l.principal[1][p], l.principal[2][p]});
    // & without short cut: no branch, no chain of dependent additions.
    for (double v : result.values) finite &= std::isfinite(v);
  }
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

// The plan's basin on a solved system under the load's pressure, in the
// work area.
const std::vector<double>& basinOn(const BasinPlan& plan, LayerSystem& system, double pressure, WorkArea& work) {
  const std::vector<double>& out = plan.deflections(system, pressure, work);
  refuseNonFinite(std::all_of(out.begin(), out.end(), [](double w) { return std::isfinite(w); }));
  return out;
}

}  // namespace

const std::vector<double>& BasinEvaluator::deflections(const Structure& structure, WorkArea& work) const {
  if (auto message = structureProblem(structure)) throw std::invalid_argument(*message);
  LayerSystem system(structure);
  if (plan_->serves(system)) return basinOn(*plan_, system, load_.pressure, work);
  return basinOn(*basinPlan(system, load_, offsets_, options_), system, load_.pressure, work);
}

std::vector<double> BasinEvaluator::deflections(const Structure& structure) const {
  WorkArea work;
  return deflections(structure, work);
}

std::vector<double> surfaceDeflections(const Structure& structure, const Load& load,
                                       const std::vector<double>& offsets, const Options& options) {
  if (auto message = structureProblem(structure)) throw std::invalid_argument(*message);
  if (auto message = loadProblem(load, 0)) throw std::invalid_argument(*message);
  if (auto message = toleranceProblem(options)) throw std::invalid_argument(*message);
  LayerSystem system(structure);
  WorkArea work;
  return basinOn(*basinPlan(system, load, offsets, options), system, load.pressure, work);
}

}  // namespace lamso5::converged
