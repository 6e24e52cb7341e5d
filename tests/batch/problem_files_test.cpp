// Problem files beside data files in one analysis run, either engine on
// either kind, and the conversion between the two kinds.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <filesystem>

#include "batch/convert_file.h"
#include "batch_fixture.h"
#include "reports/results_formats.h"

namespace lamso5::batch {
namespace {

using Json = nlohmann::json;

std::string example(const char* name) { return std::string(LAMSO5_EXAMPLES_FOLDER) + "/" + name; }

// Data files and problem files, interleaved.
std::vector<std::string> mixedFiles() {
  return {example("dualtire-si.json"), example("dualtire.dat"), example("fwd.json"),     example("basemods.dat"),
          example("slip.json"),        example("rigidff.dat"),  example("dualtire.json")};
}

using ProblemFilesTest = BatchTest;

TEST_F(ProblemFilesTest, MixedFilesGiveTheSameOutputWithOneOrEightWorkers) {
  for (const char* format : {"report", "csv", "json"}) {
    const BatchRun one = runBatch(optionsFor(mixedFiles(), format, 1));
    const BatchRun eight = runBatch(optionsFor(mixedFiles(), format, 8));
    EXPECT_EQ(one.status, BatchAllAnalysed) << one.diagnostics;
    EXPECT_EQ(one.diagnostics, "");
    EXPECT_FALSE(one.output.empty());
    EXPECT_EQ(one.output, eight.output);
  }
}

TEST_F(ProblemFilesTest, JsonNamesTheEngineAndTheUnitsOfEachFile) {
  const BatchRun run = runBatch(optionsFor(mixedFiles(), "json"));
  const Json document = Json::parse(run.output);
  ASSERT_EQ(document.size(), 9u);  // basemods.dat holds three data sets
  const struct {
    const char* file;
    const char* engine;
    const char* length;
    const char* force;
  } expected[] = {{"dualtire-si.json", "converged", "mm", "kN"}, {"dualtire.dat", "classic", "in", "lbf"},
                  {"fwd.json", "converged", "mm", "kN"},         {"basemods.dat", "classic", "in", "lbf"},
                  {"slip.json", "converged", "mm", "kN"},        {"rigidff.dat", "classic", "in", "lbf"},
                  {"dualtire.json", "converged", "in", "lbf"}};
  for (const Json& object : document) {
    const std::string file = std::filesystem::path(object.at("file").get<std::string>()).filename().string();
    int found = 0;
    for (const auto& e : expected) {
      if (file != e.file) continue;
      ++found;
      EXPECT_EQ(object.at("engine"), e.engine) << file;
      EXPECT_EQ(object.at("units").at("length"), e.length) << file;
      EXPECT_EQ(object.at("units").at("force"), e.force) << file;
    }
    EXPECT_EQ(found, 1) << file;
  }
  // Two wheels of 20 kN at 0.7 MPa, in the file's units.
  const Json& si = document.at(0).at("input");
  ASSERT_EQ(si.at("loads").size(), 2u);
  for (const Json& load : si.at("loads")) {
    EXPECT_EQ(load.at("force"), 20.0);
    EXPECT_EQ(load.at("pressure"), 0.7);
  }
}

// The header's units are those of the first data set or problem actually
// analysed; rows in others are converted to them. One refused first (an SI
// problem the classic engine cannot take, an unreadable file) leaves them
// to the next.
TEST_F(ProblemFilesTest, CsvRowsAreInTheUnitsOfTheFirstAnalysedTheHeaderNames) {
  writeFile("refused-si.json", R"({"format": "lamso5-problem/1", "title": "Seven layers", "engine": "classic",
    "units": "SI", "layers": [{"thickness": 50, "modulus": 3000, "poisson": 0.35},
      {"thickness": 50, "modulus": 3000, "poisson": 0.35}, {"thickness": 50, "modulus": 3000, "poisson": 0.35},
      {"thickness": 50, "modulus": 3000, "poisson": 0.35}, {"thickness": 50, "modulus": 3000, "poisson": 0.35},
      {"thickness": 50, "modulus": 3000, "poisson": 0.35}, {"modulus": 60, "poisson": 0.4}],
    "loads": [{"x": 0, "y": 0, "force": 20, "pressure": 0.7}], "points": [{"x": 0, "y": 0}], "depths": [0]})");
  const struct {
    std::vector<std::string> files;
    const char* header;  // its first 60 characters
    int status;
    long rows;  // of the one analysed: its depths times its points
  } cases[] = {
      {{"refused-si.json", example("dualtire.json")}, "file,dataset,title,z [in],layer,x [in],y [in],SXX [psi],SYY ",
       BatchSomeRejected, 4 * 3},
      {{"missing.json", example("dualtire-si.json")}, "file,dataset,title,z [mm],layer,x [mm],y [mm],SXX [MPa],SYY ",
       BatchFailed, 3 * 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.files.front());
    const BatchRun run = runBatch(optionsFor(c.files, "csv"));
    EXPECT_EQ(run.status, c.status) << run.diagnostics;
    EXPECT_EQ(run.output.substr(0, 60), std::string(c.header).substr(0, 60));
    EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 1 + c.rows) << run.output;
  }
  // Nothing analysed: no header, no array.
  for (const char* format : {"csv", "json"}) {
    EXPECT_EQ(runBatch(optionsFor({"missing.json"}, format)).output, "");
    EXPECT_EQ(runBatch(optionsFor({"refused-si.json"}, format)).output, "");
  }
}

