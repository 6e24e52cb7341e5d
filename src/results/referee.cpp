// The classic results against the converged engine's, kind by kind: the
// stresses, the displacements and the strains each measured against the
// largest of their kind, in the whole analysis and at the depth.
#include "results/referee.h"

#include <algorithm>
#include <cmath>

namespace lamso5::results {
namespace {

constexpr QuantityKind kinds[] = {QuantityKind::Stress, QuantityKind::Displacement, QuantityKind::Strain};

// Whether the point at depth z lies within the edge band of a load, where
// the stresses jump.
bool nearALoadEdge(const AnalysisResults& results, std::size_t point, double z) {
  const problem::PointDescription& p = results.points[point];
  for (const ResultLoad& load : results.loads) {
    const double radius = load.load.radius;
    const double fromCentre = std::hypot(p.x - load.x, p.y - load.y);
    if (std::hypot(fromCentre - radius, z) < refereeEdgeBand * radius) return true;
  }
  return false;
}

bool refereed(const AnalysisResults& results, QuantityKind kind, std::size_t point, double z) {
  return kind == QuantityKind::Displacement || !nearALoadEdge(results, point, z);
}

// The largest magnitude of a kind among the converged values that are
// refereed at depth (every depth when depth is negative); for stresses at
// least the largest pressure, the stress the loads themselves set.
double largestOf(const AnalysisResults& converged, QuantityKind kind, int depth) {
  double largest = 0;
  if (kind == QuantityKind::Stress)
    for (const ResultLoad& load : converged.loads) largest = std::max(largest, std::fabs(load.load.pressure));
  for (int d = 0; d < static_cast<int>(converged.depths.size()); ++d) {
    if (depth >= 0 && d != depth) continue;
    const DepthResults& at = converged.depths[d];
    for (std::size_t p = 0; p < at.values.size(); ++p) {
      if (!refereed(converged, kind, p, at.z)) continue;
      for (const QuantityInfo& q : quantities)
        if (q.kind == kind) largest = std::max(largest, std::fabs(at.values[p].at(q.quantity)));
    }
  }
  return largest;
}

// The larger share of the departure, of all and of the depth, as the
// fraction of its limit it reaches.
struct Departure {
  double share = 0;
  bool ofDepth = false;
  double overLimit = 0;
};

Departure departureOf(double difference, double ofAll, double ofDepth) {
  Departure d;
  const double shareOfAll = ofAll > 0 ? difference / ofAll : 0;
  const double depthScale = std::max(ofDepth, refereeFloor * ofAll);
  const double shareOfDepth = depthScale > 0 ? difference / depthScale : 0;
  if (shareOfAll / refereeLimitOfAll >= shareOfDepth / refereeLimitOfDepth) {
    d.share = shareOfAll;
    d.overLimit = shareOfAll / refereeLimitOfAll;
  } else {
    d.share = shareOfDepth;
    d.ofDepth = true;
    d.overLimit = shareOfDepth / refereeLimitOfDepth;
  }
  return d;
}

}  // namespace

std::optional<RefereeFlag> refereeDepth(const AnalysisResults& converged, int depthIndex, const DepthResults& classic) {
  const DepthResults& judge = converged.depths.at(static_cast<std::size_t>(depthIndex));
  std::optional<RefereeFlag> worst;
  double worstOverLimit = 1;
  for (QuantityKind kind : kinds) {
    const double ofAll = largestOf(converged, kind, -1);
    const double ofDepth = largestOf(converged, kind, depthIndex);
    for (std::size_t p = 0; p < judge.values.size() && p < classic.values.size(); ++p) {
      if (!refereed(converged, kind, p, judge.z)) continue;
      for (const QuantityInfo& q : quantities) {
        if (q.kind != kind) continue;
        const double expected = judge.values[p].at(q.quantity);
        const double given = classic.values[p].at(q.quantity);
        // A value that is not a number departs by any measure.
        const double difference = std::isfinite(given) ? std::fabs(given - expected) : INFINITY;
        const Departure departure = departureOf(difference, ofAll, ofDepth);
        if (!(departure.overLimit > worstOverLimit)) continue;
        worstOverLimit = departure.overLimit;
        worst = RefereeFlag{q.quantity, p, given, expected, departure.share, departure.ofDepth};
      }
    }
  }
  return worst;
}

Refereeing referee(const AnalysisResults& classic, const AnalysisOutcome& converged) {
  Refereeing out;
  out.flags.resize(classic.depths.size());
  if (!converged.ok()) {
    out.notRefereed = converged.error;
    return out;
  }
  for (std::size_t d = 0; d < classic.depths.size() && d < converged.results->depths.size(); ++d)
    out.flags[d] = refereeDepth(*converged.results, static_cast<int>(d), classic.depths[d]);
  return out;
}

}  // namespace lamso5::results
