// The backcalc command in process: the example structure and drops fitted
// back to the moduli their basins were made from, in both formats, and a
// table of faulty inputs with the status and message each gives.
#include "batch/backcalc_files.h"
#include "batch/convert_file.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sstream>

#include "support/file_bytes.h"
#include "support/string_sink.h"
#include "support/temp_dir.h"

namespace lamso5::batch {
namespace {

// Runs the backcalc command inside the test process and compares its status, output and messages.
// A run writes into memory, and the tests read the text once the command has returned. The good
// cases fit example files whose source moduli are known, and compare the results with those moduli
// or with a second run that differs in one option. The warning cases show what a run reports while
// it still gives results, and the table at the end feeds in faulty inputs and expects an exact
// message and no output. Tests that write files work in a folder of their own, so messages hold
// short, fixed file names.
struct BackcalcRun {
  int status = -1;
  std::string output;
  std::string diagnostics;
};

BackcalcRun runBackcalc(const BackcalcOptions& options, bool progress = false) {
  testsupport::StringSink output, diagnostics;
  text::RecordWriter records(output, text::Carriage::DiskFile);
  BackcalcRun run;
  run.status = backcalcFiles(options, records, diagnostics, progress);
  // Finishing comes before the bytes are read, so the text compared is complete. It also runs
  // after a failed command, so an empty output there means that no record was written.
  records.finish();
  run.output = output.bytes();
  run.diagnostics = diagnostics.bytes();
  return run;
}

// Two jobs make these runs use threads, so the order of the rows is tested along with the values.
BackcalcRun runBackcalc(const std::string& structure, const std::string& tests, BatchFormat format = BatchFormat::Csv) {
  BackcalcOptions options;
  options.structureFile = structure;
  options.testsFile = tests;
  options.format = format;
  options.jobs = 2;
  return runBackcalc(options);
}

// Set when the tests are compiled. Tests that have moved into a temporary folder use it too, so it
// must not depend on the current folder.
const std::string examples = LAMSO5_EXAMPLES_FOLDER;

// The moduli (MPa) the example's basins were computed from, over a rigid
// base 3000 mm down, before 0.5 % noise and rounding to 0.1 micrometre.
const double exampleModuli[5][3] = {{4200, 260, 82}, {3900, 240, 78}, {3500, 300, 95}, {2800, 180, 60}, {4600, 320, 110}};

// Splits at every comma and knows no quotes, so it suits only lines without quoted fields. An
// empty field in the middle is kept, as the flags column needs, but one after the last comma is
// not: "a,,b," gives three fields.
std::vector<std::string> fieldsOf(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream in(line);
  for (std::string field; std::getline(in, field, ',');) fields.push_back(field);
  return fields;
}

TEST(BackcalcCommandTest, TheExampleDropsGiveBackTheirModuliInTheirOrder) {
  const BackcalcRun run = runBackcalc(examples + "/backcalc/structure.json", examples + "/backcalc/drops.csv");
  ASSERT_EQ(run.status, BatchAllAnalysed) << run.diagnostics;
  EXPECT_EQ(run.diagnostics, "");
  const std::vector<std::string> lines = testsupport::wholeLfLines(run.output, "the CSV");
  // One header and five drops.
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[0].rfind("station,E1 [MPa],E2 [MPa],E3 [MPa],base depth [mm],rms [%],iterations,flags,"
                           "d0 measured [mm],d0 computed [mm],d200 measured [mm]",
                           0),
            0u)
      << lines[0];
  const char* stations[] = {"0+000", "0+050", "0+100", "0+150", "0+200"};
  for (int d = 0; d < 5; ++d) {
    const std::vector<std::string> row = fieldsOf(lines[d + 1]);
    // Eight fields come before the sensors: station, three moduli, base depth, rms, iterations and
    // flags. Nine sensors then give a measured and a computed value each, which makes 18.
    ASSERT_EQ(row.size(), 8u + 18u) << lines[d + 1];
    EXPECT_EQ(row[0], stations[d]);
    // 0.5 % noise moves ln E1 by some 0.04 per standard deviation (its sensitivity is about 8), the others less.
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(std::stod(row[1 + i]) / exampleModuli[d][i], 1, 0.15) << row[0];
    // The depth is held closer than the moduli, to between 2850 and 3150 mm.
    EXPECT_NEAR(std::stod(row[4]) / 3000, 1, 0.05) << row[0];
    EXPECT_LT(std::stod(row[5]), 1.5);  // 0.5 % noise
    // An empty flags field means that no modulus ended at a bound and the fit converged.
    EXPECT_EQ(row[7], "");
  }
  const BackcalcRun json = runBackcalc(examples + "/backcalc/structure.json", examples + "/backcalc/drops.csv", BatchFormat::Json);
  ASSERT_EQ(json.status, BatchAllAnalysed) << json.diagnostics;
  const nlohmann::json document = nlohmann::json::parse(json.output);
  ASSERT_EQ(document["drops"].size(), 5u);
  EXPECT_EQ(document["drops"][3]["station"], "0+150");
  EXPECT_EQ(document["drops"][3]["sensors"].size(), 9u);
}

TEST(BackcalcCommandTest, AnF25SurveyAndItsConvertedCsvGiveTheSameFitsBesideTheStationFields) {
  const testsupport::TempCurrentDir folder("backcalc-f25");
  testsupport::StringSink converted, diagnostics;
  text::RecordWriter records(converted, text::Carriage::DiskFile);
  ASSERT_EQ(convertFile({examples + "/backcalc/survey.F25", "survey.csv"}, records, diagnostics), BatchAllAnalysed)
      << diagnostics.bytes();
  // The converted text must be finished before it is copied into the file that the second run
  // reads.
  records.finish();
  testsupport::writeFile("survey.csv", converted.bytes());

  BackcalcOptions options;
  options.structureFile = examples + "/backcalc/structure.json";
  options.testsFile = examples + "/backcalc/survey.F25";
  options.drops = survey::DropChoice::Mean;
  // The load in kN that the fits are normalized to. It brings in the normalized load column, which
  // the plain example run does not have.
  options.normalizeLoad = 40;
  const BackcalcRun f25 = runBackcalc(options);
  ASSERT_EQ(f25.status, BatchAllAnalysed) << f25.diagnostics;
  // Nothing but the tests file changes between the two runs, so a difference in the output can
  // only come from the conversion.
  options.testsFile = "survey.csv";
  const BackcalcRun csv = runBackcalc(options);
  // The whole text is compared, so station fields and every printed digit must survive the
  // conversion.
  EXPECT_EQ(csv.output, f25.output);

  const std::vector<std::string> lines = testsupport::wholeLfLines(f25.output, "the CSV");
  ASSERT_EQ(lines.size(), 9u);  // eight stations, one mean drop each
  EXPECT_EQ(lines[0].rfind("station,chainage [m],side,lane,time,asphalt temperature [\xC2\xB0" "C],surface temperature "
                           "[\xC2\xB0" "C],air temperature [\xC2\xB0" "C],latitude [\xC2\xB0],longitude [\xC2\xB0],condition,"
                           "comment,normalized load [kN],E1 [MPa],",
                           0),
            0u)
      << lines[0];
  const std::vector<std::string> fourth = fieldsOf(lines[4]);
  // Station, its eleven other fields and the normalized load make 13 fields, which puts E1 at
  // index 13 and E3 at index 15.
  EXPECT_EQ(std::vector<std::string>(fourth.begin(), fourth.begin() + 13),
            (std::vector<std::string>{"150", "150", "L", "2", "2026-05-14 09:37:05", "19.5", "21.9", "16.6", "52.01295",
                                      "4.35716", "wet", "longitudinal crack", "40"}));
  // The moduli the survey's basins were computed from at 150 m: 2800, 180, 60 MPa.
  EXPECT_NEAR(std::stod(fourth[13]) / 2800, 1, 0.15);
  EXPECT_NEAR(std::stod(fourth[15]) / 60, 1, 0.05);
}

TEST(BackcalcCommandTest, AnUnknownRecordIsAWarningThatLeavesTheStatus) {
  const testsupport::TempCurrentDir folder("backcalc-warning");
  testsupport::writeFile("s.json", R"({"format": "lamso5-problem/1", "title": "S", "units": "SI",
    "layers": [{"thickness": 150, "modulus": 3000, "poisson": 0.35}, {"modulus": 80, "poisson": 0.4}]})");
  // The unknown record is the fifth line, which is the number the warning must show. One station
  // with one drop remains, and its two sensors are just enough for the two moduli.
  testsupport::writeFile("t.F25", "5001,25\n5002,kN,1\n5020,150,0,300\n5301,L,10,1\n5400,x\n0001,40,400,200\n");
  BackcalcOptions options;
  options.structureFile = "s.json";
  options.testsFile = "t.F25";
  options.drops = survey::DropChoice::Last;
  const BackcalcRun run = runBackcalc(options);
  EXPECT_EQ(run.status, BatchAllAnalysed);
  EXPECT_EQ(run.diagnostics, "lamso5: warning: t.F25:5: unknown record 5400 left out\n");
  EXPECT_EQ(testsupport::wholeLfLines(run.output, "the CSV").size(), 2u);
}

