// Results that depend on the tolerance only: halving it moves them by less
// than the tolerance, a point gives the same value alone or among 100
// others, and two analyses at once give exactly what they give one by one.
#include <gtest/gtest.h>

#include <thread>

#include "converged_test_support.h"

namespace lamso5::converged {
namespace {

using namespace testing;

Problem dualWheels(std::vector<Point> points) {
  Problem p;
  p.structure = layers({{150, 3000, 0.30}, {600, 200, 0.35}, {0, 40, 0.40}});
  p.loads = {{0, 0, 1.1, 150}, {300, 0, 1.1, 150}};
  p.points = std::move(points);
  return p;
}

const std::vector<Point> probes = {{150, 0, 0}, {150, 0, 10}, {150, 0, 1000}, {0, 0, 0.25},
                                   {450, 80, 150}, {1200, 0, 0}, {300, 0, 749.5}};

TEST(Convergence, HalvingTheToleranceMovesResultsLessThanTheTolerance) {
  for (double tolerance : {1e-4, 1e-6, 1e-8}) {
    SCOPED_TRACE(tolerance);
    const Results coarse = analyze(dualWheels(probes), {tolerance});
    const Results fine = analyze(dualWheels(probes), {tolerance / 2});
    expectSameFields(coarse, fine, tolerance * 1.1, tolerance);
  }
}

// A stiff layer on a far softer subgrade still stretches as a membrane at
// parameters far below those at which it bends: a grid that starts above
// them leaves the whole basin off by about the tolerance.
TEST(Convergence, StiffLayersOnSoftSubgradesMeetTheToleranceAgainstAFinerGrid) {
  const Structure structures[] = {
      layers({{200, 100000, 0.30}, {0, 10, 0.45}}),
      layers({{30, 1000000, 0.30}, {0, 10, 0.45}}),
      layers({{5000, 10000, 0.35}, {300, 30, 0.40}, {0, 7.5, 0.45}}),
  };
  for (const Structure& structure : structures) {
    SCOPED_TRACE(structure.layers[0].thickness);
    Problem p;
    p.structure = structure;
    p.loads = {{0, 0, 0.707, 150}};
    p.points = pointGrid({0, 100, 300, 900, 2400}, {0, 5, 150, 1000});
    expectSameFields(analyze(p), analyze(p, {1e-11}), 1e-6 * 0.707, 1e-6);
  }
}

TEST(Convergence, APointGivesTheSameValueAloneOrAmongOthers) {
  std::vector<Point> many;
  for (int i = 0; i < 100; ++i) many.push_back({37.0 * i, 11.0 * (i % 7), 25.0 * (i % 9)});
  const std::size_t first = many.size();
  many.insert(many.end(), probes.begin(), probes.end());
  const Results crowd = analyze(dualWheels(many));
  const Results alone = analyze(dualWheels(probes));
  Results tail;
  tail.points.assign(crowd.points.begin() + first, crowd.points.end());
  expectSameFields(tail, alone, 1e-6 * 1.1, 1e-6);
}

// Three hundred depths and a point 20 m away hold the kernel tables in
// chunks of the grid's nodes; a few of those depths asked with the depth
// that sets the grid's reach give the same grid in one piece.
TEST(Convergence, ManyDepthsGiveWhatAFewGiveOnTheSameGrid) {
  Problem many;
  many.structure = layers({{50, 3000, 0.35}, {300, 300, 0.35}, {0, 50, 0.40}});
  many.loads = {{0, 0, 0.7, 150}};
  Problem few = many;
  for (int i = 0; i < 300; ++i)
    for (double x : {0.0, 20000.0}) many.points.push_back({x, 0, 10.0 * i});
  for (double z : {0.0, 50.0, 60.0, 1230.0, 2990.0})
    for (double x : {0.0, 20000.0}) few.points.push_back({x, 0, z});
  const Results all = analyze(many), some = analyze(few);
  Results picked;
  for (const Point& p : few.points)
    picked.points.push_back(all.points[static_cast<std::size_t>(p.z / 10) * 2 + (p.x > 0)]);
  expectSameFields(picked, some, 1e-12 * 0.7, 1e-12);
}

TEST(Convergence, TwoAnalysesAtOnceMatchThemOneByOne) {
  const Problem a = dualWheels(probes);
  Problem b = a;
  b.structure.interfaces = {{Bond::Spring, 0.5}, {Bond::Frictionless, 0}};
  const Results expectA = analyze(a), expectB = analyze(b);
  Results gotA, gotB;
  std::thread first([&] { gotA = analyze(a); });
  std::thread second([&] { gotB = analyze(b); });
  first.join();
  second.join();
  for (std::size_t i = 0; i < probes.size(); ++i) {
    EXPECT_EQ(gotA.points[i].values, expectA.points[i].values);
    EXPECT_EQ(gotB.points[i].values, expectB.points[i].values);
  }
}

}  // namespace
}  // namespace lamso5::converged
