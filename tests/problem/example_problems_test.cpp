// The problem files of examples/ beside the converted data files: each
// reads without error and holds what its name promises.
#include <gtest/gtest.h>

#include <filesystem>

#include "converged/converged_engine.h"
#include "problem/classic_conversion.h"
#include "problem/problem_checks.h"
#include "problem/problem_reader.h"
#include "results/converged_conversion.h"
#include "support/file_bytes.h"

namespace lamso5::problem {
namespace {

namespace fs = std::filesystem;

// Uses EXPECT rather than ASSERT because a fatal assertion can only stand in a function returning
// void. After a failure it hands back an empty description instead of indexing an empty list. The
// error's message is evaluated only when the expectation fails, so it is not read from an empty
// error.
ProblemDescription example(const char* name) {
  const fs::path path = fs::path(LAMSO5_EXAMPLES_FOLDER) / name;
  const std::string text = testsupport::readFile(path);
  EXPECT_TRUE(looksLikeProblemFile(text)) << name;
  const ReadResult result = readProblemFile(text, name);
  EXPECT_FALSE(result.error) << result.error->message();
  EXPECT_EQ(result.problems.size(), 1u) << name;
  return result.problems.empty() ? ProblemDescription{} : result.problems[0];
}

TEST(ExampleProblemsTest, DualTiresInSiUnitsAskForStrainsAtTheLayerBoundaries) {
  const ProblemDescription description = example("dualtire-si.json");
  EXPECT_EQ(description.units, siUnits);
  ASSERT_EQ(description.loads.size(), 2u);
  // The file gives two load quantities and the radius is derived: sqrt(20000 / (pi * 0.7)) = 95.37
  // mm.
  EXPECT_NEAR(description.loads[0].completed.radius, 95.37, 0.01);  // 20 kN at 0.7 MPa
  EXPECT_EQ(resolveDepth(description, description.depths[2]).z, 350.0);
  // At an interface the depth alone is ambiguous, since strains can jump there. The flag tells
  // that the point belongs to the layer below 350 mm.
  EXPECT_TRUE(resolveDepth(description, description.depths[2]).lowerSide);
}

TEST(ExampleProblemsTest, FallingWeightDeflectometerHasOnePlateAndNineSurfaceSensors) {
  const ProblemDescription description = example("fwd.json");
  ASSERT_EQ(description.loads.size(), 1u);
  EXPECT_EQ(description.loads[0].completed.radius, 150.0);
  // The derived pressure is 40000 / (pi * 150 * 150) = 0.566 MPa; the file's plate size is a
  // diameter only in the comment, the radius being 150.
  EXPECT_NEAR(description.loads[0].completed.pressure, 0.566, 0.001);  // 40 kN on a 300 mm plate
  const std::vector<PointDescription> sensors = expandedPoints(description);
  ASSERT_EQ(sensors.size(), 9u);
  EXPECT_EQ(sensors.front().x, 0.0);
  EXPECT_EQ(sensors.back().x, 1800.0);
  ASSERT_EQ(description.depths.size(), 1u);
  // Throws, and so fails the test, if the depth is a layer selector instead of a plain number.
  EXPECT_EQ(std::get<double>(description.depths[0]), 0.0);
  // Nine sensors fit the classic engine too.
  EXPECT_EQ(classicCannotRepresent(description), std::nullopt);
}

TEST(ExampleProblemsTest, SlipHasASlippingInterfaceBeyondTheClassicEngine) {
  const ProblemDescription description = example("slip.json");
  ASSERT_FALSE(description.interfaces.empty());
  EXPECT_EQ(description.interfaces[0].bond, BondKind::Slip);
  // The file names its engine itself, which fits the check below that the classic engine cannot
  // take it.
  EXPECT_EQ(description.engine, EngineChoice::Converged);
  EXPECT_NE(classicCannotRepresent(description), std::nullopt);
}

TEST(ExampleProblemsTest, EveryExampleIsAProblemTheConvergedEngineAccepts) {
  // Walks the folder instead of a list of names, so a newly added example is covered at once. The
  // problem files made from data files are among them.
  for (const auto& entry : fs::directory_iterator(LAMSO5_EXAMPLES_FOLDER)) {
    if (entry.path().extension() != ".json") continue;
    const std::string name = entry.path().filename().string();
    const ReadResult result = readProblemFile(testsupport::readFile(entry.path()), name);
    ASSERT_FALSE(result.error) << result.error->message();
    for (const ProblemDescription& description : result.problems) {
      // No value means the engine has no objection. As an EXPECT, it lets the remaining problems
      // be checked after a failure.
      EXPECT_EQ(converged::checkProblem(results::toConvergedProblem(description).problem), std::nullopt) << name;
    }
  }
}

}  // namespace
}  // namespace lamso5::problem
