// Transform integrals of the six axisymmetric responses.
//
// Each depth's kernels are tabulated once over the grid (one layer solution
// per parameter, shared by every depth), each distance's Bessel products
// once (shared by every depth), and every response is then seven dot
// products. The tables are made and integrated a chunk of nodes at a time,
// so that memory stays bounded however many depths are asked and however
// far the points lie. A depth's integral stops at the parameter where its kernels'
// e^(-m z) decay has brought the remaining contribution below the
// tolerance, whatever the number of nodes that takes. On the surface (z =
// 0) nothing decays, and just below it little does; there the top layer's
// half-space kernel is taken out, which leaves the reflections from below
// (decaying like e^(-m (2 h1 - z))), and the half-space's response is
// added back in closed form (complete elliptic integrals). When only the
// surface deflection is wanted (a basin to fit), that smooth remainder is
// solved for at Chebyshev points over blocks of the pieces of one length
// and interpolated onto their nodes, a block halved until its
// interpolant's last coefficients show an error well inside the tolerance.
#include "converged/axisymmetric_responses.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <map>
#include <memory>
#include <numbers>
#include <stdexcept>

#include "converged/chebyshev_lanes.h"
#include "converged/grid_bessel.h"
#include "converged/hankel_products.h"
#include "converged/half_space_depth.h"
#include "converged/hankel_grid.h"

