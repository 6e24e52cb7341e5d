// Every data set of the example data files through both engines: the
// converged engine must agree with the classic one within what the classic
// algorithm achieves (a few percent of the pressure and of the largest
// displacement), and the conversion must carry every point across.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "classic/engine.h"
#include "converged/converged_engine.h"
#include "results/analyze_problem.h"
#include "results/data_set_conversion.h"
#include "support/data_set_files.h"
#include "support/input_error_print.h"

namespace lamso5::converged {
namespace {

using testsupport::dataSetsOf;

// On the surface the stresses jump at the edge of a loaded circle; the
// classic engine's truncated integral smears the jump over a few percent of
// the radius, so surface points that close to an edge show its limit, not
// the converged engine's.
bool nearLoadEdge(const Problem& problem, const Point& point) {
  for (const Load& l : problem.loads)
    if (std::fabs(std::hypot(point.x - l.x, point.y - l.y) - l.radius) < 0.05 * l.radius) return true;
  return false;
}

TEST(ClassicAgreement, EveryExampleDataSetAgreesWithTheClassicEngine) {
  int compared = 0;
  double worstStress = 0, worstDisplacement = 0;
  for (const char* name : {"basemods.dat", "dualtire.dat", "fivelayr.dat", "halfspc.dat", "rigidff.dat", "rigidnf.dat"}) {
    for (const ProblemDataSet& original : dataSetsOf(std::string(LAMSO5_EXAMPLES_FOLDER) + "/" + name)) {
      SCOPED_TRACE(::testing::Message() << name << ": " << std::string(original.runTitle.view()));
      const std::optional<Problem> problem = results::convergedProblemOf(original);
      ASSERT_TRUE(problem.has_value());
      ProblemDataSet classicInput = original;
      auto work = std::make_unique<classic::AnalysisWorkArea>();
      ASSERT_EQ(classic::runEngine(classicInput, *work), classic::InputError::None);
      const Results results = analyze(*problem);
      const int positions = work->pointCount, depths = work->depthCount;
      ASSERT_EQ(results.points.size(), static_cast<std::size_t>(positions * depths));
      double q = 0, w = 0;
      for (const Load& l : problem->loads) q = std::max(q, l.pressure);
      for (const PointResult& p : results.points)
        for (const results::QuantityInfo& quantity : results::quantities)
          if (quantity.kind == results::QuantityKind::Displacement)
            w = std::max(w, std::fabs(results::QuantityValues(p.values).at(quantity.quantity)));
      for (int d = 0; d < depths; ++d) {
        for (int p = 0; p < positions; ++p) {
          SCOPED_TRACE(::testing::Message() << "depth " << work->depthResults[d].depth << " position " << p);
          const results::QuantityValues v(results.points[d * positions + p].values);
          EXPECT_FLOAT_EQ(problem->points[d * positions + p].z, work->depthResults[d].depth);
          const results::QuantityValues classic = results::classicDepthResults(*work, d).values[p];
          const Point& point = problem->points[d * positions + p];
          if (point.z == 0 && nearLoadEdge(*problem, point)) continue;
          for (const results::QuantityInfo& quantity : results::quantities) {
            const double difference = std::fabs(v.at(quantity.quantity) - classic.at(quantity.quantity));
            if (quantity.kind == results::QuantityKind::Stress) {
              worstStress = std::max(worstStress, difference / q);
              EXPECT_LE(difference, 0.03 * q) << quantity.name;
            } else if (quantity.kind == results::QuantityKind::Displacement) {
              worstDisplacement = std::max(worstDisplacement, difference / w);
              EXPECT_LE(difference, 0.05 * w) << quantity.name;
            }
          }
          ++compared;
        }
      }
    }
  }
  EXPECT_GT(compared, 80);
  RecordProperty("worstStressOverPressure", std::to_string(worstStress));
  RecordProperty("worstDisplacementOverLargest", std::to_string(worstDisplacement));
}

}  // namespace
}  // namespace lamso5::converged
