// Problems and classic data sets: every example data file goes to a problem
// file (the one committed beside it) and back to the same bytes, and what
// does not fit either way is refused with its reason.
// LAMSO5_REGENERATE_EXAMPLES=1 writes the problem files of the examples anew.
#include "problem/classic_conversion.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "datafile/data_set_writer.h"
#include "problem/problem_checks.h"
#include "problem/problem_writer.h"
#include "problem_text.h"
#include "support/data_set_files.h"
#include "support/file_bytes.h"

namespace lamso5::problem {
namespace {

namespace fs = std::filesystem;

// Only the exact text "1" turns regeneration on; unset, empty, "0" or "true" leave the committed
// files as they are. The pointer is tested first because getenv gives null for an unset variable,
// and a std::string must not be built from null.
bool regenerating() {
  const char* flag = std::getenv("LAMSO5_REGENERATE_EXAMPLES");
  return flag && std::string(flag) == "1";
}

std::vector<ProblemDataSet> dataSetsOf(const fs::path& file) { return testsupport::dataSetsOf(file.string()); }

std::vector<fs::path> exampleDataFiles() {
  std::vector<fs::path> files;
  for (const auto& entry : fs::directory_iterator(LAMSO5_EXAMPLES_FOLDER))
    if (entry.path().extension() == ".dat") files.push_back(entry.path());
  // A directory iterator promises no order, so the sort keeps the order of checks and of failure
  // messages the same on each run and platform.
  std::sort(files.begin(), files.end());
  return files;
}

TEST(ClassicConversionTest, EveryExampleDataFileRoundTripsByteForByte) {
  const std::vector<fs::path> files = exampleDataFiles();
  // Without a lower bound, a wrong or emptied examples folder would make the loop below run zero
  // times and the test pass with nothing checked.
  ASSERT_GE(files.size(), 6u);
  for (const fs::path& file : files) {
    // A data file may hold several data sets. Their descriptions are gathered in file order and go
    // into one problem file, so the way back must give the same sets in the same order.
    std::vector<ProblemDescription> descriptions;
    for (const ProblemDataSet& dataSet : dataSetsOf(file)) {
      DescriptionConversion converted = descriptionFromDataSet(dataSet);
      ASSERT_TRUE(converted.ok()) << file << ": " << converted.whyNot;
      // A note tells of something dropped in the conversion, and a dropped item could not come
      // back byte for byte.
      EXPECT_TRUE(converted.notes.empty()) << file;
      descriptions.push_back(converted.description);
    }
    const std::string problemText = writeProblemFile(descriptions);
    fs::path problemFile = file;
    problemFile.replace_extension(".json");
    // Writing comes before the comparison below, so a regenerating run compares the fresh file
    // with its own text. The way back to the data file is still checked in that run.
    if (regenerating()) testsupport::writeFile(problemFile, problemText);
    EXPECT_EQ(testsupport::readFile(problemFile), problemText) << problemFile << " is not what the converter makes";

    // The way back starts from the text just made, not from the file on disk. A stale committed
    // file therefore fails only the comparison above and does not hide whether the conversion
    // itself round trips.
    const ReadResult read = readProblemFile(problemText, problemFile.filename().string());
    ASSERT_FALSE(read.error) << read.error->message();
    std::vector<std::string> lines;
    for (const ProblemDescription& description : read.problems) {
      const DataSetConversion back = dataSetFromDescription(description, ClassicTarget::DataFile);
      ASSERT_TRUE(back.ok()) << file << ": " << back.whyNot;
      for (const std::string& line : datafile::dataSetLines(back.dataSet)) lines.push_back(line);
    }
    // The lines of all data sets are joined before comparing, so the blanks within lines, the CRLF
    // ends and the order of the sets all count.
    EXPECT_EQ(testsupport::crlfLines(lines), testsupport::readFile(file)) << file << " does not round trip";
  }
}

TEST(ClassicConversionTest, KeepsTheGivenLoadQuantitiesAndTheTitleBlanks) {
  // The contact pressure is left at its default, which makes it the one load quantity the data set
  // does not give. Total load and radius are the two given.
  ProblemDataSet d;
  d.runTitle.assign("  PADDED");
  d.layerCount = 1;
  d.loadCount = 2;
  d.pointCount = 1;
  d.depthCount = 1;
  d.poissonRatio[0] = 0.35f;
  d.modulus[0] = 7500.1f;
  d.totalLoad = 4500.3f;
  d.loadRadius = 4.25f;
  // Arrays of the data set count from 0, so this places the second of the two loads; the first
  // stays at the default position.
  d.loadX[1] = 13.5f;
  const DescriptionConversion converted = descriptionFromDataSet(d);
  ASSERT_TRUE(converted.ok()) << converted.whyNot;
  const ProblemDescription& description = converted.description;
  EXPECT_EQ(description.title, "  PADDED");
  EXPECT_EQ(description.layers[0].modulus, 7500.1);  // the float's shortest decimal, not 7500.10009765625
  ASSERT_EQ(description.loads.size(), 2u);
  EXPECT_EQ(description.loads[1].force, 4500.3);
  // The pressure could be worked out from force and radius, but the description must show it as
  // not given. Otherwise the way back would fill in a third quantity and the data sets would
  // differ.
  EXPECT_FALSE(description.loads[1].pressure);
  EXPECT_EQ(description.loads[1].radius, 4.25);
  const DataSetConversion back = dataSetFromDescription(description, ClassicTarget::DataFile);
  ASSERT_TRUE(back.ok()) << back.whyNot;
  // Compares the whole data set, so a title stripped of its leading blanks or a float changed by
  // its trip through decimal would fail here.
  EXPECT_EQ(back.dataSet, d);
}

// One row of the refusal table: the name becomes part of the test's name, the text is a whole
// problem file, and the reason must match to the last character.
struct Unfit {
  const char* name;
  std::string text;
  const char* why;
};

class ClassicRefusalTest : public ::testing::TestWithParam<Unfit> {};

// Each text has to pass the reader first, so none names the classic engine: the reader refuses a
// file that asks for that engine and does not fit it. The check alone and the conversion must then
// give the same reason. An empty string stands in for "no objection", so a missing refusal shows
// up as a plain mismatch.
TEST_P(ClassicRefusalTest, NamesWhatDoesNotFit) {
  const ProblemDescription description = readValid(GetParam().text);
  EXPECT_EQ(classicCannotRepresent(description).value_or(""), GetParam().why);
  EXPECT_EQ(dataSetFromDescription(description, ClassicTarget::DataFile).whyNot, GetParam().why);
}

// Gives the inside of a layer list without its brackets: count - 1 layers of 50 thickness, then
// one without thickness as the semi-infinite bottom. For 7 that is six layers of 50 and the bottom
// one.
std::string layers(int count) {
  std::string list;
  for (int i = 0; i < count - 1; ++i) list += R"({"thickness": 50, "modulus": 1000, "poisson": 0.35}, )";
  return list + R"({"modulus": 50, "poisson": 0.45})";
}

// Must repeat the layer list of twoLayers character for character, line breaks and indentation
// included, because it serves as the text to be replaced.
const std::string layerList = R"([
    {"thickness": 150, "modulus": 3000, "poisson": 0.35},
    {"modulus": 50, "poisson": 0.45}
  ])";