TEST(BackcalcCommandTest, ControlCharactersOfAStationAreEscapedInTheCsv) {
  const testsupport::TempCurrentDir folder("backcalc");
  std::string drops = testsupport::readFile(examples + "/backcalc/drops.csv");
  // The bell is written \a because a hex escape would take in the 0 that follows: \x070 is a
  // single character.
  drops.replace(drops.find("0+000"), 5, "\x1b[2J\a0+000");
  testsupport::writeFile("t.csv", drops);
  const BackcalcRun run = runBackcalc(examples + "/backcalc/structure.json", "t.csv");
  ASSERT_EQ(run.status, BatchAllAnalysed) << run.diagnostics;
  EXPECT_NE(run.output.find("\n\\u001b[2J\\u00070+000,"), std::string::npos) << run.output;
  EXPECT_EQ(run.output.find('\x1b'), std::string::npos);
}

TEST(BackcalcCommandTest, ProgressCountsTheDropsFittedAndIsClearedAtTheEnd) {
  BackcalcOptions options;
  options.structureFile = examples + "/backcalc/structure.json";
  options.testsFile = examples + "/backcalc/survey.F25";
  options.jobs = 2;
  const BackcalcRun run = runBackcalc(options, true);
  ASSERT_EQ(run.status, BatchAllAnalysed);
  // The carriage return puts each count over the one before it on the same terminal line.
  EXPECT_EQ(run.diagnostics.rfind("\rlamso5: 1 drop done, ", 0), 0u) << run.diagnostics;
  // These four bytes return to the start of the line and erase it, so no count is left on the
  // terminal.
  EXPECT_EQ(run.diagnostics.substr(run.diagnostics.size() - 4), "\r\x1b[K");
  // The same run without progress gives the same output, so the counts go to the diagnostics
  // alone.
  EXPECT_EQ(run.output, runBackcalc(options).output);
}

