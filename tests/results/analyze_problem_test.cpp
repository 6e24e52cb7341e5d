// One problem through either engine into the common results record: the
// same structure in other units gives the same results, both routes from a
// data set to the converged engine agree, and refusals say why.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>

#include "../datafile/sample_data_sets.h"
#include "../problem/problem_text.h"
#include "problem/classic_conversion.h"
#include "problem/problem_reader.h"
#include "results/analyze_problem.h"
#include "results/converged_conversion.h"
#include "support/file_bytes.h"

namespace lamso5::results {
namespace {

using namespace lamso5::problem;

ProblemDescription exampleProblem(const char* name) {
  const std::filesystem::path path = std::filesystem::path(LAMSO5_EXAMPLES_FOLDER) / name;
  return readValid(testsupport::readFile(path), name);
}

// The largest magnitude of the stresses, the displacements or the strains
// of a record: what a difference is measured against.
double largest(const AnalysisResults& results, QuantityKind kind) {
  // Infinite and NaN values are passed over. With no finite value the result is 0, and a tolerance
  // made from it then asks for exact equality.
  double most = 0;
  for (const DepthResults& depth : results.depths)
    for (const QuantityValues& values : depth.values)
      for (const QuantityInfo& q : quantities)
        if (q.kind == kind && std::isfinite(values.at(q.quantity))) most = std::max(most, std::abs(values.at(q.quantity)));
  return most;
}

struct EngineCase {
  Engine engine;
  // Measured against the largest because a value near zero could not meet a tolerance relative to
  // itself. With a largest stress of 80 psi, 2e-5 allows 0.0016 psi for every stress.
  double relativeDifference;  // of each value, against the largest of its kind
};

class UnitSystemsTest : public testing::TestWithParam<EngineCase> {};

TEST_P(UnitSystemsTest, TheSameStructureInSiAndUsUnitsGivesTheSameResults) {
  const ProblemDescription us = exampleProblem("dualtire.json");
  ASSERT_EQ(us.units, usUnits);
  // The SI problem is converted from the US one in the test, so the two cannot drift apart as two
  // example files could.
  const ProblemDescription si = convertUnits(us, siUnits);
  const AnalysisOutcome inUs = analyzeProblem(us, GetParam().engine);
  const AnalysisOutcome inSi = analyzeProblem(si, GetParam().engine);
  // The outcome's results are dereferenced from here on, so a refusal has to stop the test, with
  // its reason printed.
  ASSERT_TRUE(inUs.ok()) << inUs.error;
  ASSERT_TRUE(inSi.ok()) << inSi.error;
  EXPECT_EQ(inSi.results->units, siUnits);
  EXPECT_EQ(inSi.results->engine, GetParam().engine);
  // An inch is 25.4 mm. The first layer is used because it has a thickness; value() would throw on
  // a layer without one.
  EXPECT_NEAR(inSi.results->layers[0].thickness, us.layers[0].thickness.value() * 25.4, 1e-4);

  const AnalysisResults& a = *inUs.results;
  const AnalysisResults& b = *inSi.results;
  ASSERT_EQ(a.depths.size(), b.depths.size());
  for (std::size_t d = 0; d < a.depths.size(); ++d) {
    // Depths come back in the problem's own units, so 10 in must be 254 mm in the SI record.
    EXPECT_NEAR(b.depths[d].z, a.depths[d].z * 25.4, 1e-4);
    EXPECT_EQ(b.depths[d].layer, a.depths[d].layer);
    ASSERT_EQ(a.depths[d].values.size(), b.depths[d].values.size());
    for (std::size_t p = 0; p < a.depths[d].values.size(); ++p) {
      // The SI values are taken back to US units first, so that both sides and the tolerance,
      // which is made from the US record, are on one scale.
      const QuantityValues back = quantitiesInUnits(b.depths[d].values[p], siUnits, usUnits);
      for (const QuantityInfo& q : quantities)
        EXPECT_NEAR(back.at(q.quantity), a.depths[d].values[p].at(q.quantity),
                    GetParam().relativeDifference * largest(a, q.kind))
            << "depth " << d << ", point " << p << ", quantity " << q.name;
    }
  }
}

// The classic engine computes in 32-bit floats from inputs rounded to
// floats after conversion; the converged one to its tolerance of 1e-6.
INSTANTIATE_TEST_SUITE_P(BothEngines, UnitSystemsTest,
                         testing::Values(EngineCase{Engine::Classic, 2e-5}, EngineCase{Engine::Converged, 1e-5}));

// The data set's floats against their shortest decimals (0.35f against
// 0.35) and a load completed in floats against doubles: the same problem to
// the engine's tolerance.
TEST(AnalyzeProblemTest, BothRoutesFromADataSetToTheConvergedEngineAgree) {
  const ProblemDataSet dataSet = datafile::dualTirePavement("3-LAYER DUAL TIRES", 30000.0f);
  const auto work = std::make_unique<classic::AnalysisWorkArea>();
  // The direct route: the data set itself goes to the converged engine, with the work area
  // supplied by the caller. The other route turns it into a problem description first and needs no
  // work area.
  const AnalysisOutcome direct = analyzeDataSet(dataSet, Engine::Converged, defaultTolerance, *work);
  const DescriptionConversion converted = descriptionFromDataSet(dataSet);
  ASSERT_TRUE(converted.ok()) << converted.whyNot;
  const AnalysisOutcome viaProblem = analyzeProblem(converted.description, Engine::Converged);
  ASSERT_TRUE(direct.ok()) << direct.error;
  ASSERT_TRUE(viaProblem.ok()) << viaProblem.error;
  EXPECT_EQ(direct.results->engine, Engine::Converged);
  // The inputs came from the data set's floats while the engine computes in doubles, so the record
  // states the two precisions separately.
  EXPECT_EQ(direct.results->inputPrecision, Precision::Single);
  EXPECT_EQ(direct.results->valuePrecision, Precision::Double);
  EXPECT_EQ(direct.results->title, "3-LAYER DUAL TIRES");
  ASSERT_EQ(direct.results->depths.size(), viaProblem.results->depths.size());
  for (std::size_t d = 0; d < direct.results->depths.size(); ++d) {
    // Depths and layers must agree exactly; just the computed values below get a tolerance.
    EXPECT_EQ(direct.results->depths[d].z, viaProblem.results->depths[d].z);
    EXPECT_EQ(direct.results->depths[d].layer, viaProblem.results->depths[d].layer);
    for (std::size_t p = 0; p < direct.results->depths[d].values.size(); ++p)
      for (const QuantityInfo& q : quantities)
        EXPECT_NEAR(direct.results->depths[d].values[p].at(q.quantity),
                    viaProblem.results->depths[d].values[p].at(q.quantity), 1e-5 * largest(*direct.results, q.kind))
            << "depth " << d << ", point " << p << ", quantity " << q.name;
  }
}

TEST(AnalyzeProblemTest, TheClassicRecordHoldsTheEnginesFloatsAndTheCompletedInput) {
  ProblemDataSet dataSet = datafile::dualTirePavement("3-LAYER DUAL TIRES", 30000.0f);
  dataSet.depthZ[0] = 18.0f;  // out of order: the record keeps the processed order
  dataSet.depthZ[2] = 0.0f;
  const auto work = std::make_unique<classic::AnalysisWorkArea>();
  const AnalysisOutcome outcome = analyzeDataSet(dataSet, Engine::Classic, defaultTolerance, *work);
  ASSERT_TRUE(outcome.ok()) << outcome.error;
  const AnalysisResults& results = *outcome.results;
  EXPECT_EQ(results.valuePrecision, Precision::Single);
  ASSERT_EQ(results.loads.size(), 2u);
  EXPECT_TRUE(results.identicalLoads());
  // Exact, because widening the work area's float to a double changes nothing; the formula on the
  // next line is met to 1e-5 only, as the radius was computed in floats.
  EXPECT_EQ(results.loads[1].load.radius, work->loadRadius);  // derived from 4500 lb at 80 psi
  // The radius of a circle that carries 4500 lb at 80 psi: 4500 / (80 pi) is about 17.905, and its
  // root about 4.231 in.
  EXPECT_NEAR(results.loads[1].load.radius, std::sqrt(4500 / (80 * M_PI)), 1e-5);
  ASSERT_EQ(results.depths.size(), 4u);
  // The 0 put at index 2 comes first and 24 last, so the record follows the order in which the
  // depths were processed and not that of the data set.
  EXPECT_EQ(results.depths[0].z, 0.0);
  EXPECT_EQ(results.depths[3].z, 24.0);
  for (int d = 0; d < 4; ++d)
    for (int p = 0; p < 3; ++p) {
      // Nine rows of three hold the 27 quantities in order: PSS1, the tenth, is at row 3, column 0
      // and PSE3, the last, at row 8, column 2. The five compared are spread over the table, so a
      // shifted row or column shows.
      const auto& values = work->depthResults[d].values[p];
      EXPECT_EQ(results.depths[d].values[p].at(Quantity::SXX), values[0][0]);
      EXPECT_EQ(results.depths[d].values[p].at(Quantity::PSS1), values[3][0]);
      EXPECT_EQ(results.depths[d].values[p].at(Quantity::UZ), values[4][2]);
      EXPECT_EQ(results.depths[d].values[p].at(Quantity::EXY), values[6][0]);
      EXPECT_EQ(results.depths[d].values[p].at(Quantity::PSE3), values[8][2]);
    }
}

struct RefusalCase {
  const char* what;
  std::string text;  // a problem file
  Engine engine;
  // A part of the expected message, looked for anywhere in the error, so the wording around it may
  // change.
  const char* because;
};

TEST(AnalyzeProblemTest, AProblemAnEngineCannotTakeIsRefusedWithTheReason) {
  const RefusalCase cases[] = {
      {"slipping interface, classic", testsupport::readFile(std::filesystem::path(LAMSO5_EXAMPLES_FOLDER) / "slip.json"),
       Engine::Classic, "use --engine converged"},
      {"a point 1e18 load radii away, converged",
       edited(twoLayers, R"("points": [{"x": 0, "y": 0}])", R"("points": [{"x": 0, "y": 0}, {"x": 1.3e20, "y": 0}])"),
       Engine::Converged, "the points lie too far from the loads"},
  };
  for (const RefusalCase& c : cases) {
    // Both texts are read as valid problems first, so the refusal comes from the analysis and not
    // from the reader.
    const AnalysisOutcome outcome = analyzeProblem(readValid(c.text), c.engine);
    EXPECT_FALSE(outcome.ok()) << c.what;
    EXPECT_NE(outcome.error.find(c.because), std::string::npos) << c.what << ": " << outcome.error;
  }
}

TEST(AnalyzeProblemTest, ADataSetTheInputCheckRejectsGivesItsMessageWithEitherEngine) {
  ProblemDataSet dataSet = datafile::dualTirePavement("NO LAYERS", 30000.0f);
  // Below the least count the input check accepts, which is 1; everything else in the data set
  // stays as it was.
  dataSet.layerCount = 0;
  const auto work = std::make_unique<classic::AnalysisWorkArea>();
  // The check's message must be the same word for word with either engine, and the one work area
  // serves both calls.
  for (Engine engine : {Engine::Classic, Engine::Converged}) {
    const AnalysisOutcome outcome = analyzeDataSet(dataSet, engine, defaultTolerance, *work);
    EXPECT_FALSE(outcome.ok());
    EXPECT_EQ(outcome.error, "NUMBER OF ELASTIC LAYERS OUTSIDE LIMIT OF 1 - 5");
  }
}

TEST(AnalyzeProblemTest, TheEngineAskedForWinsOverTheFilesWhichWinsOverTheDefault) {
  ProblemDescription description = readValid(twoLayers);
  // Neither the caller nor the file names an engine here, so this is the default.
  EXPECT_EQ(engineFor(description, std::nullopt), Engine::Converged);
  description.engine = EngineChoice::Classic;
  EXPECT_EQ(engineFor(description, std::nullopt), Engine::Classic);
  // The file still says classic at this point, which shows that the engine asked for has the last
  // word.
  EXPECT_EQ(engineFor(description, Engine::Converged), Engine::Converged);
  EXPECT_EQ(engineNamed("classic"), Engine::Classic);
  // Name and engine must convert both ways, or a name the program writes could not be read back.
  EXPECT_EQ(engineNamed(engineName(Engine::Converged)), Engine::Converged);
  // An unknown name gives no engine at all rather than the default, which leaves it to the caller
  // to report it.
  EXPECT_EQ(engineNamed("fast"), std::nullopt);
}

}  // namespace
}  // namespace lamso5::results