// Each row breaks one limit of the classic engine. The radius in UnequalLoads is derived: 40 kN at
// 0.7 MPa gives sqrt(40000 / (pi * 0.7)) = 134.8671 mm. The grid in TwelvePoints expands to 4 * 3
// points. The top of layer 2 lies at 150 mm, which as a plain number is accepted; only the request
// for the lower side is refused.
std::vector<Unfit> unfitProblems() {
  return {
      {"SevenLayers", edited(twoLayers, layerList, "[" + layers(7) + "]"),
       "7 layers: the classic engine takes at most 5; use --engine converged"},
      {"SlippingInterface", edited(twoLayers, R"("loads")", R"("interfaces": [{"bond": "slip", "stiffness": 5}], "loads")"),
       "interfaces[1]: a slipping interface: the classic engine takes bonded layers only; use --engine converged"},
      {"UnequalLoads",
       edited(twoLayers, R"("force": 40, "pressure": 0.7}])",
              R"("force": 40, "pressure": 0.7}, {"x": 300, "y": 0, "pressure": 0.8, "radius": 150}])"),
       "loads[2]: pressure 0.8 MPa and radius 150 mm differ from loads[1]'s 0.7 MPa and 134.8671 mm: the "
       "classic engine takes identical loads; use --engine converged"},
      {"TwelvePoints", edited(twoLayers, R"("points": [{"x": 0, "y": 0}])", R"("grid": {"x": [0, 1, 2, 3], "y": [0, 1, 2]})"),
       "12 points: the classic engine takes at most 10; use --engine converged"},
      {"ElevenDepths", edited(twoLayers, "[0, 150]", "[0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10]"),
       "11 depths: the classic engine takes at most 10; use --engine converged"},
      {"TopOfALowerLayer", edited(twoLayers, "[0, 150]", R"([0, {"layer": 2, "at": "top"}])"),
       "depths[2]: the top of layer 2 lies on an interface, where the classic engine evaluates in layer 1; use "
       "--engine converged"},
  };
}