namespace lamso5::converged {
namespace {

// A depth's tables, the vertical displacement first: when it is all that
// is wanted, a depth holds that table alone.
enum Table { VerticalDisplacement, Vertical, Shear, RadialDisplacement, Hoop, RadialExtra, RadialExtraOverM, TableCount };

struct DepthPlan {
  bool subtractHalfSpace = false;
  double cutoff = 0;  // 0: nothing to integrate
  int nodes = 0;
};

// The longest length over which kernels vary: the total thickness, longer
// under stiff layers on a softer bottom. Such a layer bends over a radius
// of relative stiffness that grows with the cube root of the modulus
// ratio, and stretches in its plane over E_i h_i / E_bottom: at parameters
// below its inverse the bottom still sees the layer's membrane stiffness,
// which changes the low-parameter deflection kernel by as much as a
// percent when the ratio is 1e4.
double featureLength(const LayerSystem& system, double radius) {
  double thickness = 0, stiffest = 0, membrane = 0;
  const int n = system.layerCount();
  const double bottomModulus = system.layer(n - 1).modulus;
  for (int i = 0; i < n; ++i) {
    if (std::isfinite(system.bottom(i))) {
      thickness = system.bottom(i);
      membrane += system.layer(i).modulus * system.layer(i).thickness / bottomModulus;
    }
    stiffest = std::max(stiffest, system.layer(i).modulus);
  }
  const double contrast = std::cbrt(stiffest / bottomModulus);
  return std::max(thickness * contrast, membrane) + radius;
}

// In the top layer the half-space kernel comes out wherever what remains
// decays faster than the kernel itself: the remainder holds the
// reflections from below, e^(-m (2 h1 - z)), against e^(-m z); on a lone
// semi-infinite layer nothing remains at all. The cutoff is set for the
// stresses; a displacement kernel carries a further 1 / m, so that where
// m a is well past 1 its tail is smaller by about (m a)^(3/2) against the
// displacements: when only displacements are wanted a cutoff for ten
// times the tolerance still leaves them some 25 times inside it (measured
// on the structures of the grid's node counts, soft over stiff the worst).
DepthPlan planDepth(const LayerSystem& system, const DepthKey& d, double radius, double tolerance, Fields fields,
                    CutoffMemo& memo) {
  if (fields == Fields::VerticalDisplacementOnly) tolerance *= 10;
  DepthPlan plan;
  const double h1 = system.bottom(0);
  plan.subtractHalfSpace = d.layer == 0 && d.z < h1;
  if (!plan.subtractHalfSpace) {
    plan.cutoff = cutoffParameter(d.z, radius, tolerance, memo);
  } else if (std::isfinite(h1)) {
    plan.cutoff = cutoffParameter(2 * h1 - d.z, radius, tolerance, memo);
  }
  return plan;
}

// What an analysis may ask for besides memory: node evaluations (a node at
// a depth or at a distance) of 2^30 take some tens of seconds.
constexpr double mostEvaluations = 1 << 30;

// Why an analysis is refused: the demand that exceeds its limit ("MB of
// memory", "node evaluations").
struct Excess {
  double needed = 0, allowed = 0;
  const char* unit = "";
};

// The grid's length grows with the farthest distance and with the inverse
// of the top layer's thickness: the message names whichever is the
// greater in load radii, with the point and load behind it.
[[noreturn]] void refuse(const Excess& e, const std::string& culprit, double radii, double topThickness) {
  char demand[200];
  std::snprintf(demand, sizeof demand, "the transform integrals would need %.3g %s, more than the %.3g %s an "
                "analysis may take", e.needed, e.unit, e.allowed, e.unit);
  char message[600];
  if (radii >= 1 / topThickness)
    std::snprintf(message, sizeof message, "the points lie too far from the loads: %s (%.3g load radii), and %s; "
                  "analyse the far points apart", culprit.c_str(), radii, demand);
  else
    std::snprintf(message, sizeof message, "the top layer is too thin against the load radius: %s, %.3g times the "
                  "top layer's thickness, and %s", culprit.c_str(), 1 / topThickness, demand);
  throw std::invalid_argument(message);
}

// The vertical displacement of the top layer's half-space kernel, at s = m
// z with e = e^-s.
double halfSpaceDeflection(double nu, double twoGm, double s, double e) { return (2 * (1 - nu) + s) * e / twoGm; }

// The vertical displacement alone of a depth's kernel at m, the top
// layer's half-space taken out where planned (LayerSystem::depthKernels).
double depthDeflection(const LayerSystem& system, const DepthKey& d, const DepthPlan& plan, double m,
                       const LayerCoefficients& k) {
  const double w = system.deflectionAt(m, d.layer, d.z, k);
  if (!plan.subtractHalfSpace) return w;
  // On the surface no exponential to take.
  const double s = m * d.z, e = s == 0 ? 1.0 : std::exp(-s);
  return w - halfSpaceDeflection(system.layer(0).poisson, 2 * system.shearModulus(0) * m, s, e);
}

// Each depth's vertical displacement kernel at the parameters m[0 ..
// count), depth d's at out[d stride ..]; one layer solution per parameter
// serves every depth, and the surface's comes straight from the lanes
// (with the layers' e^(-m h) given when known: LayerSystem::decays).
void depthDeflections(const LayerSystem& system, const std::vector<DepthKey>& depths,
                      const std::vector<DepthPlan>& plans, const double* m, int count, double* out,
                      std::size_t stride, const double* decays = nullptr) {
  const int layers = system.layerCount();
  std::vector<LayerCoefficients> solved;
  for (std::size_t d = 0; d < depths.size(); ++d) {
    double* row = out + d * stride;
    if (depths[d].layer == 0 && depths[d].z == 0) {
      system.surfaceDeflections(m, count, plans[d].subtractHalfSpace, row, decays);
      continue;
    }
    if (solved.empty()) {
      solved.resize(static_cast<std::size_t>(count) * layers);
      system.solveBatch(m, count, solved.data());
    }
    for (int j = 0; j < count; ++j)
      row[j] = depthDeflection(system, depths[d], plans[d], m[j], solved[j * layers + depths[d].layer]);
  }
}

// The vertical displacement kernels of every depth on the grid nodes [from,
// to), all on pieces of one length, from Chebyshev interpolants over blocks
// of those pieces: a block whose last two coefficients exceed `bound` for
// any depth is halved, down to pieces few enough to solve node by node.
// Depth d's table (the vertical displacement alone) starts at d x
// depthStride.
constexpr int chebyshevPoints = 16;

// The interpolant's points x_j = cos(pi (j + 1/2) / N) and the matrix that
// takes values there to the coefficients: a_i = (2 - [i = 0]) / N sum_j f_j
// T_i(x_j).
struct ChebyshevRule {
  std::array<double, chebyshevPoints> x{};
  std::array<std::array<double, chebyshevPoints>, chebyshevPoints> toSeries{};
};

const ChebyshevRule& chebyshevRule() {
  static const ChebyshevRule rule = [] {
    ChebyshevRule r;
    for (int j = 0; j < chebyshevPoints; ++j) {
      r.x[j] = std::cos(std::numbers::pi * (j + 0.5) / chebyshevPoints);
      double previous = 1, current = r.x[j];
      r.toSeries[0][j] = 1.0 / chebyshevPoints;
      r.toSeries[1][j] = 2.0 / chebyshevPoints * current;
      for (int i = 2; i < chebyshevPoints; ++i) {
        const double next = 2 * r.x[j] * current - previous;
        previous = current;
        current = next;
        r.toSeries[i][j] = 2.0 / chebyshevPoints * current;
      }
    }
    return r;
  }();
  return rule;
}

void interpolateBlock(LayerSystem& system, const std::vector<DepthKey>& depths, const std::vector<DepthPlan>& plans,
                      const HankelGrid& grid, int firstPiece, int endPiece, int to, double bound, double* kernels,
                      std::size_t depthStride) {
  const int n = grid.nodesPerPiece;
  const int first = firstPiece * n, last = std::min(to, endPiece * n);
  if (last <= first) return;
  if (last - first <= chebyshevPoints) {
    depthDeflections(system, depths, plans, grid.m.data() + first, last - first, kernels + first, depthStride);
    return;
  }
  const ChebyshevRule& rule = chebyshevRule();
  const double lo = grid.pieceStart[firstPiece], hi = lo + (endPiece - firstPiece) * grid.uniformLength;
  double m[chebyshevPoints];
  for (int j = 0; j < chebyshevPoints; ++j) m[j] = (lo + hi) / 2 + (hi - lo) / 2 * rule.x[j];
  // Values and coefficients of up to four depths in place, more on the heap.
  constexpr std::size_t inPlace = 4 * chebyshevPoints;
  const std::size_t size = depths.size() * chebyshevPoints;
  double heldValues[inPlace], heldSeries[inPlace];
  std::vector<double> more(size > inPlace ? 2 * size : 0);
  double* values = size > inPlace ? more.data() : heldValues;
  double* series = size > inPlace ? more.data() + size : heldSeries;
  depthDeflections(system, depths, plans, m, chebyshevPoints, values, chebyshevPoints);
  for (std::size_t d = 0; d < depths.size(); ++d) {
    const double* f = values + d * chebyshevPoints;
    double* a = series + d * chebyshevPoints;
    for (int i = 0; i < chebyshevPoints; ++i) {
      double sum = 0;
      for (int j = 0; j < chebyshevPoints; ++j) sum += rule.toSeries[i][j] * f[j];
      a[i] = sum;
    }
    if (std::fabs(a[chebyshevPoints - 1]) + std::fabs(a[chebyshevPoints - 2]) > bound) {
      const int middle = (firstPiece + endPiece) / 2;
      interpolateBlock(system, depths, plans, grid, firstPiece, middle, to, bound, kernels, depthStride);
      interpolateBlock(system, depths, plans, grid, middle, endPiece, to, bound, kernels, depthStride);
      return;
    }
  }
  // At node k the series' variable is (2 m_k - lo - hi) / (hi - lo).
  const double scale = 2 / (hi - lo), shift = -(lo + hi) / (hi - lo);
  for (std::size_t d = 0; d < depths.size(); ++d) {
    const int end = std::min(last, plans[d].nodes);
    chebyshevSums(series + d * chebyshevPoints, chebyshevPoints, scale, shift, grid.m.data() + first, end - first,
                  kernels + d * depthStride + first);
  }
}

// Blocks start no longer than their start, then halve as needed.
void interpolateDeflectionKernels(LayerSystem& system, const std::vector<DepthKey>& depths,
                                  const std::vector<DepthPlan>& plans, const HankelGrid& grid, int from, int to,
                                  double bound, double* kernels, std::size_t depthStride) {
  const int n = grid.nodesPerPiece;
  const int endPiece = (to + n - 1) / n;
  for (int piece = from / n; piece < endPiece;) {
    const int length = std::max(1, static_cast<int>(grid.pieceStart[piece] / grid.uniformLength));
    const int next = std::min(endPiece, piece + length);
    interpolateBlock(system, depths, plans, grid, piece, next, to, bound, kernels, depthStride);
    piece = next;
  }
}

// What every part of one integration shares: the plans of the depths, the
// grid, and the keys each distance serves.
struct Integration {
  std::vector<DepthKey> depths;
  std::vector<DistanceKey> distances;
  std::vector<ResponseKey> keys;
  Fields fields = Fields::All;
  double tolerance = 0;
  double aMax = 0;
  std::vector<DepthPlan> plans;
  HankelGrid grid;
  int nodeCount = 0;
  std::vector<int> distanceNodes;  // nodes each distance needs: the most of any depth it is paired with
  std::vector<std::vector<int>> keysOfDistance;
  // For the vertical displacement alone: each distance's w_k a J1(m_k a)
  // J0(m_k r) over its nodes, made once for every structure evaluated.
  std::vector<std::vector<double>> products;
  // For the vertical displacement alone: each layer's e^(-m h) at the
  // graded nodes (LayerSystem::decays), for structures whose layers are as
  // thick as these (+infinity: semi-infinite), as a fit's are.
  std::vector<double> gradedDecays, decayThicknesses;
  // For the vertical displacement alone on the surface (a basin), each
  // key's half-space deflection added back, for a unit modulus and no
  // Poisson's ratio: it goes as (1 - nu^2) / E, so that any top layer's is
  // a product. Empty when some key lies below the surface.
  std::vector<double> unitHalfSpaces;