namespace lamso5::results {
namespace {

// A problem file's results come in the order of its "depths" with either
// engine, so that rows pair up and the list indexes them (the classic
// engine evaluates them in ascending order).
TEST(AnalyzeProblemTest, ResultsFollowTheOrderOfTheDepthsWithEitherEngine) {
  // The order is neither ascending nor descending, so sorting the depths either way would be
  // noticed.
  const ProblemDescription description = readValid(edited(twoLayers, "[0, 150]", "[300, 0, 150]"));
  const AnalysisOutcome classic = analyzeProblem(description, Engine::Classic);
  const AnalysisOutcome converged = analyzeProblem(description, Engine::Converged);
  ASSERT_TRUE(classic.ok()) << classic.error;
  ASSERT_TRUE(converged.ok()) << converged.error;
  const double given[] = {300, 0, 150};
  for (std::size_t d = 0; d < 3; ++d) {
    SCOPED_TRACE(given[d]);
    // The classic engine takes its depths as floats after a change of units, hence the small
    // tolerance; the converged one must return the very number given.
    EXPECT_NEAR(classic.results->depths.at(d).z, given[d], 1e-4);
    EXPECT_EQ(converged.results->depths.at(d).z, given[d]);
    const double uz = converged.results->depths[d].values.at(0).at(Quantity::UZ);
    // A ratio, so 0.05 allows the two engines to differ by 5 percent. It is checked besides z
    // because depths put back in order without their values would still pass the lines above.
    EXPECT_NEAR(classic.results->depths[d].values.at(0).at(Quantity::UZ) / uz, 1, 0.05) << "the same depth's values";
  }
}

}  // namespace
}  // namespace lamso5::results
