// The superposed tabulated fields against the engine at the same points, and
// the critical-point search against a dense grid of the engine's own results.
#include "design/critical_responses.h"

#include <gtest/gtest.h>

#include <cmath>

#include "converged/converged_engine.h"
#include "problem/axle_groups.h"
#include "design_fixture.h"

namespace lamso5::design {
namespace {

using converged::InterfaceSide;

const converged::Structure structure = {{{100, 4000, 0.35}, {250, 250, 0.35}, {0, 50, 0.45}}, {}, {}};

struct Place {
  CriterionPlace place;
  double z;
  InterfaceSide side;
};

const Place places[] = {
    {{0, Mode::Fatigue, StrainKind::HorizontalPrincipal}, 100, InterfaceSide::Upper},
    {{0, Mode::Fatigue, StrainKind::Exx}, 100, InterfaceSide::Upper},
    {{0, Mode::Fatigue, StrainKind::Eyy}, 100, InterfaceSide::Upper},
    {{0, Mode::Fatigue, StrainKind::LargestPrincipal}, 100, InterfaceSide::Upper},
    {{2, Mode::Rutting, StrainKind::Vertical}, 350, InterfaceSide::Lower},
    {{1, Mode::Rutting, StrainKind::Vertical}, 100, InterfaceSide::Lower},
};

std::vector<CriterionPlace> placeList() {
  std::vector<CriterionPlace> list;
  for (const Place& p : places) list.push_back(p.place);
  return list;
}

// The engine's strain of a place at points, from its 27 quantities.
double engineStrain(const converged::PointResult& r, StrainKind kind) {
  enum { EXX = 15, EYY = 16, EZZ = 17, EXY = 18, PE1 = 21 };  // the engine's documented order
  const auto& v = r.values;
  switch (kind) {
    case StrainKind::Exx: return v[EXX];
    case StrainKind::Eyy: return v[EYY];
    case StrainKind::Vertical: return v[EZZ];
    case StrainKind::LargestPrincipal: return v[PE1];
    case StrainKind::HorizontalPrincipal:
      return (v[EXX] + v[EYY]) / 2 + std::hypot((v[EXX] - v[EYY]) / 2, v[EXY] / 2);
  }
  return 0;
}

std::vector<double> engineStrains(const std::vector<Tyre>& tyres, const Place& p,
                                  const std::vector<std::pair<double, double>>& xy) {
  converged::Problem problem;
  problem.structure = structure;
  for (const Tyre& t : tyres) problem.loads.push_back({t.x, t.y, t.pressure, t.radius});
  for (const auto& [x, y] : xy) problem.points.push_back({x, y, p.z, p.side});
  const converged::Results results = converged::analyze(problem);
  std::vector<double> out;
  for (const converged::PointResult& r : results.points) out.push_back(engineStrain(r, p.place.strain));
  return out;
}

std::vector<Tyre> tandem() { return tyresOf(testing::dualAxle(AxleCount::Tandem, 160, 0.7), problem::siUnits); }

TEST(CriticalResponses, SuperposedFieldsAgreeWithTheEngine) {
  const std::vector<Tyre> tyres = tandem();
  const StructureResponses responses(structure, placeList(), {tyres[0].radius}, {reachOf({tyres})}, 1e-6);
  const std::vector<std::pair<double, double>> xy = {{0, 0}, {170, 650}, {37, 611}, {260, 700}, {-90, 5}, {250, -760}};
  for (std::size_t p = 0; p < std::size(places); ++p) {
    const std::vector<double> expected = engineStrains(tyres, places[p], xy);
    double largest = 0;
    for (double e : expected) largest = std::max(largest, std::fabs(e));
    for (std::size_t i = 0; i < xy.size(); ++i)
      EXPECT_NEAR(responses.strain(static_cast<int>(p), tyres, xy[i].first, xy[i].second), expected[i],
                  1e-4 * largest)
          << "place " << p << " at " << xy[i].first << ", " << xy[i].second;
  }
}

// The largest of the engine's values over a grid of `step` over the
// quarter of the group's plan area that the search covers.
double denseMaximum(const std::vector<Tyre>& tyres, const Place& p, double sense, double step) {
  double xmin = tyres[0].x, xmax = xmin, ymax = tyres[0].y;
  for (const Tyre& t : tyres) {
    xmin = std::min(xmin, t.x);
    xmax = std::max(xmax, t.x);
    ymax = std::max(ymax, t.y);
  }
  const double a = tyres[0].radius;
  std::vector<std::pair<double, double>> xy;
  for (double x = (xmin + xmax) / 2; x <= xmax + a; x += step)
    for (double y = 0; y <= ymax + a; y += step) xy.push_back({x, y});
  double best = -1;
  for (double v : engineStrains(tyres, p, xy)) best = std::max(best, sense * v);
  return best;
}

TEST(CriticalResponses, SearchFindsTheDenseGridsMaximum) {
  AxleGroup tracked = testing::dualAxle(AxleCount::Single, 80, 0.7);
  tracked.track = 1800;
  AxleGroup steering = testing::dualAxle(AxleCount::Single, 60, 0.8);
  steering.wheels = WheelsPerEnd::Single;
  const struct {
    const char* name;
    std::vector<Tyre> tyres;
    double step;
  } groups[] = {
      {"dual tandem", tandem(), 6},
      {"dual single axle, both ends", tyresOf(tracked, problem::siUnits), 5},
      {"single wheel", tyresOf(steering, problem::siUnits), 3},
  };
  for (const auto& group : groups) {
    const StructureResponses responses(structure, placeList(), {group.tyres[0].radius}, {reachOf({group.tyres})}, 1e-6);
    for (int p : {0, 3, 4}) {
      SCOPED_TRACE(std::string(group.name) + ", place " + std::to_string(p));
      const double sense = places[p].place.mode == Mode::Fatigue ? 1 : -1;
      const CriticalStrain found = criticalStrain(responses, p, group.tyres);
      const double dense = denseMaximum(group.tyres, places[p], sense, group.step);
      // Within 0.5 % of the grid's maximum, and at least as large less the
      // interpolation's error: the search looks between the grid's points.
      EXPECT_NEAR(sense * found.value / dense, 1, 5e-3);
      EXPECT_GT(sense * found.value, dense * (1 - 1e-4));
      EXPECT_DOUBLE_EQ(found.z, places[p].z);
      EXPECT_EQ(found.layer, places[p].place.layer);
      // The location is where the engine gives that value.
      const double there = engineStrains(group.tyres, places[p], {{found.x, found.y}})[0];
      EXPECT_NEAR(there / found.value, 1, 1e-3);
    }
  }
}

TEST(CriticalResponses, SignIsKeptWhenTheLayerBottomIsInCompression) {
  // A thin soft layer on a stiff one: the bottom of the top layer is
  // compressed under the load, in both horizontal directions.
  const converged::Structure soft = {{{40, 200, 0.35}, {300, 20000, 0.2}, {0, 100, 0.4}}, {}, {}};
  const std::vector<Tyre> tyres = tyresOf(testing::dualAxle(AxleCount::Single, 80, 0.7), problem::siUnits);
  const StructureResponses responses(soft, {{0, Mode::Fatigue, StrainKind::Exx}}, {tyres[0].radius},
                                     {reachOf({tyres})}, 1e-6);
  EXPECT_LT(criticalStrain(responses, 0, tyres).value, 0);
}

}  // namespace
}  // namespace lamso5::design