TEST_F(ProblemFilesTest, CsvRowsAreInTheUnitsOfTheFirstFileTheHeaderNames) {
  // The same structure in SI and US units: after the SI file, the US rows
  // come converted to millimetres and megapascals.
  const BatchRun run = runBatch(optionsFor({example("dualtire-si.json"), example("dualtire.json")}, "csv"));
  ASSERT_EQ(run.status, BatchAllAnalysed) << run.diagnostics;
  EXPECT_EQ(run.output.substr(0, run.output.find('\n')).substr(0, 60),
            std::string("file,dataset,title,z [mm],layer,x [mm],y [mm],SXX [MPa],SYY ").substr(0, 60));
  std::vector<std::string> usRows;
  std::size_t at = 0;
  for (std::size_t end; (end = run.output.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string line = run.output.substr(at, end - at);
    if (line.rfind("\"" + example("dualtire.json") + "\"", 0) == 0) usRows.push_back(line);
  }
  ASSERT_FALSE(usRows.empty());
  // The second position of dualtire.json is x = 6.75 in.
  const BatchRun inInches = runBatch(optionsFor({example("dualtire.json")}, "json"));
  const double x = Json::parse(inInches.output).at(0).at("input").at("points").at(1).at("x");
  EXPECT_NE(usRows[1].find("," + reports::numberText(x * 25.4, results::Precision::Double) + ","), std::string::npos)
      << usRows[1];
}

TEST_F(ProblemFilesTest, TheEngineOptionAppliesToDataFilesAndProblemFiles) {
  BatchOptions options = optionsFor({example("dualtire.dat"), example("fwd.json")}, "json");
  options.engine.engine = results::Engine::Converged;
  const Json converged = Json::parse(runBatch(options).output);
  options.engine.engine = results::Engine::Classic;
  const Json classic = Json::parse(runBatch(options).output);
  for (std::size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(converged.at(i).at("engine"), "converged");
    EXPECT_EQ(classic.at(i).at("engine"), "classic");
    // The surface deflection under the first load of both engines.
    const double a = converged.at(i).at("results").at(0).at("positions").at(0).at("UZ");
    const double b = classic.at(i).at("results").at(0).at("positions").at(0).at("UZ");
    EXPECT_NEAR(a, b, 0.01 * std::abs(b));
  }
}

TEST_F(ProblemFilesTest, AProblemThatCannotBeAnalysedIsNamedWithItsFileAndReason) {
  writeFile("broken.json", "{\n  \"format\": \"lamso5-problem/1\",\n  \"layers\": [\n");
  BatchOptions options = optionsFor({example("slip.json"), "broken.json", example("dualtire.dat")}, "csv");
  options.engine.engine = results::Engine::Classic;
  const BatchRun run = runBatch(options);
  EXPECT_EQ(run.status, BatchSomeRejected);
  EXPECT_NE(run.diagnostics.find("lamso5: " + example("slip.json") + ": problem 1 \"Wearing course slipping on the binder course\": "),
            std::string::npos) << run.diagnostics;
  EXPECT_NE(run.diagnostics.find("use --engine converged; skipped\n"), std::string::npos) << run.diagnostics;
  EXPECT_NE(run.diagnostics.find("lamso5: broken.json:4:"), std::string::npos) << run.diagnostics;
  EXPECT_NE(run.output.find("dualtire.dat"), std::string::npos) << "the other files are analysed";
}

struct Converted {
  int status = -1;
  std::string output;
  std::string diagnostics;
};

Converted convert(const std::string& input) {
  StringSink output;
  StringSink diagnostics;
  text::RecordWriter records(output, text::Carriage::DiskFile);
  Converted converted;
  converted.status = convertFile({input, "unused"}, records, diagnostics);
  records.finish();
  converted.output = output.bytes();
  converted.diagnostics = diagnostics.bytes();
  return converted;
}

// Control characters in a title would act on the terminal the output or a
// message is shown on: the report shows their code page 437 glyphs, CSV and
// messages escape them as JSON does.
TEST_F(ProblemFilesTest, ControlCharactersOfATitleNeverReachTheOutputRaw) {
  const std::string title = R"(A\u001b[2JB\u0007C\r\nD\u0000E\u009b)";
  const std::string problem = R"({"format": "lamso5-problem/1", "title": ")" + title + R"(", "units": "SI",
    "layers": [{"thickness": 150, "modulus": 3000, "poisson": 0.35}, {"modulus": 50, "poisson": 0.45}],
    "loads": [{"x": 0, "y": 0, "force": 40, "pressure": 0.7}], "points": [{"x": 0, "y": 0}], "depths": [0]})";
  writeFile("ctl.json", problem);
  std::string faulty = problem;
  faulty.replace(faulty.find("3000"), 4, "-3000");
  writeFile("faulty.json", faulty);
  const std::string escaped = R"(A\u001b[2JB\u0007C\u000d\u000aD\u0000E\u009b)";
  const struct {
    const char* file;
    const char* format;
    std::string shown;  // in the output, or in the message
  } cases[] = {
      {"ctl.json", "report", "ELASTIC SYSTEM - A\u2190[2JB\u2022C\u266a\u25d9D E?"},
      {"ctl.json", "csv", "\"ctl.json\",1,\"" + escaped + "\","},
      {"ctl.json", "json", R"("title":"A\u001b[2JB\u0007C\u000d\u000aD\u0000E)"},
      {"faulty.json", "csv", "lamso5: faulty.json: problem 1 \"" + escaped + "\": layers[1].modulus"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.shown);
    const BatchRun run = runBatch(optionsFor({c.file}, c.format));
    EXPECT_NE((run.output + run.diagnostics).find(c.shown), std::string::npos) << run.output << run.diagnostics;
    for (const std::string& text : {run.output, run.diagnostics})
      for (char control : {'\x1b', '\a', '\0', '\x7f'}) EXPECT_EQ(text.find(control), std::string::npos);
  }
}