  // Tables a depth holds; the vertical displacement alone is the first.
  std::size_t tables() const { return fields == Fields::All ? TableCount : 1; }
};

// Nodes of one chunk of the full tables: whole pieces, with every depth's
// tables and the layer coefficients of the chunk within 2^22 values (32
// MB), however many depths and however far the points.
int chunkNodes(std::size_t depths, int layers, int nodesPerPiece) {
  const double perNode = static_cast<double>(depths * TableCount) + 4.0 * layers;
  return nodesPerPiece * static_cast<int>(std::max(1.0, std::floor((1 << 22) / perNode / nodesPerPiece)));
}

// The bytes an integration over `nodes` grid nodes holds at its peak: the
// grid (node, weight, piece starts), the kernel tables and layer
// coefficients (chunked for every field, whole for a basin) and the
// Bessel products of one chunk.
double bytesNeeded(const Integration& in, int layerCount, const GridDescription& description) {
  std::vector<double> radii;
  for (const DistanceKey& d : in.distances)
    if (std::find(radii.begin(), radii.end(), d.radius) == radii.end()) radii.push_back(d.radius);
  const double nodes = gridNodeCount(description), n = description.rule.nodesPerPiece;
  const double depths = static_cast<double>(in.depths.size()), layers = layerCount;
  const double bessel = 5 + static_cast<double>(radii.size());
  const double grid = nodes * (2 + 1 / n);
  double tables = 0;
  if (in.fields == Fields::All) {
    const double chunk = std::min(nodes, static_cast<double>(chunkNodes(in.depths.size(), layerCount,
                                                                        description.rule.nodesPerPiece)));
    tables = chunk * (depths * static_cast<double>(TableCount) + 4 * layers + bessel);
  } else {
    // Layer coefficients of the graded pieces alone: the rest are
    // interpolated. Each distance keeps its Bessel products.
    tables = nodes * (depths + bessel + static_cast<double>(in.distances.size())) +
             gradedNodeCount(description) * 4 * layers;
  }
  return (grid + tables) * sizeof(double);
}

// The grid is laid for `layout`: its top layer's thickness sets the
// cutoffs, its stiffness contrasts how low the grid starts.
void planIntegration(Integration& in, const LayerSystem& layout, const DistanceNames& names) {
  const double tolerance = in.tolerance;
  double rMax = 0;
  int farthest = 0, widest = 0;
  for (std::size_t i = 0; i < in.distances.size(); ++i) {
    const DistanceKey& d = in.distances[i];
    if (d.r > rMax) farthest = static_cast<int>(i);
    if (d.radius > in.aMax) widest = static_cast<int>(i);
    rMax = std::max(rMax, d.r);
    in.aMax = std::max(in.aMax, d.radius);
  }
  double upper = 0;
  CutoffMemo memo;  // the depths beyond the load radius share one cutoff equation
  for (const DepthKey& d : in.depths) {
    in.plans.push_back(planDepth(layout, d, in.aMax, tolerance, in.fields, memo));
    upper = std::max(upper, in.plans.back().cutoff);
  }
  if (upper > 0) {
    const double feature = featureLength(layout, in.aMax);
    if (!std::isfinite(feature))
      throw std::invalid_argument(
          "a layer is too thick and too stiff for the transform integrals: its thickness times its modulus over "
          "the bottom layer's is beyond double precision");
    const GridDescription description{rMax + in.aMax, feature, upper, pieceRuleForTolerance(tolerance)};
    const double nodes = gridNodeCount(description);
    const double evaluations = nodes * static_cast<double>(in.depths.size() + in.distances.size());
    constexpr double megabyte = 1 << 20;
    const double megabytes = bytesNeeded(in, layout.layerCount(), description) / megabyte;
    const Excess excess = megabytes > analysisMemoryBudget / megabyte
                              ? Excess{megabytes, analysisMemoryBudget / megabyte, "MB of memory"}
                              : Excess{evaluations, mostEvaluations, "node evaluations"};
    if (excess.needed > excess.allowed) {
      const double radii = rMax / in.aMax, top = layout.bottom(0) / in.aMax;
      char plain[80];
      if (radii >= 1 / top) {
        std::snprintf(plain, sizeof plain, "a distance of %.3g", rMax);
        refuse(excess, names.distance ? names.distance(farthest) : plain, radii, top);
      }
      std::snprintf(plain, sizeof plain, "a load of radius %.3g", in.aMax);
      refuse(excess, names.load ? names.load(widest) : plain, radii, top);
    }
    buildGrid(description, in.grid);
    for (DepthPlan& p : in.plans) {
      p.nodes = p.cutoff > 0 ? in.grid.nodesUpTo(p.cutoff) : 0;
      in.nodeCount = std::max(in.nodeCount, p.nodes);
    }
  }
  in.distanceNodes.assign(in.distances.size(), 0);
  // Each distance's list emptied, not dropped: a reused integration keeps
  // their memory.
  in.keysOfDistance.resize(in.distances.size());
  for (std::vector<int>& list : in.keysOfDistance) list.clear();
  for (std::size_t i = 0; i < in.keys.size(); ++i) {
    const ResponseKey& key = in.keys[i];
    in.distanceNodes[key.distance] = std::max(in.distanceNodes[key.distance], in.plans[key.depth].nodes);
    in.keysOfDistance[key.distance].push_back(static_cast<int>(i));
  }
}

// w_k J1(m_k a) over the nodes [from, to) for each load radius a.
class LoadFactors {
 public:
  LoadFactors(const HankelGrid& grid, int from, int to) : grid_(grid), from_(from), to_(to) {}
  const double* of(double radius) {
    for (const auto& [a, f] : factors_)
      if (a == radius) return f.data();
    std::vector<double>& f = factors_.emplace_back(radius, std::vector<double>(to_ - from_)).second;
    tabulateBessel(grid_, radius, from_, to_, nullptr, f.data());
    for (int k = from_; k < to_; ++k) f[k - from_] *= grid_.weight[k];
    return f.data();
  }

