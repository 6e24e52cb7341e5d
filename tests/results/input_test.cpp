// The one analysis of an input of either kind: which engine each kind gets,
// that the record is the one the kind's own entry gives, and the title.
#include "results/input.h"

#include <gtest/gtest.h>

#include <cctype>
#include <memory>

#include "../datafile/sample_data_sets.h"
#include "../problem/problem_text.h"

namespace lamso5::results {
namespace {

using namespace lamso5::problem;

// The tests that alter this input reach its problem with std::get<ProblemDataSet>, which throws if
// the input holds the other kind.
Input dataSetInput() { return {datafile::dualTirePavement("DUAL TIRES", 30000.0f), {"pave.dat", 2}}; }

// The engine line goes in straight after the units member, so it must be a complete member with
// its trailing comma, or empty to leave the problem without a named engine.
Input descriptionInput(std::string_view engineLine) {
  return {readValid(edited(twoLayers, R"("units": "SI",)", std::string(R"("units": "SI",)") + std::string(engineLine))),
          {"road.json", 1}};
}

struct EngineCase {
  const char* what;
  Input input;
  std::optional<Engine> asked;
  Engine expected;
};

class InputEngineTest : public testing::TestWithParam<EngineCase> {};

// The choice is checked twice: as engineFor announces it, and as the results of the analysis
// record it. The two must agree for every combination of kind, named engine and asked engine
// below.
TEST_P(InputEngineTest, TheEngineChosenIsTheOneThatAnalyses) {
  const EngineCase& c = GetParam();
  EXPECT_EQ(engineFor(c.input, c.asked), c.expected);
  const auto work = std::make_unique<classic::AnalysisWorkArea>();
  const AnalysisOutcome outcome = analyze(c.input, c.asked, defaultTolerance, *work);
  ASSERT_TRUE(outcome.ok()) << outcome.error;
  EXPECT_EQ(outcome.results->engine, c.expected);
}

// An engine asked for wins over the one the problem names, and that wins over the default of the
// kind: classic for a data set, converged for a problem description.
INSTANTIATE_TEST_SUITE_P(
    Kinds, InputEngineTest,
    testing::Values(EngineCase{"data set", dataSetInput(), std::nullopt, Engine::Classic},
                    EngineCase{"data set, converged asked", dataSetInput(), Engine::Converged, Engine::Converged},
                    EngineCase{"problem naming none", descriptionInput(""), std::nullopt, Engine::Converged},
                    EngineCase{"problem naming classic", descriptionInput(R"("engine": "classic",)"), std::nullopt,
                               Engine::Classic},
                    EngineCase{"problem naming classic, converged asked", descriptionInput(R"("engine": "classic",)"),
                               Engine::Converged, Engine::Converged}),
    [](const testing::TestParamInfo<EngineCase>& info) {
      // GoogleTest takes only letters, digits and underscores in a parameter's name, and names
      // must differ within the suite. "data set, converged asked" becomes "datasetconvergedasked".
      // The cast is needed because std::isalnum is undefined for negative char values.
      std::string name;
      for (const char* c = info.param.what; *c; ++c)
        if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
      return name;
    });

// Values are compared for exact equality, not within a tolerance, so analyze must do the same
// arithmetic as the entry it stands for. The depth counts are asserted first because the loops
// index both records.
TEST(InputTest, TheRecordIsTheOneOfTheKindsOwnEntry) {
  const auto work = std::make_unique<classic::AnalysisWorkArea>();
  const Input dataSet = dataSetInput();
  const AnalysisOutcome viaInput = analyze(dataSet, std::nullopt, defaultTolerance, *work);
  const AnalysisOutcome direct = analyzeDataSet(*dataSet.dataSet(), Engine::Classic, defaultTolerance, *work);
  ASSERT_TRUE(viaInput.ok() && direct.ok());
  ASSERT_EQ(viaInput.results->depths.size(), direct.results->depths.size());
  for (std::size_t d = 0; d < direct.results->depths.size(); ++d)
    EXPECT_EQ(viaInput.results->depths[d].values, direct.results->depths[d].values) << "depth " << d;

  const Input description = descriptionInput("");
  const AnalysisOutcome problemViaInput = analyze(description, std::nullopt, defaultTolerance, *work);
  // The converged engine is named here because the description names none, and that is what
  // analyze must choose for it by itself.
  const AnalysisOutcome problemDirect = analyzeProblem(*description.description(), Engine::Converged);
  ASSERT_TRUE(problemViaInput.ok() && problemDirect.ok());
  EXPECT_EQ(problemViaInput.results->units, siUnits);
  ASSERT_EQ(problemViaInput.results->depths.size(), problemDirect.results->depths.size());
  for (std::size_t d = 0; d < problemDirect.results->depths.size(); ++d)
    EXPECT_EQ(problemViaInput.results->depths[d].values, problemDirect.results->depths[d].values) << "depth " << d;
}

TEST(InputTest, TheTitleIsUtf8WithoutTrailingBlanks) {
  Input input = dataSetInput();
  // The one byte 0x81 must become the two bytes C3 BC. The blank after it is dropped while the one
  // inside the title stays; it also ends the hex escape in the literal.
  std::get<ProblemDataSet>(input.problem).runTitle = FixedText<20>("ROAD \x81 ");
  EXPECT_EQ(input.title(), "ROAD \xC3\xBC");  // code page 437's u with diaeresis
  EXPECT_EQ(descriptionInput("").title(), "Two layers");
}

TEST(InputTest, ARefusalSaysWhy) {
  Input input = dataSetInput();
  // No layers at all is an input that cannot be analysed. The refusal must come back in the
  // outcome with a text, not as an exception or as empty results.
  std::get<ProblemDataSet>(input.problem).layerCount = 0;
  const auto work = std::make_unique<classic::AnalysisWorkArea>();
  const AnalysisOutcome outcome = analyze(input, std::nullopt, defaultTolerance, *work);
  EXPECT_FALSE(outcome.ok());
  EXPECT_FALSE(outcome.error.empty());
}

}  // namespace
}  // namespace lamso5::results
