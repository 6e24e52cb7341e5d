// Single-tyre fields tabulated over the distance, superposed tyre by tyre
// in the X-Y frame, and the search for the largest strain over a plan area.
#include "design/critical_responses.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "converged/axisymmetric_responses.h"
#include "converged/layer_system.h"
#include "converged/point_quantities.h"
#include "converged/problem_check.h"

namespace lamso5::design {

namespace {

// Finds where under a group of tyres a criterion's strain is largest. StructureResponses computes
// the stresses around a single tyre once, for each place and tyre radius, as tables over the
// distance. Its strain method interpolates those tables for each tyre, adds the stresses up in the
// X-Y frame and applies Hooke's law at the end. criticalStrain calls it many times, first on a
// grid and then around the best grid points. The tables must reach as far as the search can ask, a
// distance that reachOf supplies.
constexpr double growth = 1.1;

// Where the tabulated distance list leaves its uniform steps: the uniform
// step and the distance at which growth takes over.
struct Spacing {
  double step = 0, uniformEnd = 0;
  int uniformCount = 0;
};

Spacing spacingFor(double radius, double smallestDepth) {
  Spacing s;
  // Below the surface the fields vary over the depth, at it over the radius.
  s.step = std::clamp(smallestDepth / 8, radius / 16, radius / 4);
  // The uniform steps cover at least three radii. With radius 150 and depth 200 the step is 200 /
  // 8 = 25, within its limits of 9.375 and 37.5, and 450 / 25 gives 18 steps.
  s.uniformCount = static_cast<int>(std::ceil(3 * radius / s.step));
  s.uniformEnd = s.uniformCount * s.step;
  return s;
}

// The strain a criterion reads, by Hooke's law from the stresses.
double strainOf(StrainKind kind, const converged::FieldValues& f, double modulus, double nu) {
  auto normal = [&](double a, double b, double c) { return (a - nu * (b + c)) / modulus; };
  const double exx = normal(f.sxx, f.syy, f.szz), eyy = normal(f.syy, f.sxx, f.szz);
  switch (kind) {
    case StrainKind::Exx: return exx;
    case StrainKind::Eyy: return eyy;
    case StrainKind::Vertical: return normal(f.szz, f.sxx, f.syy);
    case StrainKind::HorizontalPrincipal: {
      // Half of the engineering shear strain, as Mohr's circle needs it: the centre plus the
      // radius below is the larger principal strain in the horizontal plane.
      const double half = (exx - eyy) / 2, shear = (1 + nu) / modulus * f.sxy;  // tensor shear strain
      return (exx + eyy) / 2 + std::hypot(half, shear);
    }
    case StrainKind::LargestPrincipal: {
      const std::array<double, 3> p = converged::principalValues(f.sxx, f.syy, f.szz, f.sxy, f.sxz, f.syz);
      // Relies on p[0] being the largest principal stress. In an isotropic material the largest
      // strain lies in the same direction, so one evaluation is enough.
      return normal(p[0], p[1], p[2]);
    }
  }
  return 0;
}

// Four-point Lagrange interpolation on the tabulated distances.
converged::AxisymmetricResponse interpolate(const std::vector<double>& r, const std::vector<converged::AxisymmetricResponse>& f,
                                            std::size_t i, double x) {
  const std::size_t last = r.size() - 1;
  // The four points start one before the interval that holds x and shift inwards at either end:
  // with 10 distances and i = 8, first falls from 7 to 6. Fewer than four distances would make
  // last - 3 wrap round.
  std::size_t first = i == 0 ? 0 : i - 1;
  if (first + 3 > last) first = last - 3;
  double w[4];
  for (int a = 0; a < 4; ++a) {
    double v = 1;
    for (int b = 0; b < 4; ++b)
      if (b != a) v *= (x - r[first + b]) / (r[first + a] - r[first + b]);
    // Each weight is 1 at its own distance and 0 at the other three, so a tabulated distance gives
    // back its tabulated value.
    w[a] = v;
  }
  converged::AxisymmetricResponse out;
  for (int a = 0; a < 4; ++a) {
    const converged::AxisymmetricResponse& g = f[first + a];
    out.radial += w[a] * g.radial;
    out.hoop += w[a] * g.hoop;
    out.vertical += w[a] * g.vertical;
    out.shear += w[a] * g.shear;
  }
  return out;
}

}  // namespace

std::vector<double> tabulatedDistances(double radius, double smallestDepth, double reach) {
  const Spacing s = spacingFor(radius, smallestDepth);
  std::vector<double> r;
  for (int i = 0; i <= s.uniformCount; ++i) r.push_back(i * s.step);
  while (r.back() < reach) r.push_back(r.back() * growth);
  // Room for the four interpolation points at the far end.
  while (r.size() < 4) r.push_back(r.back() * growth + s.step);
  // strain refuses a distance at or beyond the last entry, so this extra one keeps a distance
  // equal to reach inside the table.
  r.push_back(r.back() * growth);
  return r;
}

StructureResponses::StructureResponses(const converged::Structure& structure, const std::vector<CriterionPlace>& places,
                                       const std::vector<double>& radii, const std::vector<double>& reaches,
                                       double tolerance, converged::WorkArea* work)
    : places_(places), radii_(radii) {
  if (auto message = converged::structureProblem(structure)) throw std::invalid_argument(*message);
  converged::LayerSystem system(structure);
  std::vector<converged::DepthKey> depthKeys;
  double smallest = 0;
  for (std::size_t i = 0; i < places.size(); ++i) {
    const CriterionPlace& p = places[i];
    const double z = p.mode == Mode::Fatigue ? system.bottom(p.layer) : system.top(p.layer);
    // The key names the layer as well as the depth, because an interface depth belongs to two
    // layers whose stresses there can differ.
    depthKeys.push_back({p.layer, z});
    depths_.push_back(z);
    moduli_.push_back(structure.layers[p.layer].modulus);
    poissons_.push_back(structure.layers[p.layer].poisson);
    smallest = i == 0 ? z : std::min(smallest, z);
  }
  std::vector<converged::DistanceKey> distanceKeys;
  std::vector<std::size_t> firstKey;
  for (std::size_t i = 0; i < radii.size(); ++i) {
    const double a = radii[i];
    distances_.push_back(tabulatedDistances(a, smallest, reaches[i]));
    // The distances of all radii lie end to end in distanceKeys; firstKey remembers where each
    // radius begins.
    firstKey.push_back(distanceKeys.size());
    for (double r : distances_.back()) distanceKeys.push_back({r, a});
  }
  std::vector<converged::ResponseKey> keys;
  for (std::size_t d = 0; d < depthKeys.size(); ++d)
    for (std::size_t k = 0; k < distanceKeys.size(); ++k) keys.push_back({static_cast<int>(k), static_cast<int>(d)});
  std::optional<converged::WorkArea> own;
  // own is declared outside the if so that a private work area lives until the tables have been
  // filled from fields, which is only a reference.
  if (!work) work = &own.emplace();
  const std::vector<converged::AxisymmetricResponse>& fields =
      converged::axisymmetricResponses(*work, system, depthKeys, distanceKeys, keys, tolerance);
  // One sum tests all four values, since an infinity or a NaN in any of them leaves the sum not
  // finite.
  for (const converged::AxisymmetricResponse& f : fields)
    if (!std::isfinite(f.radial + f.hoop + f.vertical + f.shear))
      throw std::invalid_argument(
          "the converged engine lost its precision on this structure (a result is not a number); "
          "check the layers' moduli and thicknesses");
  for (std::size_t d = 0; d < depthKeys.size(); ++d)
    for (std::size_t a = 0; a < radii.size(); ++a) {
      // Follows the order in which keys was filled, depth outside and distance inside. With 40 and
      // 50 distances for two radii, the second radius at the second depth starts at 90 + 40 = 130.
      const auto first = fields.begin() + static_cast<std::ptrdiff_t>(d * distanceKeys.size() + firstKey[a]);
      const auto n = static_cast<std::ptrdiff_t>(distances_[a].size());
      tables_.push_back({radii[a], a, {first, first + n}});
    }
}

double StructureResponses::depth(int place) const { return depths_[place]; }

const StructureResponses::Table& StructureResponses::table(int place, double radius) const {
  // The radius is compared exactly, so a tyre must carry the very value given to the constructor,
  // not one recomputed with other rounding.
  const std::size_t a = std::find(radii_.begin(), radii_.end(), radius) - radii_.begin();
  if (a == radii_.size()) throw std::logic_error("a tyre radius the responses were not computed for");
  return tables_[place * radii_.size() + a];
}

double StructureResponses::strain(int place, const std::vector<Tyre>& tyres, double x, double y) const {
  converged::FieldValues s;
  const Table* t = nullptr;
  for (const Tyre& tyre : tyres) {
    if (!t || t->radius != tyre.radius) t = &table(place, tyre.radius);
    // Well inside the range where hypot's guard against overflow matters.
    const double dx = x - tyre.x, dy = y - tyre.y, r = std::sqrt(dx * dx + dy * dy);
    const std::vector<double>& distances = distances_[t->distances];
    // Gives the interval with distances[i] <= r < distances[i + 1]; the list starts at 0, so i is
    // never below 0.
    const std::size_t i = std::upper_bound(distances.begin(), distances.end(), r) - distances.begin() - 1;
    if (i + 1 >= distances.size()) throw std::logic_error("a point beyond the tabulated distances");
    converged::addCircularLoad(s, interpolate(distances, t->fields, i, r), tyre.pressure, dx, dy, r);
  }
  // The strain is taken from the summed stresses because principal strains of separate tyres
  // cannot simply be added.
  return strainOf(places_[place].strain, s, moduli_[place], poissons_[place]);
}

// Adds a margin to the widest tyre spacing for points outside the tyre centres. A lone tyre of
// radius 100 gives 282.8, while the far corner of its search area is 141.4 away.
double reachOf(const std::vector<std::vector<Tyre>>& groups) {
  double reach = 0;
  for (const std::vector<Tyre>& tyres : groups)
    for (const Tyre& a : tyres)
      for (const Tyre& b : tyres) reach = std::max(reach, std::hypot(a.x - b.x, a.y - b.y) + 2 * std::sqrt(2.0) * b.radius);
  return reach;
}

namespace {

// The plan area searched: the quarter of the tyres' extent (and a radius
// around it) that the group's two mirror lines leave.
struct Area {
  double x0 = 0, x1 = 0, y0 = 0, y1 = 0;
};

Area quarterOf(const std::vector<Tyre>& tyres) {
  double xmin = tyres[0].x, xmax = xmin, ymax = tyres[0].y, a = tyres[0].radius;
  for (const Tyre& t : tyres) {
    xmin = std::min(xmin, t.x);
    xmax = std::max(xmax, t.x);
    ymax = std::max(ymax, t.y);
    a = std::max(a, t.radius);
  }
  // Holds for tyres placed symmetrically about y = 0 and about the middle of their x range, as
  // tyresOf lays them out. The list must not be empty.
  return {(xmin + xmax) / 2, xmax + a, 0, ymax + a};
}

struct Sample {
  double x = 0, y = 0, objective = 0;
};

}  // namespace

CriticalStrain criticalStrain(const StructureResponses& responses, int place, const std::vector<Tyre>& tyres) {
  // Rutting looks for the largest compression: the most negative EZZ.
  const double sense = responses.place(place).mode == Mode::Fatigue ? 1 : -1;
  const Area area = quarterOf(tyres);
  const double a = tyres[0].radius, z = responses.depth(place);
  // Half the smaller of radius and depth, or half the radius at the surface: radius 150 at depth
  // 100 gives 50.
  const double spacing = std::min(a, z > 0 ? z : a) / 2;
  const int nx = std::max(1, static_cast<int>(std::ceil((area.x1 - area.x0) / spacing)));
  const int ny = std::max(1, static_cast<int>(std::ceil((area.y1 - area.y0) / spacing)));
  const double hx = (area.x1 - area.x0) / nx, hy = (area.y1 - area.y0) / ny;
  auto objective = [&](double x, double y) { return sense * responses.strain(place, tyres, x, y); };

  std::vector<Sample> grid;
  for (int i = 0; i <= nx; ++i)
    for (int j = 0; j <= ny; ++j) {
      const double x = area.x0 + i * hx, y = area.y0 + j * hy;
      grid.push_back({x, y, objective(x, y)});
    }
  // Depends on the grid having been filled with j running fastest, ny + 1 samples for each i.
  auto at = [&](int i, int j) { return grid[static_cast<std::size_t>(i) * (ny + 1) + j].objective; };
  std::vector<Sample> peaks;
  for (int i = 0; i <= nx; ++i)
    for (int j = 0; j <= ny; ++j) {
      bool peak = true;
      for (int di = -1; di <= 1 && peak; ++di)
        for (int dj = -1; dj <= 1 && peak; ++dj) {
          const int u = i + di, v = j + dj;
          // Equal neighbours do not rule a point out, so the grid's maximum always qualifies and
          // peaks is never empty, even on a flat field.
          if ((di || dj) && u >= 0 && u <= nx && v >= 0 && v <= ny) peak = at(u, v) <= at(i, j);
        }
      if (peak) peaks.push_back(grid[static_cast<std::size_t>(i) * (ny + 1) + j]);
    }
  std::sort(peaks.begin(), peaks.end(), [](const Sample& p, const Sample& q) { return p.objective > q.objective; });
  if (peaks.size() > 3) peaks.resize(3);

  Sample best = peaks.front();
  for (Sample p : peaks) {
    // Points outside the quarter are mirror images of points inside: the
    // search stays in it.
    for (double step = spacing / 2; step > spacing / 64; step /= 2) {
      for (bool moved = true; moved;) {
        moved = false;
        Sample next = p;
        for (int di = -1; di <= 1; ++di)
          for (int dj = -1; dj <= 1; ++dj) {
            const double x = std::clamp(p.x + di * step, area.x0, area.x1);
            const double y = std::clamp(p.y + dj * step, area.y0, area.y1);
            const double o = objective(x, y);
            if (o > next.objective) next = {x, y, o};
          }
        // Only a strict gain moves the point, so the loop cannot circle among equal values.
        if (next.objective > p.objective) {
          p = next;
          moved = true;
        }
      }
    }
    if (p.objective > best.objective) best = p;
  }
  // Multiplying by sense again restores the sign: a rutting objective of 0.0004 is returned as
  // -0.0004.
  return {sense * best.objective, best.x, best.y, z, responses.place(place).layer};
}

}  // namespace lamso5::design