// The classic engine far outside its algorithm's range: its results are
// written as they are, with the converged engine's verdict after the
// depth's tables, in the JSON record and on standard error, status 1.
TEST_F(ProblemFilesTest, ClassicResultsTheConvergedEngineRefutesAreFlagged) {
  writeFile("stiff.json", R"({"format": "lamso5-problem/1", "title": "Stiff over soft", "units": "US", "engine": "classic",
    "layers": [{"thickness": 4, "modulus": 7.5e9, "poisson": 0.35}, {"modulus": 7500, "poisson": 0.45}],
    "loads": [{"x": 0, "y": 0, "pressure": 100, "radius": 6}], "points": [{"x": 0, "y": 0}], "depths": [0]})");
  const struct {
    const char* format;
    std::string shown;
  } cases[] = {
      {"report", "\r\n RESULTS MAY BE INACCURATE: THE CONVERGED ENGINE GIVES UZ = 0.0021572 IN\r\n"
                            " AT X = 0, Y = 0 WHERE THESE RESULTS GIVE 0.00070672 IN,\r\n"
                            " OFF BY 67 % OF THE LARGEST DISPLACEMENT.\r\n"
                            " USE THE CONVERGED ENGINE FOR THIS STRUCTURE (--engine converged).\r\n"},
      {"json", "\"referee\":{\"refereed\":true,\"flags\":[{\"z\":0,\"quantity\":\"UZ\",\"x\":0,\"y\":0,"
                          "\"classic\":0.0007067186,\"converged\":0.00215723"},
      {"csv", "\"stiff.json\",1,\"Stiff over soft\",0,1,0,0,"},
  };
  for (const auto& c : cases) {
    const BatchRun run = runBatch(optionsFor({"stiff.json"}, c.format));
    EXPECT_EQ(run.status, BatchSomeRejected);
    // A layer 1e6 times as stiff as the subgrade is stiffer than steel too.
    EXPECT_EQ(run.diagnostics,
              "lamso5: warning: stiff.json: problem 1 \"Stiff over soft\": layers[1].modulus: 7500000000 psi is above "
              "steel's 3.045792e+07 psi; were Pa or kPa meant?\n"
              "lamso5: stiff.json: problem 1 \"Stiff over soft\": RESULTS MAY BE INACCURATE: THE CONVERGED ENGINE "
              "DISAGREES AT Z = 0 (UZ 0.00070672 WHERE IT GIVES 0.0021572) IN. USE THE CONVERGED ENGINE FOR THIS "
              "STRUCTURE (--engine converged).\n");
    EXPECT_NE(run.output.find(c.shown), std::string::npos) << run.output;
  }
  // The example files are never flagged: their output has no referee's words.
  for (const char* format : {"report", "json"}) {
    const BatchRun examples = runBatch(optionsFor(sampleFiles(), format));
    EXPECT_EQ(examples.status, BatchAllAnalysed) << examples.diagnostics;
    EXPECT_EQ(examples.output.find("CONVERGED ENGINE GIVES"), std::string::npos);
    EXPECT_EQ(examples.output.find("referee"), std::string::npos);
  }
}