// Deflections in micrometres where the structure says millimetres: each
// drop named once with the likely slip; --strict refuses the run.
TEST(BackcalcCommandTest, DeflectionsInAnotherUnitAreWarningsOrWithStrictFaults) {
  const testsupport::TempCurrentDir folder("backcalc-units");
  // 410 read as millimetres is far above the limit of 10 mm, yet below the 1000 mm at which a drop
  // is refused outright, so it reaches the warning.
  testsupport::writeFile("t.csv", "station,force,radius,d0,d200,d300,d450,d600\n1,40,150,410,300,250,200,150\n");
  BackcalcOptions options;
  options.structureFile = examples + "/backcalc/structure.json";
  options.testsFile = "t.csv";
  const std::string named = "t.csv: station 1: the deflection at 0: 410 mm is above any pavement's deflection 10 mm; "
                            "were micrometres meant?";
  const BackcalcRun warned = runBackcalc(options);
  // Only the start is compared, so other warnings about the same run may follow.
  EXPECT_EQ(warned.diagnostics.rfind("lamso5: warning: " + named + "\n", 0), 0u) << warned.diagnostics;
  EXPECT_FALSE(warned.output.empty());
  options.strict = true;
  const BackcalcRun refused = runBackcalc(options);
  EXPECT_EQ(refused.status, BatchSomeRejected);
  // The text matches in full, so the refusal is the only message and the word warning is gone from
  // it.
  EXPECT_EQ(refused.diagnostics, "lamso5: " + named + " (--strict)\n");
  EXPECT_EQ(refused.output, "");
}

struct BadInput {
  // Becomes the last part of the test's name, so it must be unique and made of letters, digits or
  // underscores.
  const char* name;
  const char* structure;  // text of the structure file; nullptr: a file that does not exist
  // Written to t.csv whatever its form. The F25 and PDDX rows therefore also show that the form is
  // recognized from the content, not from the file name.
  const char* tests;
  // BatchFailed is for a file that cannot be read, BatchSomeRejected for one that is read but
  // refused.
  int status;
  const char* message;
};

const char* const goodStructure = R"({"format": "lamso5-problem/1", "title": "S", "units": "SI",
  "layers": [{"thickness": 150, "modulus": 3000, "poisson": 0.35}, {"modulus": 80, "poisson": 0.4}]})";
// Two sensors for the two moduli of the good structure, the fewest a fit accepts. The row with d0
// alone falls one short.
const char* const goodTests = "station,force,radius,d0,d300\n1,40,150,0.4,0.2\n";