 private:
  const HankelGrid& grid_;
  int from_, to_;
  std::vector<std::pair<double, std::vector<double>>> factors_;
};

// Whether two distances ask for the same depths in the same order, so that
// their integrals can be taken together.
bool sameDepths(const Integration& in, int a, int b) {
  const std::vector<int>& x = in.keysOfDistance[a];
  const std::vector<int>& y = in.keysOfDistance[b];
  if (x.size() != y.size() || in.distanceNodes[a] != in.distanceNodes[b]) return false;
  for (std::size_t i = 0; i < x.size(); ++i)
    if (in.keys[x[i]].depth != in.keys[y[i]].depth) return false;
  return true;
}

// A depth's kernel rows in the order of their Bessel factors.
void depthRows(const double* t, std::size_t stride, const double* (&rows)[productRows]) {
  constexpr Table order[productRows] = {VerticalDisplacement, Vertical, Hoop, RadialExtra,
                                        Shear, RadialDisplacement, RadialExtraOverM};
  for (int q = 0; q < productRows; ++q) rows[q] = t + order[q] * stride;
}

// What integrateFields works in, kept between calls: each distance's
// Bessel rows and each key's seven sums.
struct ProductBuffers {
  std::vector<double> bessel;
  std::vector<std::array<double, productRows>> sums;
};

// Adds to `out` what the nodes [from, to) contribute to every field, from
// their kernel tables: depth d's table t holds node k at kernels[(d tables
// + t) stride + k - from]. The distances that ask for the same depths go a
// few at a time: their Bessel rows are made together, then every depth's
// kernel rows are multiplied into all of them at once.
void integrateFields(const Integration& in, int from, int to, const double* kernels, std::size_t stride,
                     ProductBuffers& buffers, std::vector<AxisymmetricResponse>& out) {
  const HankelGrid& grid = in.grid;
  const int width = to - from, group = std::min(productDistances(), mostProductDistances);
  const std::size_t span = width + std::max(productPadding, besselPadding);  // a row's room
  LoadFactors loads(grid, from, to);
  std::vector<double>& bessel = buffers.bessel;
  bessel.resize(std::max(bessel.size(), static_cast<std::size_t>(group) * 3 * span));
  std::vector<std::array<double, productRows>>& sums = buffers.sums;
  sums.assign(in.keys.size(), std::array<double, productRows>{});
  auto wanted = [&](std::size_t di) { return !in.keysOfDistance[di].empty() && in.distanceNodes[di] > from; };
  for (std::size_t di = 0; di < in.distances.size();) {
    if (!wanted(di)) {
      ++di;
      continue;
    }
    int members = 1;
    while (members < group && di + members < in.distances.size() && wanted(di + members) &&
           sameDepths(in, static_cast<int>(di), static_cast<int>(di + members)))
      ++members;
    const int n = std::min(to, in.distanceNodes[di]) - from;
    BesselRows rows[mostProductDistances];
    for (int j = 0; j < members; ++j) {
      const double r = in.distances[di + j].r;
      const double* load = loads.of(in.distances[di + j].radius);
      double* g0 = bessel.data() + 3 * j * span;
      double* g1 = g0 + span;
      double* g1r = g1 + span;
      BesselSweep(grid, r, from).next(n, g0, g1);
      makeBesselRows(load, grid.m.data() + from, r, n, g0, g1, g1r);
      rows[j] = {g0, g1, g1r};
    }
    const std::vector<int>& keys = in.keysOfDistance[di];
    for (std::size_t p = 0; p < keys.size(); ++p) {
      const int d = in.keys[keys[p]].depth;
      const int nd = std::min(in.plans[d].nodes, to) - from;
      if (nd <= 0) continue;
      const double* kernelRows[productRows];
      depthRows(kernels + d * in.tables() * stride, stride, kernelRows);
      double* into[mostProductDistances];
      for (int j = 0; j < members; ++j) into[j] = sums[in.keysOfDistance[di + j][p]].data();
      addProducts(kernelRows, nd, rows, members, into);
    }
    di += members;
  }
  for (std::size_t i = 0; i < in.keys.size(); ++i) {
    const std::array<double, productRows>& s = sums[i];
    const double a = in.distances[in.keys[i].distance].radius;
    AxisymmetricResponse& res = out[i];
    // In the order of depthRows.
    const double hoop0 = s[2], extra0 = s[3], extra1 = s[6];
    res.w += a * s[0];
    res.vertical += a * s[1];
    res.shear += a * s[4];
    res.u += a * s[5];
    res.radial += a * (hoop0 + extra0 - extra1);
    res.hoop += a * (hoop0 + extra1);
  }
}

// Adds to `out` what the nodes [from, to) contribute to the vertical
// displacements, from the tabulated products of every distance.
void integrateDeflections(const Integration& in, int from, int to, const double* kernels, std::size_t stride,
                          std::vector<AxisymmetricResponse>& out) {
  for (std::size_t di = 0; di < in.distances.size(); ++di) {
    for (int index : in.keysOfDistance[di]) {
      const int d = in.keys[index].depth;
      const int nd = std::min(in.plans[d].nodes, to) - from;
      if (nd <= 0) continue;
      out[index].w += dotProduct(kernels + d * in.tables() * stride + VerticalDisplacement * stride,
                          in.products[di].data() + from, nd);
    }
  }
}

// The top layer's half-space, taken out of the kernels where planned,
// added back in closed form.
void addHalfSpaces(const Integration& in, const LayerSystem& system, std::vector<AxisymmetricResponse>& out) {
  const Layer& top = system.layer(0);
  for (std::size_t i = 0; i < in.keys.size(); ++i) {
    const ResponseKey& key = in.keys[i];
    if (!in.plans[key.depth].subtractHalfSpace) continue;
    const double r = in.distances[key.distance].r, a = in.distances[key.distance].radius, z = in.depths[key.depth].z;
    const AxisymmetricResponse h = z == 0 ? halfSpaceSurface(r, a, top.modulus, top.poisson)
                                          : halfSpaceAtDepth(r, z, a, top.modulus, top.poisson);
    AxisymmetricResponse& res = out[i];
    res.w += h.w;
    if (in.fields != Fields::All) continue;
    res.vertical += h.vertical;
    res.shear += h.shear;
    res.u += h.u;
    res.radial += h.radial;
    res.hoop += h.hoop;
  }
}

// addHalfSpaces for the vertical displacement alone, from the plan's unit
// deflections where it has them.
void addSurfaceHalfSpaces(const Integration& in, const LayerSystem& system, std::vector<AxisymmetricResponse>& out) {
  if (in.unitHalfSpaces.empty()) return addHalfSpaces(in, system, out);
  const Layer& top = system.layer(0);
  const double scale = (1 - top.poisson * top.poisson) / top.modulus;
  for (std::size_t i = 0; i < in.keys.size(); ++i) out[i].w += scale * in.unitHalfSpaces[i];
}

// The memory of one integration, for a caller that integrates again and
// again: every buffer keeps what it grew to.
struct ResponseTablesBuffers {
  std::vector<double> kernels;
  std::vector<LayerCoefficients> coefficients;
  ProductBuffers products;
};

// Every field: the kernel tables chunk by chunk, each integrated as soon
// as it is made.
void fieldResponses(const Integration& in, LayerSystem& system, ResponseTablesBuffers& buffers,
                    std::vector<AxisymmetricResponse>& out) {
  out.assign(in.keys.size(), {});
  const int layers = system.layerCount(), chunk = chunkNodes(in.depths.size(), layers, in.grid.nodesPerPiece);
  std::vector<double>& kernels = buffers.kernels;
  std::vector<LayerCoefficients>& coefficients = buffers.coefficients;
  for (int from = 0; from < in.nodeCount; from += chunk) {
    const int to = std::min(in.nodeCount, from + chunk);
    const std::size_t stride = to - from;
    // Not cleared: a depth's tables are read only over the nodes it
    // writes (below its cutoff).
    kernels.resize(in.depths.size() * TableCount * stride);
    coefficients.resize(stride * layers);
    system.solveBatch(in.grid.m.data() + from, to - from, coefficients.data());
    for (std::size_t d = 0; d < in.depths.size(); ++d) {
      const int count = std::min(to, in.plans[d].nodes) - from;
      if (count <= 0) continue;
      double* t = kernels.data() + d * TableCount * stride;
      const LayerSystem::KernelRows rows{t + Vertical * stride,          t + Shear * stride,
                                         t + RadialDisplacement * stride, t + VerticalDisplacement * stride,
                                         t + Hoop * stride,              t + RadialExtra * stride,
                                         t + RadialExtraOverM * stride};
      system.depthKernels(in.depths[d].layer, in.depths[d].z, in.plans[d].subtractHalfSpace,
                          in.grid.m.data() + from, coefficients.data(), count, rows);
    }
    integrateFields(in, from, to, kernels.data(), stride, buffers.products, out);
  }
  addHalfSpaces(in, system, out);
}

// The nodes of the graded pieces (all of them when no piece of one length follows).
int gradedNodes(const Integration& in) {
  const HankelGrid& grid = in.grid;
  return grid.uniformLength > 0 ? std::min(in.nodeCount, grid.firstUniformPiece * grid.nodesPerPiece)
                                : in.nodeCount;
}

// Layer i's thickness, +infinity for a semi-infinite one.
double thickness(const LayerSystem& system, int i) {
  return system.finite(i) ? system.layer(i).thickness : std::numeric_limits<double>::infinity();
}

std::vector<double> thicknesses(const LayerSystem& system) {
  std::vector<double> out;
  for (int i = 0; i < system.layerCount(); ++i) out.push_back(thickness(system, i));
  return out;
}

bool thicknessesAre(const LayerSystem& system, const std::vector<double>& these) {
  if (static_cast<int>(these.size()) != system.layerCount()) return false;
  for (int i = 0; i < system.layerCount(); ++i)
    if (thickness(system, i) != these[i]) return false;
  return true;
}

// The surface deflection alone (a basin to fit): over the pieces of one
// length the kernel is interpolated from far fewer parameters, first with
// a bound from the smallest half-space deflection, then, should the basin
// come out smaller than that bound assumed, again against the basin
// itself. The tables are held whole (one per depth), in `kernels`; the
// responses are left in `out`.
void deflectionResponses(const Integration& in, LayerSystem& system, std::vector<double>& kernels,
                         std::vector<AxisymmetricResponse>& out) {
  const HankelGrid& grid = in.grid;
  const double tolerance = in.tolerance;
  const int nodeCount = in.nodeCount, layers = system.layerCount();
  const std::size_t stride = nodeCount;
  kernels.assign(in.depths.size() * stride, 0.0);
  const int direct = gradedNodes(in);
  depthDeflections(system, in.depths, in.plans, grid.m.data(), direct, kernels.data(), stride,
                   thicknessesAre(system, in.decayThicknesses) ? in.gradedDecays.data() : nullptr);

  const double span = direct < nodeCount ? grid.m[nodeCount - 1] - grid.m[direct] : 0;
  // |J1| <= 0.582: a kernel error e moves a deflection by at most a e 0.582 span.
  auto kernelTolerance = [&](double deflection) { return 0.01 * tolerance * deflection / (0.582 * in.aMax * span); };
  auto respond = [&] {
    out.assign(in.keys.size(), {});
    integrateDeflections(in, 0, nodeCount, kernels.data(), stride, out);
    addSurfaceHalfSpaces(in, system, out);
  };
  if (direct == nodeCount) return respond();

  double smallest = std::numeric_limits<double>::infinity();
  for (int i = 0; i < layers; ++i) {
    const Layer& layer = system.layer(i);
    smallest = std::min(smallest, halfSpaceSurface(0, in.aMax, layer.modulus, layer.poisson).w);
  }
  const double interpolatedAt = kernelTolerance(smallest);
  interpolateDeflectionKernels(system, in.depths, in.plans, grid, direct, nodeCount, interpolatedAt, kernels.data(),
                               stride);
  respond();
  double largest = 0;
  for (const AxisymmetricResponse& r : out) largest = std::max(largest, std::fabs(r.w));
  if (kernelTolerance(largest) >= interpolatedAt) return;
  interpolateDeflectionKernels(system, in.depths, in.plans, grid, direct, nodeCount, kernelTolerance(largest),
                               kernels.data(), stride);
  respond();
}

// The products of every distance, tabulated once.
void tabulateProducts(Integration& in) {
  in.products.assign(in.distances.size(), {});
  if (in.distances.empty()) return;
  // w_k a J1(m_k a) for each load radius, over the most nodes any distance needs.
  const int most = *std::max_element(in.distanceNodes.begin(), in.distanceNodes.end());
  std::map<double, std::vector<double>> loadFactors;
  for (const DistanceKey& d : in.distances) {
    std::vector<double>& f = loadFactors[d.radius];
    if (!f.empty() || most == 0) continue;
    f.resize(most);
    tabulateBessel(in.grid, d.radius, 0, most, nullptr, f.data());
    for (int k = 0; k < most; ++k) f[k] *= d.radius * in.grid.weight[k];
  }
  for (std::size_t di = 0; di < in.distances.size(); ++di) {
    const int n = in.distanceNodes[di];
    std::vector<double>& g = in.products[di];
    g.resize(n);
    tabulateBessel(in.grid, in.distances[di].r, 0, n, g.data(), nullptr);
    const double* load = loadFactors[in.distances[di].radius].data();
    for (int k = 0; k < n; ++k) g[k] *= load[k];
  }
}

// Plans `in` afresh, in the memory it holds from any earlier plan.
void planInto(Integration& in, const LayerSystem& layout, const std::vector<DepthKey>& depths,
              const std::vector<DistanceKey>& distances, const std::vector<ResponseKey>& keys, double tolerance,
              Fields fields, const DistanceNames& names) {
  in.depths = depths;
  in.distances = distances;
  in.keys = keys;
  in.fields = fields;
  in.tolerance = tolerance;
  in.aMax = 0;
  in.plans.clear();
  in.grid.m.clear();
  in.grid.weight.clear();
  in.grid.pieceStart.clear();
  in.nodeCount = 0;
  in.products.clear();
  planIntegration(in, layout, names);
  in.gradedDecays.clear();
  in.decayThicknesses.clear();
  in.unitHalfSpaces.clear();
  if (fields == Fields::VerticalDisplacementOnly) {
    tabulateProducts(in);
    // The graded nodes are solved directly for every structure: their
    // decays serve all of the layout's thicknesses.
    const int graded = gradedNodes(in);
    in.gradedDecays.resize(static_cast<std::size_t>(graded) * layout.layerCount());
    layout.decays(in.grid.m.data(), graded, in.gradedDecays.data());
    in.decayThicknesses = thicknesses(layout);
    const bool onSurface = std::all_of(in.depths.begin(), in.depths.end(), [](const DepthKey& d) { return d.z == 0; });
    for (const ResponseKey& key : onSurface ? in.keys : std::vector<ResponseKey>{}) {
      const DistanceKey& d = in.distances[key.distance];
      in.unitHalfSpaces.push_back(in.plans[key.depth].subtractHalfSpace ? halfSpaceSurface(d.r, d.radius, 1, 0).w : 0);
    }
  }
}

Integration plannedIntegration(const LayerSystem& layout, const std::vector<DepthKey>& depths,
                               const std::vector<DistanceKey>& distances, const std::vector<ResponseKey>& keys,
                               double tolerance, Fields fields, const DistanceNames& names) {
  Integration in;
  planInto(in, layout, depths, distances, keys, tolerance, fields, names);
  return in;
}

}  // namespace

struct ResponseTables {
  Integration integration;
  ResponseTablesBuffers buffers;
  std::vector<AxisymmetricResponse> out;
  std::vector<double> deflections;  // a basin's, from out
};

WorkPart<ResponseTables> newResponseTables() {
  return {new ResponseTables, [](ResponseTables* tables) { delete tables; }};
}

const std::vector<AxisymmetricResponse>& axisymmetricResponses(WorkArea& work, LayerSystem& system,
                                                               const std::vector<DepthKey>& depths,
                                                               const std::vector<DistanceKey>& distances,
                                                               const std::vector<ResponseKey>& keys, double tolerance,
                                                               Fields fields, const DistanceNames& names) {
  ResponseTables& tables = work.tables();
  Integration& in = tables.integration;
  planInto(in, system, depths, distances, keys, tolerance, fields, names);
  if (fields == Fields::All)
    fieldResponses(in, system, tables.buffers, tables.out);
  else
    deflectionResponses(in, system, tables.buffers.kernels, tables.out);
  return tables.out;
}

std::vector<AxisymmetricResponse> axisymmetricResponses(LayerSystem& system, const std::vector<DepthKey>& depths,
                                                        const std::vector<DistanceKey>& distances,
                                                        const std::vector<ResponseKey>& keys, double tolerance,
                                                        Fields fields, const DistanceNames& names) {
  WorkArea work;
  axisymmetricResponses(work, system, depths, distances, keys, tolerance, fields, names);
  return std::move(work.tables().out);
}

struct BasinPlan::Plan {
  Integration integration;
  double topThickness = 0;
};

BasinPlan::BasinPlan(const LayerSystem& layout, const std::vector<DistanceKey>& distances, double tolerance,
                     const DistanceNames& names) {
  std::vector<ResponseKey> keys;
  for (std::size_t i = 0; i < distances.size(); ++i) keys.push_back({static_cast<int>(i), 0});
  plan_ = std::make_shared<const Plan>(Plan{plannedIntegration(layout, {DepthKey{0, 0.0}}, distances, keys, tolerance,
                                                               Fields::VerticalDisplacementOnly, names),
                                            layout.bottom(0)});
}

bool BasinPlan::serves(const LayerSystem& system) const { return system.bottom(0) == plan_->topThickness; }

const std::vector<double>& BasinPlan::deflections(LayerSystem& system, double pressure, WorkArea& work) const {
  ResponseTables& tables = work.tables();
  deflectionResponses(plan_->integration, system, tables.buffers.kernels, tables.out);
  tables.deflections.resize(tables.out.size());
  for (std::size_t i = 0; i < tables.out.size(); ++i) tables.deflections[i] = tables.out[i].w * pressure;
  return tables.deflections;
}

}  // namespace lamso5::converged