// A modulus typed in psi in an SI file is named with the likely slip and
// analysed as it stands; --strict refuses the problem instead.
TEST_F(ProblemFilesTest, ImplausibleValuesAreWarningsOrWithStrictFaults) {
  std::string psi = testsupport::readFile(example("dualtire-si.json"));
  psi.replace(psi.find("\"modulus\": 3000"), 15, "\"modulus\": 435000");
  writeFile("psi.json", psi);
  const std::string named =
      "psi.json: problem 1 \"Dual tires, three layers (SI)\": layers[1].modulus: 435000 MPa is above steel's "
      "210000 MPa; were psi or kPa meant?";
  const BatchRun warned = runBatch(optionsFor({"psi.json"}, "csv"));
  EXPECT_EQ(warned.status, BatchAllAnalysed);
  EXPECT_EQ(warned.diagnostics, "lamso5: warning: " + named + "\n");
  EXPECT_EQ(std::count(warned.output.begin(), warned.output.end(), '\n'), 1 + 2 * 3) << "analysed as it stands";
  BatchOptions strict = optionsFor({"psi.json"}, "csv");
  strict.strict = true;
  const BatchRun refused = runBatch(strict);
  EXPECT_EQ(refused.status, BatchSomeRejected);
  EXPECT_EQ(refused.diagnostics, "lamso5: " + named + " (--strict); skipped\n");
  EXPECT_EQ(refused.output.find("\"psi.json\",1,"), std::string::npos) << "no row of it";
  // The examples draw no warning, strictly or not.
  BatchOptions examples = optionsFor(mixedFiles(), "csv");
  examples.strict = true;
  EXPECT_EQ(runBatch(examples).diagnostics, "");
}

