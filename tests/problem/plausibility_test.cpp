// Values no pavement has in the file's units, named with the likely slip;
// the example problem files have none.
#include "problem/plausibility.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "problem/problem_reader.h"
#include "problem_text.h"
#include "support/file_bytes.h"

namespace lamso5::problem {
namespace {

TEST(PlausibilityTest, ValuesNoPavementHasAreNamedWithTheLikelySlip) {
  // Each slip is a plausible value in the wrong unit: 435000 is about 3000 MPa in psi, 20000 is 20
  // kN in N, and 700 is 0.7 MPa in kPa. In US units steel's limit is converted, 210000 MPa being
  // 3.045792e+07 psi. The vectors are compared in order, so the pressure must be reported before
  // the force.
  const struct {
    std::string text;
    std::vector<FieldError> expected;
  } cases[] = {
      {std::string(twoLayers), {}},
      {edited(twoLayers, R"("modulus": 3000)", R"("modulus": 435000)"),
       {{"layers[1].modulus", "435000 MPa is above steel's 210000 MPa; were psi or kPa meant?"}}},
      {edited(twoLayers, R"("force": 40, "pressure": 0.7)", R"("force": 20000, "pressure": 700)"),
       {{"loads[1].pressure", "700 MPa is above any tyre's 5 MPa; were kPa meant?"},
        {"loads[1].force", "20000 kN is above any wheel's 1000 kN; were N meant?"}}},
      {edited(edited(twoLayers, R"("units": "SI")", R"("units": "US")"), R"("modulus": 3000)", R"("modulus": 4e9)"),
       {{"layers[1].modulus", "4000000000 psi is above steel's 3.045792e+07 psi; were Pa or kPa meant?"}}},
  };
  for (const auto& c : cases) {
    // Adds the file text to a failure message, as the cases have no names.
    SCOPED_TRACE(c.text);
    EXPECT_EQ(implausibleValues(readValid(c.text)), c.expected);
  }
}

TEST(PlausibilityTest, TheExampleProblemFilesHoldNothingImplausible) {
  for (const auto& entry : std::filesystem::directory_iterator(LAMSO5_EXAMPLES_FOLDER)) {
    if (entry.path().extension() != ".json") continue;
    const ReadResult read = readProblemFile(testsupport::readFile(entry.path()), entry.path().filename().string());
    // A file that cannot be read would give no problems and so nothing implausible; stopping here
    // keeps that from passing.
    ASSERT_FALSE(read.error) << read.error->message();
    for (const ProblemDescription& description : read.problems)
      EXPECT_EQ(implausibleValues(description), std::vector<FieldError>{}) << entry.path();
  }
}

// The limit of 10 mm is converted to the units of the file, 10 / 25.4 = 0.3937008 in. The values
// are the same small deflection in mistaken units: 410 micrometres is 0.41 mm, and 16 mils is
// 0.016 in.
TEST(PlausibilityTest, ADeflectionAboveTenMillimetresPointsToMicrometresOrMils) {
  EXPECT_EQ(implausibleDeflection(0.41, siUnits), std::nullopt);
  EXPECT_EQ(implausibleDeflection(410, siUnits).value_or(""),
            "410 mm is above any pavement's deflection 10 mm; were micrometres meant?");
  EXPECT_EQ(implausibleDeflection(16, usUnits).value_or(""),
            "16 in is above any pavement's deflection 0.3937008 in; were mils meant?");
}

}  // namespace
}  // namespace lamso5::problem
