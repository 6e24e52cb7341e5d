// A work area kept between analyses holds nothing a result depends on:
// problems of every shape, one after another in one work area (larger
// after smaller and back, a refused problem between them, a deflection
// basin's integration in the same tables), and in several threads each
// with its own, give exactly the results of a fresh analysis; so do the
// basins of a plan the threads share.
#include <gtest/gtest.h>

#include <stdexcept>
#include <thread>
#include <vector>

#include "converged/axisymmetric_responses.h"
#include "converged/converged_engine.h"
#include "converged_test_support.h"

namespace lamso5::converged {
namespace {

using namespace testing;

std::vector<Problem> problems() {
  std::vector<Problem> list;
  Problem dual;  // three layers, dual tyres, points in the top layer and below
  dual.structure = layers({{100, 3000, 0.35}, {200, 300, 0.4}, {0, 100, 0.45}});
  dual.loads = {{0, 0, 0.7, 106}, {340, 0, 0.7, 106}};
  dual.points = pointGrid({0, 60, 170, 400, 900}, {0, 50, 100, 250, 600});
  list.push_back(dual);
  Problem rigid;  // five layers on a rigid base, a spring and a frictionless interface, unequal loads
  rigid.structure = layers({{40, 5000, 0.3}, {80, 2000, 0.35}, {150, 500, 0.35}, {200, 150, 0.4}, {500, 60, 0.45}},
                           Bottom::RigidFullFriction,
                           {{Bond::Bonded, 0}, {Bond::Spring, 50}, {Bond::Frictionless, 0}, {Bond::Bonded, 0}});
  rigid.loads = {{0, 0, 0.6, 120}, {300, 50, 0.9, 80}, {-200, 400, 0.5, 150}};
  rigid.points = pointGrid({0, 100, 350, 1200}, {0, 20, 40, 120, 400, 970});
  list.push_back(rigid);
  Problem single;  // a half-space, one point
  single.structure = layers({{0, 200, 0.35}});
  single.loads = {{0, 0, 0.5, 150}};
  single.points = {{250, 0, 300}};
  list.push_back(single);
  return list;
}

void expectIdentical(const Results& actual, const Results& expected) {
  ASSERT_EQ(actual.points.size(), expected.points.size());
  for (std::size_t i = 0; i < actual.points.size(); ++i) {
    EXPECT_EQ(actual.points[i].layer, expected.points[i].layer) << "point " << i;
    for (int q = 0; q < QuantityCount; ++q) EXPECT_EQ(actual.points[i].values[q], expected.points[i].values[q]) << "point " << i << ", quantity " << q;
  }
}

TEST(WorkArea, AnalysesOneAfterAnotherGiveTheResultsOfFreshOnes) {
  const std::vector<Problem> list = problems();
  std::vector<Results> fresh;
  for (const Problem& p : list) fresh.push_back(analyze(p));

  Problem tooFar = list[0];
  tooFar.points.push_back({1.5e14, 0, 0});
  const std::vector<DistanceKey> basin = {{0, 150}, {300, 150}, {1800, 150}};
  const std::vector<ResponseKey> basinKeys = {{0, 0}, {1, 0}, {2, 0}};
  LayerSystem basinSystem(list[1].structure);
  const std::vector<AxisymmetricResponse> freshBasin =
      axisymmetricResponses(basinSystem, {{0, 0.0}}, basin, basinKeys, 1e-6, Fields::VerticalDisplacementOnly);

  WorkArea work;
  const std::size_t order[] = {0, 1, 2, 1, 0, 2, 2, 0};
  for (std::size_t step = 0; step < std::size(order); ++step) {
    SCOPED_TRACE(::testing::Message() << "step " << step << ", problem " << order[step]);
    expectIdentical(analyze(list[order[step]], {}, work), fresh[order[step]]);
    if (step == 2) {
      EXPECT_THROW(analyze(tooFar, {}, work), std::invalid_argument);
    }
    if (step == 4) {
      const std::vector<AxisymmetricResponse>& reused = axisymmetricResponses(
          work, basinSystem, {{0, 0.0}}, basin, basinKeys, 1e-6, Fields::VerticalDisplacementOnly);
      ASSERT_EQ(reused.size(), freshBasin.size());
      for (std::size_t i = 0; i < reused.size(); ++i) EXPECT_EQ(reused[i].w, freshBasin[i].w) << "sensor " << i;
    }
  }
}

TEST(WorkArea, ThreadsEachWithTheirOwnGiveTheResultsOfFreshAnalyses) {
  const std::vector<Problem> list = problems();
  std::vector<Results> fresh;
  for (const Problem& p : list) fresh.push_back(analyze(p));
  constexpr int threads = 4, rounds = 3;
  std::vector<std::vector<Results>> got(threads);
  {
    std::vector<std::jthread> running;
    for (int t = 0; t < threads; ++t)
      running.emplace_back([&, t] {
        WorkArea work;
        for (int round = 0; round < rounds; ++round)
          for (std::size_t i = 0; i < list.size(); ++i) got[t].push_back(analyze(list[(i + t) % list.size()], {}, work));
      });
  }
  for (int t = 0; t < threads; ++t)
    for (std::size_t k = 0; k < got[t].size(); ++k) {
      SCOPED_TRACE(::testing::Message() << "thread " << t << ", analysis " << k);
      expectIdentical(got[t][k], fresh[(k % list.size() + t) % list.size()]);
    }
}

// One basin plan shared by threads, each evaluating in its own work area
// (an analysis between two basins in it, and a structure whose top layer
// the plan does not serve, which gets a grid of its own): every basin is
// exactly the one a fresh work area gives.
TEST(WorkArea, BasinsOfOneSharedPlanInKeptWorkAreasAreThoseOfFreshOnes) {
  const std::vector<double> offsets = {0, 200, 300, 450, 600, 900, 1200, 1500, 1800};
  const BasinEvaluator basins(layers({{150, 40000, 0.35}, {300, 2500, 0.35}, {0, 8, 0.4}}), {0, 0, 0.7, 150},
                              offsets);
  const std::vector<Structure> structures = {
      layers({{150, 4000, 0.35}, {300, 250, 0.35}, {0, 80, 0.4}}),
      layers({{150, 12000, 0.3}, {300, 90, 0.35}, {0, 300, 0.45}}),
      layers({{90, 4000, 0.35}, {300, 250, 0.35}, {0, 80, 0.4}}),  // a thinner top layer
  };
  std::vector<std::vector<double>> fresh;
  for (const Structure& s : structures) fresh.push_back(basins.deflections(s));
  const Problem between = problems()[0];
  const Results betweenFresh = analyze(between);
  constexpr int threads = 3, rounds = 4;
  std::vector<std::vector<std::vector<double>>> got(threads);
  std::vector<std::vector<Results>> analysed(threads);
  {
    std::vector<std::jthread> running;
    for (int t = 0; t < threads; ++t)
      running.emplace_back([&, t] {
        WorkArea work;
        for (int k = 0; k < rounds * static_cast<int>(structures.size()); ++k) {
          got[t].push_back(basins.deflections(structures[(k + t) % structures.size()], work));
          if (k == 2) analysed[t].push_back(analyze(between, {}, work));
        }
      });
  }
  for (int t = 0; t < threads; ++t) {
    for (std::size_t k = 0; k < got[t].size(); ++k) {
      SCOPED_TRACE(::testing::Message() << "thread " << t << ", basin " << k);
      EXPECT_EQ(got[t][k], fresh[(k + t) % structures.size()]);
    }
    ASSERT_EQ(analysed[t].size(), 1u);
    expectIdentical(analysed[t][0], betweenFresh);
  }
  EXPECT_NE(fresh[0], fresh[1]);  // the structures' basins differ, so a stale one would show
}

}  // namespace
}  // namespace lamso5::converged