// GoogleTest takes only letters, digits and underscores in a parameter name and needs each to be
// unique within the suite, which binds the name field of the rows.
INSTANTIATE_TEST_SUITE_P(Table, ClassicRefusalTest, ::testing::ValuesIn(unfitProblems()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ClassicConversionTest, ADataFileMustHoldEveryValueInF12Point3) {
  // In US units the numbers of the file reach the data set unconverted, so the limits below can be
  // read straight from the edited values.
  const std::string us = edited(twoLayers, R"("SI")", R"("US")");
  const ProblemDescription huge = readValid(edited(us, "3000", "100000000"));
  // The column width binds only what is written to a data file; the same modulus passes when the
  // target is the engine. Written with three decimals, 100000000.000 takes 13 characters, one more
  // than F12.3 has.
  EXPECT_TRUE(dataSetFromDescription(huge, ClassicTarget::Engine).ok());
  EXPECT_EQ(dataSetFromDescription(huge, ClassicTarget::DataFile).whyNot,
            "layers[1].modulus: 100000000 psi does not fit the data file's F12.3 column");
  // Rounded to three decimals, 0.0004 becomes 0.000, which would silently move the depth to the
  // surface, where the list already has one.
  const ProblemDescription tiny = readValid(edited(us, "[0, 150]", "[0, 0.0004]"));
  EXPECT_EQ(dataSetFromDescription(tiny, ClassicTarget::DataFile).whyNot,
            "depths[2]: 0.0004 in is 0 in the data file's three decimals");
}

TEST(ClassicConversionTest, BottomSelectorsBecomeTheirDepthAndTheTitleItsFirstTwentyBytes) {
  const ProblemDescription description = readValid(edited(edited(twoLayers, "[0, 150]", R"([{"layer": 1, "at": "bottom"}, 25.4])"),
                                            "Two layers", "A title of more than twenty characters"));
  const DataSetConversion converted = dataSetFromDescription(description, ClassicTarget::DataFile);
  ASSERT_TRUE(converted.ok()) << converted.whyNot;
  // The cut falls after "than", the twentieth byte.
  EXPECT_EQ(converted.dataSet.runTitle.view(), "A title of more than");
  // The bottom of layer 1 lies at 150 mm, about 5.9055 in. The expected value is divided in float,
  // so the comparison allows for a few units in the last place.
  EXPECT_FLOAT_EQ(converted.dataSet.depthZ[0], 150 / 25.4f);
  EXPECT_EQ(converted.dataSet.depthZ[1], 1.0f);
  // The exact comparison requires the conversion to run in double and round to float once: 0.7 MPa
  // is about 101.526 psi, and the 40 kN below about 8992.36 lbf.
  EXPECT_EQ(converted.dataSet.contactPressure, static_cast<float>(0.7e6 / 6894.757293168361));
  EXPECT_EQ(converted.dataSet.totalLoad, static_cast<float>(40e3 / 4.4482216152605));
  // The problem gives force and pressure, so the radius stays 0, the data set's mark for the
  // quantity left to be derived.
  EXPECT_EQ(converted.dataSet.loadRadius, 0.0f);
}

// The spoiler is a plain function pointer, so the lambdas in the table can capture nothing; each
// changes only the data set handed to it.
struct BadDataSet {
  const char* name;
  void (*spoil)(ProblemDataSet&);
  const char* why;
};

class DataSetRefusalTest : public ::testing::TestWithParam<BadDataSet> {};

TEST_P(DataSetRefusalTest, NamesWhatAProblemFileCannotTake) {
  // The rows depend on what this file holds: a rigid base at 62 in, at least five depths, and a
  // load given by total load and pressure, so that setting a radius makes three quantities.
  // Changing the example can break them.
  std::vector<ProblemDataSet> sets = dataSetsOf(fs::path(LAMSO5_EXAMPLES_FOLDER) / "rigidff.dat");
  ASSERT_EQ(sets.size(), 1u);
  GetParam().spoil(sets[0]);
  EXPECT_EQ(descriptionFromDataSet(sets[0]).whyNot, GetParam().why);
}

// The spoilers count from 0 and the messages from 1: depthZ[4] is reported as depths[5] and
// modulus[1] as layers[2]. The lower-case "ff" shows that the base codes are matched with regard
// to case.
INSTANTIATE_TEST_SUITE_P(
    Table, DataSetRefusalTest,
    ::testing::Values(
        BadDataSet{"SixLayers", [](ProblemDataSet& d) { d.layerCount = 6; },
                   "the data set has 6 layers; it may have 1 to 5"},
        BadDataSet{"NoDepths", [](ProblemDataSet& d) { d.depthCount = 0; },
                   "the data set has 0 depths; it may have 1 to 10"},
        BadDataSet{"BaseCode", [](ProblemDataSet& d) { d.baseInterface.assign("ff"); },
                   "the rigid-base code \"ff\" is neither \"FF\" (full friction) nor \"NF\" (no friction)"},
        BadDataSet{"AllThreeLoadQuantities", [](ProblemDataSet& d) { d.loadRadius = 6; },
                   "the load gives all three of total load, pressure and radius; give two and leave the third 0"},
        BadDataSet{"DepthBelowTheBase", [](ProblemDataSet& d) { d.depthZ[4] = 70; },
                   "depths[5]: 70 in lies below the rigid base at 62 in"},
        BadDataSet{"NegativeModulus", [](ProblemDataSet& d) { d.modulus[1] = -5; },
                   "layers[2].modulus: -5 psi is not positive"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ClassicConversionTest, NotesTheCodeOfASemiInfiniteBottomThatIsDropped) {
  std::vector<ProblemDataSet> sets = dataSetsOf(fs::path(LAMSO5_EXAMPLES_FOLDER) / "halfspc.dat");
  ASSERT_EQ(sets.size(), 1u);
  // A base code has no meaning under a semi-infinite layer. The conversion still succeeds, but it
  // must say in a note what it left out.
  sets[0].baseInterface.assign("FF");
  const DescriptionConversion converted = descriptionFromDataSet(sets[0]);
  ASSERT_TRUE(converted.ok()) << converted.whyNot;
  EXPECT_FALSE(converted.description.base);
  ASSERT_EQ(converted.notes.size(), 1u);
  EXPECT_EQ(converted.notes[0], "the rigid-base code \"FF\" is dropped: the last layer is semi-infinite");
}

}  // namespace
}  // namespace lamso5::problem
