// The three output forms of the batch command on the sample files: the
// report against the interactive analysis's results file, the CSV values
// and the JSON document against the engine's results, and the quoting of
// titles and file names.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <random>

#include <nlohmann/json.hpp>

#include "batch/batch_fixture.h"
#include "classic/engine.h"
#include "interactive/run_analysis.h"
#include "reports/results_formats.h"
#include "results/analyze_problem.h"
#include "results/conventions.h"
#include "support/data_set_files.h"
#include "support/input_error_print.h"
#include "support/scripted_console.h"
#include "terminal/terminal.h"

namespace lamso5::reports {
namespace {

// The formats are reached through the batch command, as a user reaches them.
using namespace batch;
using testsupport::dataSetsOf;

// The lines of CSV or JSON output; every line must end with LF alone.
std::vector<std::string> outputLines(const std::string& bytes) {
  return testsupport::wholeLfLines(bytes, "CSV and JSON lines end with LF");
}

// The fields of one CSV line; quoted fields lose their quotes, doubled
// quotes inside them become one.
std::vector<std::string> csvFields(const std::string& line) {
  // Starts with one empty field, so an empty line gives one field and a trailing comma adds an
  // empty last one; a,,b gives "a", "" and "b".
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    // The doubled quote has to be tried before the lone one, or the first quote of a pair would
    // close the field. The bound on i + 1 lets a quote at the very end of the line count as a
    // closing one.
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      // Steps over the second quote of the pair, which would otherwise end the quoted part on the
      // next turn.
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      // A comma inside quotes misses this branch and is kept as text, so "a, b",1 gives two fields
      // rather than three.
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  // A quote left open fails the test, but the fields read so far are still returned. A line break
  // inside a quoted field would end up here, because callers split the output into lines first.
  EXPECT_FALSE(quoted) << line;
  return fields;
}

// Equal as 32-bit floats, bit for bit (so -0 and 0 differ).
::testing::AssertionResult sameFloat(const std::string& text, float expected) {
  char* end = nullptr;
  const float read = std::strtof(text.c_str(), &end);
  // The empty text needs its own test: strtof leaves end at its start, where the terminating zero
  // would look like a number read to its end.
  if (text.empty() || *end != '\0') return ::testing::AssertionFailure() << "\"" << text << "\" is not a number";
  // Comparing the bytes also lets a NaN match one with the same bits, which == would never do.
  if (std::memcmp(&read, &expected, sizeof read) != 0)
    return ::testing::AssertionFailure() << text << " reads as " << read << ", the engine gave " << expected;
  return ::testing::AssertionSuccess();
}

using Json = nlohmann::json;

// The document, parsed strictly: anything that is not JSON fails the test.
Json parseJson(const std::string& text) {
  try {
    return Json::parse(text);
  } catch (const Json::exception& error) {
    // An ASSERT cannot be used in a function that returns a value, so the failure is recorded and
    // a null document returned. A null has size 0, so the callers' size checks stop them before
    // they index it.
    ADD_FAILURE() << error.what();
    return Json();
  }
}

// A JSON number equal to a 32-bit float, bit for bit.
::testing::AssertionResult sameFloat(const Json& value, float expected) {
  // Checked first because get<double> throws on a null, and this way the failure message shows the
  // value found.
  if (!value.is_number()) return ::testing::AssertionFailure() << value.dump() << " is not a number";
  // The parser reads numbers as doubles, so the value is narrowed before the comparison: 0.35 in
  // the text becomes 0.35f again, whereas the double 0.35 differs from that float.
  const float read = static_cast<float>(value.get<double>());
  if (std::memcmp(&read, &expected, sizeof read) != 0)
    return ::testing::AssertionFailure() << value.dump() << " reads as " << read << ", the engine gave " << expected;
  return ::testing::AssertionSuccess();
}

// A sample data set with the engine's results for it.
struct Analysed {
  std::string file;
  // Counted from 1 within its file, as the output numbers data sets; subtract 1 to index
  // dataSetsOf(file).
  int number = 0;
  ProblemDataSet dataSet;  // as the input check left it (derived total load)
  // Owned through a pointer, so an Analysed can be moved but not copied, and the work area stays
  // at its address when the vector grows.
  std::unique_ptr<classic::AnalysisWorkArea> work = std::make_unique<classic::AnalysisWorkArea>();
};

// Runs the classic engine afresh on every sample at each call. The order, file by file and set by
// set within a file, is what the tests rely on to pair these results with the batch output.
std::vector<Analysed> analysedSamples() {
  std::vector<Analysed> all;
  for (const std::string& file : sampleFiles()) {
    int number = 0;
    for (const ProblemDataSet& d : dataSetsOf(file)) {
      // The reference holds only until the next emplace_back, which may move the elements, so it
      // is not kept beyond this turn of the loop.
      Analysed& a = all.emplace_back();
      a.file = file;
      a.number = ++number;
      a.dataSet = d;
      // The engine is given the stored copy and not d, so that what the input check fills in stays
      // in a.dataSet for the tests to compare with.
      EXPECT_EQ(classic::runEngine(a.dataSet, *a.work), classic::InputError::None) << file << " " << number;
    }
  }
  // Keeps the tests that loop over the samples from passing on an empty or shortened list.
  EXPECT_GE(all.size(), 8u) << "the sample files hold at least eight data sets";
  return all;
}

std::string trimmedTitle(const ProblemDataSet& d) {
  std::string title(d.runTitle.view());
  // For a title of blanks alone find_last_not_of gives npos, and npos + 1 wraps to 0, which leaves
  // an empty title. "AB  " has its last other character at 1 and keeps 2 characters; leading
  // blanks stay.
  return title.substr(0, title.find_last_not_of(' ') + 1);
}

// RFC 4180 quoting: in quotes, quotes doubled.
std::string quoted(const std::string& text) {
  std::string q = "\"";
  // Both arms must be strings for the conditional to have one type, hence the one-character
  // std::string.
  for (char c : text) q += c == '"' ? "\"\"" : std::string(1, c);
  return q + "\"";
}

using BatchFormatTest = BatchTest;

// Walks the CSV lines in step with results the test computes itself, so a row that is missing,
// repeated or out of order shows up as wrong values or a wrong count.
TEST_F(BatchFormatTest, CsvRowsAreTheEngineResultsOfEverySampleDataSet) {
  const BatchRun run = runBatch(optionsFor(sampleFiles(), "csv", 3));
  EXPECT_EQ(run.status, BatchAllAnalysed);
  EXPECT_EQ(run.diagnostics, "");
  const std::vector<std::string> lines = outputLines(run.output);
  ASSERT_FALSE(lines.empty());
  // The header is compared whole, which fixes the names, units and order of the columns: seven
  // that identify the row, then 27 quantities, 34 in all.
  EXPECT_EQ(lines[0],
            "file,dataset,title,z [in],layer,x [in],y [in],SXX [psi],SYY [psi],SZZ [psi],SXY [psi],SXZ [psi],"
            "SYZ [psi],PS1 [psi],PS2 [psi],PS3 [psi],PSS1 [psi],PSS2 [psi],PSS3 [psi],UX [in],UY [in],UZ [in],"
            "EXX,EYY,EZZ,EXY,EXZ,EYZ,PE1,PE2,PE3,PSE1,PSE2,PSE3");
  // Starts at 1 to pass over the header, and moves on with each point across depths, data sets and
  // files, so it is never reset.
  std::size_t row = 1;
  for (const Analysed& a : analysedSamples()) {
    const classic::AnalysisWorkArea& work = *a.work;
    for (int d = 0; d < work.depthCount; ++d) {
      for (int p = 0; p < work.pointCount; ++p, ++row) {
        // Has to stop the test, not just fail it, because the next line indexes lines with row.
        ASSERT_LT(row, lines.size()) << "rows missing from " << a.file;
        const std::vector<std::string> f = csvFields(lines[row]);
        ASSERT_EQ(f.size(), 34u) << lines[row];
        EXPECT_EQ(f[0], a.file);
        EXPECT_EQ(f[1], std::to_string(a.number));
        EXPECT_EQ(f[2], trimmedTitle(a.dataSet));
        EXPECT_TRUE(sameFloat(f[3], work.depthZ[d]));
        // The work area counts layers from 0 and the output from 1, so the top layer is 0 here and
        // 1 in the file.
        EXPECT_EQ(f[4], std::to_string(work.depthLayer[d] + 1));
        EXPECT_TRUE(sameFloat(f[5], work.pointX[p]));
        EXPECT_TRUE(sameFloat(f[6], work.pointY[p]));
        // Evaluated from the test's own engine run, at depth d for its point p, and not taken from
        // the batch run under test.
        const results::QuantityValues computed = results::classicDepthResults(work, d).values[p];
        // A quantity's index is its place after the seven leading columns: index 0 is read from
        // f[7] and index 26 from f[33], the last. The values are narrowed because the comparison
        // is between floats.
        for (const results::QuantityInfo& quantity : results::quantities)
          EXPECT_TRUE(sameFloat(f[7 + quantity.index], static_cast<float>(computed.at(quantity.quantity))))
              << a.file << " set " << a.number << " depth " << d << " point " << p << " column " << quantity.name;
      }
    }
  }
  // After the last point row is one past the last line used, so it equals the line count only when
  // nothing follows.
  EXPECT_EQ(row, lines.size()) << "more rows than depths times positions";
}

// What the interactive analysis writes into a results file for one data
// set: Y to save, the file name, then 4 at every depth's results menu.
std::string interactiveResultsFile(const ProblemDataSet& dataSet, int depths) {
  // All the keys are queued before the analysis starts; runAnalysis then takes them from the
  // console as it asks for them.
  testsupport::ScriptedConsole console;
  console.text("Y").text("results.txt").enter();
  for (int d = 0; d < depths; ++d) console.text("4");
  terminal::Terminal terminal(console);
  auto work = std::make_unique<classic::AnalysisWorkArea>();
  interactive::runAnalysis(terminal, dataSet, *work, files::DeviceContext{&console});
  // Keys left over mean that the analysis asked fewer questions than expected, for instance that
  // it showed fewer results menus than there are depths.
  EXPECT_EQ(console.remainingInput(), 0u);
  return readFile("results.txt");
}

TEST_F(BatchFormatTest, ReportIsTheInteractiveResultsFileOfEachDataSetInTurn) {
  // Needed here just for each set's number and depth count, the latter deciding how many times the
  // menu is answered.
  std::vector<Analysed> samples = analysedSamples();
  for (const std::string& file : sampleFiles()) {
    // The expected text is the plain joining of the results files in file order, so anything the
    // report put between or around data sets would fail. The data set is read from the file again,
    // so the interactive run completes it by itself.
    std::string expected;
    for (const Analysed& a : samples)
      if (a.file == file) expected += interactiveResultsFile(dataSetsOf(file)[a.number - 1], a.work->depthCount);
    // Without this, an empty report would equal an empty expectation and pass.
    ASSERT_FALSE(expected.empty());
    const BatchRun run = runBatch(optionsFor({file}, "report"));
    EXPECT_EQ(run.status, BatchAllAnalysed);
    EXPECT_EQ(run.output, expected) << file;
  }
}

TEST_F(BatchFormatTest, JsonHoldsTheCompletedInputAndTheEngineResults) {
  const BatchRun run = runBatch(optionsFor(sampleFiles(), "json", 4));
  EXPECT_EQ(run.status, BatchAllAnalysed);
  // Called for its check of the line ends; the lines themselves are not needed, as the document is
  // parsed as a whole.
  outputLines(run.output);
  const Json document = parseJson(run.output);
  const std::vector<Analysed> samples = analysedSamples();
  ASSERT_TRUE(document.is_array());
  // The sizes must agree before samples and records are paired by index.
  ASSERT_EQ(document.size(), samples.size());
  bool derivedOne = false;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const Analysed& a = samples[i];
    const classic::AnalysisWorkArea& work = *a.work;
    const Json& set = document.at(i);
    EXPECT_EQ(set.at("file"), a.file);
    EXPECT_EQ(set.at("number"), a.number);
    EXPECT_EQ(set.at("title"), trimmedTitle(a.dataSet));
    EXPECT_EQ(set.at("engine"), "classic");
    // Compared as JSON values, so the order of the keys in the output does not matter, but a
    // missing or additional key fails.
    EXPECT_EQ(set.at("units"), Json::parse(R"({"length": "in", "stress": "psi", "force": "lbf"})"));
    // The signs and directions, the same words as the Python result's.
    ASSERT_EQ(set.at("conventions").size(), results::conventions().size());
    // With the counts equal, finding each convention's key with its text leaves no room for
    // others; at() throws on a missing key, which fails the test.
    for (const results::Convention& convention : results::conventions())
      EXPECT_EQ(set.at("conventions").at(std::string(convention.key)), std::string(convention.text));
    // The input under a problem file's keys.
    const Json& input = set.at("input");
    EXPECT_EQ(input.at("format"), "lamso5-problem/1");
    EXPECT_EQ(input.at("title"), trimmedTitle(a.dataSet));
    EXPECT_EQ(input.at("engine"), "classic");
    EXPECT_EQ(input.at("units"), set.at("units"));
    const bool rigid = solver::hasRigidBase(work.bottom);
    ASSERT_EQ(input.at("layers").size(), static_cast<std::size_t>(work.layerCount));
    for (int l = 0; l < work.layerCount; ++l) {
      // With three layers and no rigid base, layers 0 and 1 must have a thickness and layer 2 must
      // not; on a rigid base all three must have one.
      const Json& layer = input.at("layers").at(l);
      // The semi-infinite last layer has no thickness, as in a problem file.
      ASSERT_EQ(layer.contains("thickness"), rigid || l + 1 < work.layerCount) << layer;
      if (layer.contains("thickness")) {
        EXPECT_TRUE(sameFloat(layer.at("thickness"), a.dataSet.thickness[l]));
      }
      EXPECT_TRUE(sameFloat(layer.at("poisson"), a.dataSet.poissonRatio[l]));
      EXPECT_TRUE(sameFloat(layer.at("modulus"), a.dataSet.modulus[l]));
    }
    EXPECT_EQ(input.contains("base"), rigid);
    if (rigid) {
      // The data set's code FF means full friction at the base; any other code is expected as
      // "none".
      const std::string friction = std::string(a.dataSet.baseInterface.view()) == "FF" ? "full" : "none";
      // The whole object is compared, so a further key under "base" would fail too.
      EXPECT_EQ(input.at("base"), Json({{"rigid", true}, {"friction", friction}}));
    }
    EXPECT_FALSE(input.contains("interfaces")) << "a data set's layers are bonded";
    ASSERT_EQ(input.at("loads").size(), static_cast<std::size_t>(work.loadCount));
    for (int l = 0; l < work.loadCount; ++l) {
      const Json& load = input.at("loads").at(l);
      EXPECT_TRUE(sameFloat(load.at("x"), work.loadX[l]));
      EXPECT_TRUE(sameFloat(load.at("y"), work.loadY[l]));
      // The work area holds one force, pressure and radius for all loads, so these three repeat in
      // every load and just x and y differ.
      EXPECT_TRUE(sameFloat(load.at("force"), work.totalLoad));
      EXPECT_TRUE(sameFloat(load.at("pressure"), work.contactPressure));
      EXPECT_TRUE(sameFloat(load.at("radius"), work.loadRadius));
    }
    // A radius of 0 in the data set as read marks one that is to be derived. The file is read
    // again for this because a.dataSet has been through the input check; one such sample among all
    // is enough.
    derivedOne |= dataSetsOf(a.file)[a.number - 1].loadRadius == 0.0f;
    ASSERT_EQ(input.at("points").size(), static_cast<std::size_t>(work.pointCount));
    ASSERT_EQ(input.at("depths").size(), static_cast<std::size_t>(work.depthCount));
    ASSERT_EQ(set.at("results").size(), static_cast<std::size_t>(work.depthCount));
    for (int d = 0; d < work.depthCount; ++d) {
      const Json& depth = set.at("results").at(d);
      // The input's depths are expected in the work area's order, the same as the results', so
      // that the two lists pair up by index.
      EXPECT_TRUE(sameFloat(input.at("depths").at(d), work.depthZ[d]));
      EXPECT_TRUE(sameFloat(depth.at("z"), work.depthZ[d]));
      EXPECT_EQ(depth.at("layer"), work.depthLayer[d] + 1);
      ASSERT_EQ(depth.at("positions").size(), static_cast<std::size_t>(work.pointCount));
      for (int p = 0; p < work.pointCount; ++p) {
        const Json& position = depth.at("positions").at(p);
        EXPECT_TRUE(sameFloat(position.at("x"), work.pointX[p]));
        EXPECT_TRUE(sameFloat(position.at("y"), work.pointY[p]));
        const results::QuantityValues computed = results::classicDepthResults(work, d).values[p];
        for (const results::QuantityInfo& quantity : results::quantities)
          EXPECT_TRUE(sameFloat(position.at(std::string(quantity.name)), static_cast<float>(computed.at(quantity.quantity))))
              << quantity.name;
      }
    }
  }
  // Without such a sample the comparisons above would pass and say nothing about derived values.
  EXPECT_TRUE(derivedOne) << "a sample with a derived load radius shows the derived value";
}

// The JSON output is a problem file too: each record's input is read as the
// problem it came from (the engine it was analysed by, interfaces that slip,
// a depth at the top of a layer), and analysing it again gives the very
// same results.
TEST_F(BatchFormatTest, JsonOutputReadsBackAsTheProblemsItCameFrom) {
  std::vector<std::string> files = sampleFiles();
  // These are added to the samples for what a data set does not hold, such as interfaces that
  // slip; the flags checked after the loop make sure that the cases are really there.
  for (const char* name : {"dualtire-si.json", "slip.json", "rigidff.json"})
    files.push_back(std::string(LAMSO5_EXAMPLES_FOLDER) + "/" + name);
  const BatchRun first = runBatch(optionsFor(files, "json"));
  ASSERT_EQ(first.status, BatchAllAnalysed) << first.diagnostics;
  // The whole output of the first run is written out unchanged and becomes the single input file
  // of the second.
  const BatchRun again = runBatch(optionsFor({writeFile("out.json", first.output)}, "json"));
  ASSERT_EQ(again.status, BatchAllAnalysed) << again.diagnostics;
  const Json before = parseJson(first.output), after = parseJson(again.output);
  ASSERT_EQ(after.size(), before.size());
  bool layerTop = false, slip = false;
  for (std::size_t i = 0; i < before.size(); ++i) {
    SCOPED_TRACE(before[i].at("file").get<std::string>() + " " + before[i].at("title").get<std::string>());
    // "file" is left out, since the second run reads every record from out.json. The results are
    // compared exactly, without a tolerance.
    for (const char* key : {"title", "engine", "units", "results"}) EXPECT_EQ(after[i].at(key), before[i].at(key)) << key;
    // Copied rather than referred to, because the force in read is overwritten below.
    Json input = before[i].at("input"), read = after[i].at("input");
    // A load's third quantity is derived again from the other two.
    for (std::size_t l = 0; l < input.at("loads").size(); ++l) {
      const double given = input["loads"][l]["force"], derived = read["loads"][l]["force"];
      // The tolerance is relative: a force of 4500 may come back up to 0.0045 off.
      EXPECT_NEAR(derived, given, 1e-6 * given);
      // With the force checked, the given one is put in its place so that the exact comparison
      // below covers all the rest of the input.
      read["loads"][l]["force"] = given;
    }
    EXPECT_EQ(read, input);
    // A depth given as a layer's top is an object in the document, where a plain depth is a
    // number.
    for (const Json& depth : input.at("depths")) layerTop |= depth.is_object();
    slip |= input.contains("interfaces");
  }
  EXPECT_TRUE(layerTop && slip) << "the examples hold a depth at a layer's top and a slipping interface";
  // A fault in a record's input is named by its path there.
  Json broken = before;
  // Index 0 in the document is the first layer, which the message counts from 1 as layers[1]. The
  // other records stay valid, so the run ends as partly rejected.
  broken[0]["input"]["layers"][0]["modulus"] = -1;
  const BatchRun faulty = runBatch(optionsFor({writeFile("broken.json", broken.dump())}, "json"));
  EXPECT_EQ(faulty.status, BatchSomeRejected);
  EXPECT_NE(faulty.diagnostics.find("input.layers[1].modulus"), std::string::npos) << faulty.diagnostics;
}

TEST_F(BatchFormatTest, TitlesAndFileNamesAreQuotedAndEscaped) {
  struct Case {
    std::string title;     // as stored, 20 columns
    std::string expected;  // as text: trailing blanks gone, code page 437 as UTF-8
  };
  // Between them these cover a quote with a comma, a backslash, blanks at either end, characters
  // beyond ASCII and an empty title, which must still be written as a pair of quotes in CSV.
  const std::vector<Case> cases = {
      {"SAY \"HI\", OK", "SAY \"HI\", OK"},
      {"BACK\\SLASH  ", "BACK\\SLASH"},
      {"  LEADING BLANKS", "  LEADING BLANKS"},
      {"CAF\x82 \x1b", "CAF\xC3\xA9 \xE2\x86\x90"},  // e acute; ESC shows as its PC arrow
      {"", ""},
  };
  std::vector<ProblemDataSet> sets;
  for (const Case& c : cases) sets.push_back(acceptedDataSet(c.title));
  // The file name holds a comma and quotes itself, so the first column needs quoting as much as
  // the title does.
  const std::string file = writeDataFile("odd, \"names\".dat", sets);

  const BatchRun csv = runBatch(optionsFor({file}, "csv"));
  const std::vector<std::string> lines = outputLines(csv.output);
  // One header, then four rows for each of these data sets.
  ASSERT_EQ(lines.size(), 1 + 4 * cases.size());
  const BatchRun json = runBatch(optionsFor({file}, "json"));
  const Json document = parseJson(json.output);
  ASSERT_EQ(document.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string& row = lines[1 + 4 * i];
    // The raw text is compared, as reading it through csvFields alone would not show whether the
    // quotes were written. For the first case the row must begin "odd, ""names"".dat",1,"SAY
    // ""HI"", OK", with the comma included.
    const std::string prefix = "\"odd, \"\"names\"\".dat\"," + std::to_string(i + 1) + "," + quoted(cases[i].expected) + ",";
    EXPECT_EQ(row.substr(0, prefix.size()), prefix);
    EXPECT_EQ(csvFields(row)[2], cases[i].expected);
    EXPECT_EQ(document.at(i).at("title"), cases[i].expected);
    EXPECT_EQ(document.at(i).at("file"), file);
  }
}

TEST_F(BatchFormatTest, ValuesThatAreNotNumbersAreNullInJsonAndUnsignedInCsv) {
  ProblemDataSet dataSet = acceptedDataSet("NOT A NUMBER");
  auto work = std::make_unique<classic::AnalysisWorkArea>();
  ASSERT_EQ(classic::runEngine(dataSet, *work), classic::InputError::None);
  // Point 0's first row at the first depth: SXX, SYY and SZZ. The values are put in after the
  // engine has run, which would overwrite them, and before the record is made from the work area.
  auto& values = work->depthResults[0].values[0][0];
  values[0] = std::numeric_limits<float>::quiet_NaN();
  values[1] = std::numeric_limits<float>::infinity();
  values[2] = -std::numeric_limits<float>::infinity();
  // The next row's first value is SXY. Its sign bit is set so that a formatter that printed it
  // would give -nan.
  work->depthResults[0].values[0][1][0] = -std::numeric_limits<float>::quiet_NaN();  // a NaN's sign means nothing
  const reports::DataSetOrigin origin{"x.dat", 1};

  std::string json;
  reports::appendJsonDataSet(json, origin, results::classicResults(dataSet, *work));
  // A data set appended by itself is a JSON object, without the array around it that the batch
  // command's output has.
  const Json set = parseJson(json);
  const Json& first = set.at("results").at(0).at("positions").at(0);
  for (const char* name : {"SXX", "SYY", "SZZ", "SXY"}) EXPECT_TRUE(first.at(name).is_null()) << name;
  // The neighbouring value is still a number, so null replaces single values and not the whole
  // position.
  EXPECT_TRUE(first.at("SXZ").is_number());

  std::string csv;
  reports::appendCsvRows(csv, origin, results::classicResults(dataSet, *work));
  // appendCsvRows writes no header, so the text up to the first line end is already the row of
  // point 0.
  const std::vector<std::string> f = csvFields(csv.substr(0, csv.find('\n')));
  EXPECT_EQ((std::vector<std::string>{f[7], f[8], f[9], f[10]}),
            (std::vector<std::string>{"nan", "inf", "-inf", "nan"}));
}

// Every number of a CSV row is the shortest text that reads back to the
// very value, in its precision: random bit patterns across the whole range
// (subnormals, negative zero and the extremes among them), as doubles and
// as floats.
TEST_F(BatchFormatTest, CsvNumbersAreTheShortestTextsThatReadBackToTheValue) {
  // No text reads back in fewer characters: the value in as few mantissa
  // digits as read back (rounded correctly), in exponent form, is no
  // shorter, and a text in exponent form has just those digits.
  const auto shortest = [](const std::string& text, double value, bool single) {
    char fewest[64];
    int digits = 1;
    // Ends by itself for finite values, since 9 digits always restore a float and 17 a double. For
    // 2.5 one digit gives 2e+00, which reads back as 2; two digits give 2.5e+00 and the loop
    // stops.
    for (;; ++digits) {
      std::snprintf(fewest, sizeof fewest, "%.*e", digits - 1, value);
      if (single ? std::strtof(fewest, nullptr) == static_cast<float>(value) : std::strtod(fewest, nullptr) == value)
        break;
    }
    // Fixed notation may well be shorter than the exponent form: 2.5 takes 3 characters against
    // the 7 of 2.5e+00.
    if (text.size() > std::strlen(fewest)) return false;
    const std::size_t exponent = text.find('e');
    if (exponent == std::string::npos) return true;
    std::string mantissa = text.substr(0, exponent);
    // Leaves just the digits, without sign and point. The count catches what the length misses:
    // 10e-7 is as long as 1e-07 but has two digits where one is enough.
    std::erase_if(mantissa, [](char c) { return c < '0' || c > '9'; });
    return static_cast<int>(mantissa.size()) == digits;
  };
  // The seed is fixed and the generator's sequence is laid down by the standard, so a failing
  // value turns up again on the next run.
  std::mt19937_64 random(23);
  struct Case {
    results::Precision precision;
    const char* name;
  };
  for (const Case c : {Case{results::Precision::Double, "double"}, Case{results::Precision::Single, "float"}}) {
    results::AnalysisResults record;
    record.title = "RANDOM";
    record.inputPrecision = record.valuePrecision = c.precision;
    const bool single = c.precision == results::Precision::Single;
    // Draws bit patterns instead of numbers from a range, so that all exponents come up equally
    // often; patterns that are infinite or NaN are drawn again.
    const auto randomValue = [&] {
      for (;;) {
        const std::uint64_t bits = random();
        double value;
        if (single) {
          // A float takes the low 32 bits of the draw, and widening it to double afterwards is
          // exact.
          const auto narrow = static_cast<std::uint32_t>(bits);
          float f;
          std::memcpy(&f, &narrow, sizeof f);
          value = f;
        } else {
          std::memcpy(&value, &bits, sizeof value);
        }
        if (std::isfinite(value)) return value;
      }
    };
    const std::vector<double> extremes = {0.0, -0.0, std::numeric_limits<double>::denorm_min(),
                                          std::numeric_limits<double>::max(), -std::numeric_limits<double>::min(),
                                          std::numeric_limits<float>::denorm_min(), std::numeric_limits<float>::max(),
                                          1e21, 1e-7, 123456789012345680.0, 0.1, 2.5};
    std::size_t next = 0;
    // Hands out the twelve extremes first and random values after that. They therefore fill x and
    // y of the first six points and recur in the rows of every depth; next starts anew for each
    // precision.
    const auto value = [&] { return next < extremes.size() ? extremes[next++] : randomValue(); };
    for (int p = 0; p < 40; ++p) record.points.push_back({value(), value()});
    for (int d = 0; d < 25; ++d) {
      results::DepthResults& depth = record.depths.emplace_back();
      depth.z = value();
      depth.layer = d + 1;
      for (std::size_t p = 0; p < record.points.size(); ++p) {
        results::QuantityValues::Array values;
        for (double& v : values) v = value();
        depth.values.emplace_back(values);
      }
    }
    std::string csv;
    appendCsvRows(csv, {"random.dat", 7}, record);
    const std::vector<std::string> lines = outputLines(csv);
    // One row for each of 25 depths and 40 points and no header, 1000 in all.
    ASSERT_EQ(lines.size(), 25u * 40u) << c.name;
    for (std::size_t row = 0; row < lines.size(); ++row) {
      // Points vary fastest: row 83 is depth 2, point 3.
      const results::DepthResults& depth = record.depths[row / 40];
      const std::size_t p = row % 40;
      // Must list the values in the order in which numbers collects the columns below: z, x, y,
      // then the quantities. The layer is an integer and is checked apart.
      std::vector<double> expected = {depth.z, record.points[p].x, record.points[p].y};
      for (double v : depth.values[p].inOrder()) expected.push_back(v);
      const std::vector<std::string> f = csvFields(lines[row]);
      ASSERT_EQ(f.size(), 7 + results::quantities.size()) << lines[row];
      EXPECT_EQ(f[4], std::to_string(depth.layer));
      std::vector<std::string> numbers = {f[3], f[5], f[6]};
      numbers.insert(numbers.end(), f.begin() + 7, f.end());
      for (std::size_t i = 0; i < numbers.size(); ++i) {
        const double v = expected[i];
        const std::string& text = numbers[i];
        if (single) {
          EXPECT_TRUE(sameFloat(text, static_cast<float>(v))) << c.name << " row " << row;
        } else {
          char* end = nullptr;
          const double read = std::strtod(text.c_str(), &end);
          // The bytes are compared so that a lost minus sign on zero is noticed, which == would
          // let pass.
          EXPECT_TRUE(*end == '\0' && std::memcmp(&read, &v, sizeof v) == 0) << text << " for " << v;
        }
        EXPECT_TRUE(shortest(text, v, single)) << text << " is not the shortest for " << c.name << " " << v;
      }
    }
  }
}

}  // namespace
}  // namespace lamso5::reports