TEST_F(ProblemFilesTest, EveryExampleDataFileRoundTripsThroughAProblemFileByteForByte) {
  for (const auto& entry : std::filesystem::directory_iterator(LAMSO5_EXAMPLES_FOLDER)) {
    if (entry.path().extension() != ".dat" || entry.path().filename() == "LAMINS.DAT") continue;
    SCOPED_TRACE(entry.path().filename().string());
    const Converted problems = convert(entry.path().string());
    ASSERT_EQ(problems.status, BatchAllAnalysed) << problems.diagnostics;
    EXPECT_EQ(problems.output.find_first_not_of(" \r\n"), problems.output.find_first_of("{["));
    writeFile("problems.json", problems.output);
    const Converted back = convert("problems.json");
    ASSERT_EQ(back.status, BatchAllAnalysed) << back.diagnostics;
    EXPECT_EQ(back.output, readFile(entry.path().string()));
  }
}

TEST_F(ProblemFilesTest, CodePage437TitlesConvertBothWays) {
  ProblemDataSet dataSet = acceptedDataSet("CAF\x82 \x9C");  // café £
  writeDataFile("titles.dat", {dataSet});
  const Converted problems = convert("titles.dat");
  ASSERT_EQ(problems.status, BatchAllAnalysed) << problems.diagnostics;
  EXPECT_NE(problems.output.find("\"CAF\xC3\xA9 \xC2\xA3\""), std::string::npos) << problems.output;
  writeFile("titles.json", problems.output);
  EXPECT_EQ(convert("titles.json").output, readFile("titles.dat"));
}

TEST_F(ProblemFilesTest, AProblemBeyondTheClassicLayoutIsNotConverted) {
  const Converted slip = convert(example("slip.json"));
  EXPECT_EQ(slip.status, BatchSomeRejected);
  EXPECT_EQ(slip.output, "");
  EXPECT_NE(slip.diagnostics.find("interface: the classic engine takes bonded layers only"), std::string::npos)
      << slip.diagnostics;
  const Converted missing = convert("missing.json");
  EXPECT_EQ(missing.status, BatchFailed);
  EXPECT_EQ(missing.diagnostics, "lamso5: cannot open missing.json: No such file or directory\n");
}

// A problem file must hold a problem, so an empty array would be a file
// that neither analyze nor convert takes back.
TEST_F(ProblemFilesTest, ADataFileWithoutDataSetsIsNotConverted) {
  for (const char* blank : {"", "\r\n  \r\n\r\n"}) {
    writeFile("blank.dat", blank);
    const Converted none = convert("blank.dat");
    EXPECT_EQ(none.status, BatchSomeRejected);
    EXPECT_EQ(none.output, "");
    EXPECT_EQ(none.diagnostics, "lamso5: blank.dat: no data set; nothing converted\n");
  }
}

TEST_F(ProblemFilesTest, AFolderGivenToConvertIsNamedAsOneThatCannotBeOpened) {
  std::filesystem::create_directory("folder.json");
  const Converted folder = convert("folder.json");
  EXPECT_EQ(folder.status, BatchFailed);
  EXPECT_EQ(folder.output, "");
  EXPECT_EQ(folder.diagnostics, "lamso5: cannot open folder.json: Is a directory\n");
}

}  // namespace
}  // namespace lamso5::batch
