// The referee of the classic engine: structures far outside the classic
// algorithm's range, and ordinary ones it gets wrong, are flagged at the
// depths where it departs; the example files and ordinary structures never
// are; a structure the converged engine cannot take says why it was not
// refereed.
#include "results/referee.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "../problem/problem_text.h"
#include "classic/work_area.h"
#include "datafile/data_file_reading.h"
#include "problem/problem_reader.h"
#include "support/file_bytes.h"
#include "files/file_channel.h"

namespace lamso5::results {
namespace {

using namespace lamso5::problem;

// A thickness of 0 leaves the member out, which makes the layer semi-infinite, so only the last
// layer may have it. std::to_string writes six decimals, so a modulus below 5e-7 would be written
// as zero; the smallest used here is 0.1.
std::string layer(double thickness, double modulus, double poisson) {
  const std::string end = "\"modulus\": " + std::to_string(modulus) + ", \"poisson\": " + std::to_string(poisson) + "}";
  return thickness > 0 ? "{\"thickness\": " + std::to_string(thickness) + ", " + end : "{" + end;
}

// Layers, loads, points and depths are passed as comma-separated elements without the surrounding
// brackets, which are added here. The base is a whole JSON object, and an empty string leaves the
// member out.
std::string problemText(const std::string& units, const std::string& layers, const std::string& loads,
                        const std::string& points, const std::string& depths, const std::string& base = "") {
  return R"({"format": "lamso5-problem/1", "title": "Refereed", "units": ")" + units + R"(", "layers": [)" + layers +
         "], " + (base.empty() ? "" : "\"base\": " + base + ", ") + "\"loads\": [" + loads + "], \"points\": [" +
         points + "], \"depths\": [" + depths + "]}";
}

const std::string usLoad = R"({"x": 0, "y": 0, "pressure": 100, "radius": 6})";
const std::string onAxis = R"({"x": 0, "y": 0})";

// A refused problem is recorded as a failure here, but the function must still return something:
// GoogleTest's ASSERT macros work only in functions returning void. Empty results are returned so
// that outcome.results is not dereferenced when it holds nothing.
AnalysisResults classicResultsOf(const std::string& text) {
  const AnalysisOutcome outcome = analyzeProblem(readValid(text, "refereed.json"), Engine::Classic);
  EXPECT_TRUE(outcome.ok()) << outcome.error;
  return outcome.ok() ? *outcome.results : AnalysisResults{};
}

// The flagged list needs one entry for each depth in the text, in the same order; the test stops
// at a case whose counts differ.
struct FlaggedCase {
  const char* what;
  std::string text;
  std::vector<bool> flagged;  // per depth
  Quantity quantity;          // flagged at the first flagged depth
};

// Each departure was checked against a point-load or plate estimate, or
// the same case at another pressure (results scale with the load).
TEST(RefereeTest, FlagsTheDepthsWhereTheClassicEngineDeparts) {
  // The quantity expected is the one the flag names, which need not be the one the description
  // quotes: the case 1000 in down quotes SZZ but is flagged for UZ. In the rigid base case 140.8
  // is 47.5 + 93.3, the bottom of layer 2. In the last case the point is 15 and 148 mm from the
  // second load's centre, 148.8 mm in all or 0.99 of its radius, so the stress there must be the
  // full pressure of 0.7.
  const FlaggedCase cases[] = {
      {"4 in at 7.5e9 psi on 7500 psi: UZ 7.07e-4 in where 2.16e-3 is right",
       problemText("US", layer(4, 7.5e9, 0.35) + "," + layer(0, 7500, 0.45), usLoad, onAxis, "0, 4"),
       {true, true}, Quantity::UZ},
      {"a stiffness ratio of 1e10: UZ 7.5e-8 in where about 1e-4 is right",
       problemText("US", layer(4, 7.49e13, 0.35) + "," + layer(0, 7500, 0.45), usLoad, onAxis, "0"), {true},
       Quantity::UZ},
      {"4 in at 4e5 psi on 7500 psi, 1000 in down: SZZ -6.8e-5 psi where -5.25e-3 is right",
       problemText("US", layer(4, 4e5, 0.35) + "," + layer(0, 7500, 0.45), usLoad, onAxis, "0, 10, 1000"),
       {false, false, true}, Quantity::UZ},
      {"the same 1e5 in down, where every classic value is 0",
       problemText("US", layer(4, 4e5, 0.35) + "," + layer(0, 7500, 0.45), usLoad, onAxis, "0, 100000"),
       {false, true}, Quantity::UZ},
      {"two layers at a pressure of 1e-20 psi: the minor principal stress equals SZZ",
       problemText("US", layer(6, 3e5, 0.35) + "," + layer(0, 1e4, 0.45), R"({"x": 0, "y": 0, "pressure": 1e-20, "radius": 6})",
                   onAxis + R"(, {"x": 10, "y": 0})", "0, 3, 6, 12"),
       {false, true, false, true}, Quantity::PSE1},
      {"five layers on a rigid base without friction: UZ 8.40 mm at the bottom of layer 2 where 7.27 is right",
       problemText("SI",
                   layer(47.5, 130.5, .361) + "," + layer(93.3, 26540, .469) + "," + layer(41.7, 3569, .28) + "," +
                       layer(106, 2.56, .156) + "," + layer(147, 0.1, .288),
                   R"({"x": 0, "y": 0, "pressure": 0.7, "radius": 150}, {"x": 524, "y": -75.6, "pressure": 0.7, "radius": 150})",
                   onAxis, "0, 140.8", R"({"rigid": true, "friction": "none"})"),
       {true, true}, Quantity::UZ},
      {"two layers, a surface point inside the second load at 0.99 radii: SZZ -0.477 MPa where -0.7 is right",
       problemText("SI", layer(95.9, 8797, .205) + "," + layer(0, 5395, .404),
                   R"({"x": 0, "y": 0, "pressure": 0.7, "radius": 150}, {"x": 465, "y": 58, "pressure": 0.7, "radius": 150})",
                   R"({"x": 450, "y": -90})", "0"),
       {true}, Quantity::EZZ},
  };
  for (const FlaggedCase& c : cases) {
    SCOPED_TRACE(c.what);
    const AnalysisResults results = classicResultsOf(c.text);
    ASSERT_TRUE(results.referee);
    // An empty reason means the comparison did take place; without this check, missing flags could
    // also mean that nothing was compared.
    EXPECT_EQ(results.referee->notRefereed, "");
    ASSERT_EQ(results.referee->flags.size(), c.flagged.size());
    bool first = true;
    for (std::size_t d = 0; d < c.flagged.size(); ++d) {
      EXPECT_EQ(results.referee->flags[d].has_value(), c.flagged[d]) << "depth " << d;
      // A missing flag has already failed the check above, and skipping it here avoids
      // dereferencing an empty optional. Only the first flag found where one is expected has its
      // quantity compared.
      if (!c.flagged[d] || !results.referee->flags[d] || !first) continue;
      first = false;
      const RefereeFlag& flag = *results.referee->flags[d];
      EXPECT_EQ(nameOf(flag.quantity), nameOf(c.quantity));
      EXPECT_GT(flag.share, refereeLimitOfAll);
    }
  }
}

// The example data files and problem files, and a dual wheel on ever
// softer subgrades, are within the classic algorithm's ordinary error.
TEST(RefereeTest, NeverFlagsTheExamplesOrOrdinaryStructures) {
  std::vector<std::string> texts;
  for (const auto& entry : std::filesystem::directory_iterator(LAMSO5_EXAMPLES_FOLDER))
    if (entry.path().extension() == ".json") texts.push_back(testsupport::readFile(entry.path()));
  // Each subgrade adds one problem. The depths are the surface, both interfaces (3 and 3 + 6 = 9)
  // and a point in the subgrade. The wheels are given by force and pressure, so their radius is
  // sqrt(4500 / (80 pi)), about 4.23 in, and x = 6.75 is midway between them.
  for (double subgrade : {7500.0, 3000.0, 1500.0, 750.0})
    texts.push_back(problemText("US", layer(3, 2e5, 0.35) + "," + layer(6, 20000, 0.4) + "," + layer(0, subgrade, 0.45),
                                R"({"x": 0, "y": 0, "force": 4500, "pressure": 80}, {"x": 13.5, "y": 0, "force": 4500, "pressure": 80})",
                                R"({"x": 0, "y": 0}, {"x": 6.75, "y": 0}, {"x": 13.5, "y": 0}, {"x": 30, "y": 0})",
                                "0, 3, 9, 20"));
  int refereed = 0;
  for (const std::string& text : texts) {
    const ReadResult read = readProblemFile(text, "example.json");
    ASSERT_FALSE(read.error) << read.error->message();
    // One file may hold several problems, and each counts separately towards the total checked at
    // the end.
    for (const ProblemDescription& description : read.problems) {
      SCOPED_TRACE(description.title);
      const AnalysisOutcome outcome = analyzeProblem(description, Engine::Classic);
      if (!outcome.ok()) continue;  // beyond the classic engine
      ASSERT_TRUE(outcome.results->referee);
      EXPECT_EQ(outcome.results->referee->notRefereed, "");
      EXPECT_FALSE(outcome.results->referee->flagged());
      ++refereed;
    }
  }
  // Problems the classic engine refuses are skipped, so without this floor the test could pass
  // having compared next to nothing.
  EXPECT_GE(refereed, 10);
}

// A classic data file takes Poisson's ratios up to 0.99; the converged
// engine at most 0.5.
TEST(RefereeTest, AStructureTheConvergedEngineCannotTakeIsNotRefereedAndSaysWhy) {
  std::string data = testsupport::readFile(std::filesystem::path(LAMSO5_EXAMPLES_FOLDER) / "halfspc.dat");
  // The new ratio is as long as the old one, so the rest of the line keeps its columns. If the
  // file no longer held .450, find would return npos and replace would throw std::out_of_range.
  data.replace(data.find(".450"), 4, ".600");
  files::FileChannel channel("input", files::DeviceContext{});
  channel.openOnText("halfspc.dat", data);
  std::optional<ProblemDataSet> dataSet;
  datafile::readEveryDataSet(channel, [&](int, const ProblemDataSet& read) {
    dataSet = read;
    // Returning false ends the reading, so the data set kept is the first one in the file.
    return false;
  });
  ASSERT_TRUE(dataSet);
  const auto work = std::make_unique<classic::AnalysisWorkArea>();
  const AnalysisOutcome outcome = analyzeDataSet(*dataSet, Engine::Classic, defaultTolerance, *work);
  ASSERT_TRUE(outcome.ok()) << outcome.error;
  ASSERT_TRUE(outcome.results->referee);
  // The classic results still stand when the referee cannot run: the outcome is ok, the reason
  // carries the converged engine's limit, and no depth counts as flagged.
  EXPECT_NE(outcome.results->referee->notRefereed.find("at most 0.5"), std::string::npos)
      << outcome.results->referee->notRefereed;
  EXPECT_FALSE(outcome.results->referee->flagged());
}

}  // namespace
}  // namespace lamso5::results