const BadInput badInputs[] = {
    {"MissingStructure", nullptr, goodTests, BatchFailed, "lamso5: cannot read s.json: No such file or directory\n"},
    {"TwoProblems", "[{\"format\": \"lamso5-problem/1\", \"units\": \"SI\", \"layers\": [{\"modulus\": 80, \"poisson\": 0.4}]},"
                    "{\"format\": \"lamso5-problem/1\", \"units\": \"SI\", \"layers\": [{\"modulus\": 80, \"poisson\": 0.4}]}]",
     goodTests, BatchSomeRejected, "lamso5: s.json: 2 problems; a structure for backcalculation is one problem\n"},
    {"StructureFault", R"({"format": "lamso5-problem/1", "title": "S", "units": "SI",
      "layers": [{"modulus": 80, "poisson": 0.4, "modulus_max": 8}]})",
     goodTests, BatchSomeRejected,
     "lamso5: s.json: problem 1 \"S\": layers[1].modulus_max: 8 MPa is below the seed modulus 80 MPa\n"},
    {"PoissonAboveOneHalf", R"({"format": "lamso5-problem/1", "units": "SI", "layers": [{"modulus": 80, "poisson": 0.6}]})",
     goodTests, BatchSomeRejected,
     "lamso5: s.json: problem 1 (untitled): layers[1].poisson: 0.6 lies outside 0 < poisson <= 0.5, the range of an isotropic elastic material\n"},
    {"TestsFault", goodStructure, "station,force,radius,d0,d300\n1,40,150,0.4,x\n", BatchSomeRejected,
     "lamso5: t.csv:2: d300: \"x\" is not a number\n"},
    {"F25Fault", goodStructure, "5001,25\n5002,kN,1\n5020,150,0,300\n5301,L,10,1\n0001,40,400\n", BatchSomeRejected,
     "lamso5: t.csv:5: 1 deflections where 5020 gives 2 sensors; a drop line gives its number, the load, then one "
     "deflection (\xC2\xB5m) per sensor\n"},
    {"PddxFault", goodStructure, "[PDDX]\n[Units]\nLoadPlateRadius = mm\nLoad = kN\nDeflection = furlong\n", BatchSomeRejected,
     "lamso5: t.csv:5: Deflection: \"furlong\" is not a known unit; give um, mm, mil or in\n"},
    {"ADeflectionBelowWhatAPavementShows", goodStructure, "station,force,radius,d0,d300\n1,40,150,1e-320,0.2\n",
     BatchSomeRejected, "lamso5: t.csv:2: d0: 9.999889e-321 mm is not a deflection a pavement shows (1e-06 mm to 1000 mm)\n"},
    {"ASensorFartherThanADeflectometers", goodStructure, "station,force,radius,d0,d1000000000000\n1,40,150,0.4,0.2\n",
     BatchSomeRejected,
     "lamso5: t.csv:2: d1000000000000: 1000000000000 mm lies beyond 10000 mm, farther than a deflectometer's sensors\n"},
    {"FewerSensorsThanFittedModuli", goodStructure, "station,force,radius,d0\n1,40,150,0.4\n", BatchSomeRejected,
     "lamso5: s.json: station 1: 1 sensor for 2 fitted parameters; a basin needs at least one sensor per fitted "
     "parameter\n"},
    {"ControlCharactersInAMessage", goodStructure, "station,force,radius,d0,d300\n1,40,150,0.4,\x1b[2J\n",
     BatchSomeRejected, "lamso5: t.csv:2: d300: \"\\u001b[2J\" is not a number\n"},
};

class BadBackcalcInputTest : public ::testing::TestWithParam<BadInput> {};

TEST_P(BadBackcalcInputTest, WritesNothingAndSaysWhy) {
  const testsupport::TempCurrentDir folder("backcalc");
  // With no text the file is not created, which gives the missing file its message.
  if (GetParam().structure) testsupport::writeFile("s.json", GetParam().structure);
  testsupport::writeFile("t.csv", GetParam().tests);
  const BackcalcRun run = runBackcalc("s.json", "t.csv");
  EXPECT_EQ(run.status, GetParam().status);
  // Faults found as late as the sensor count must still come before the first record, or a header
  // would show here.
  EXPECT_EQ(run.output, "");
  EXPECT_EQ(run.diagnostics, GetParam().message);
}

// The row's name replaces the default index, so a failed test says which input it was.
INSTANTIATE_TEST_SUITE_P(Table, BadBackcalcInputTest, ::testing::ValuesIn(badInputs),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lamso5::batch
