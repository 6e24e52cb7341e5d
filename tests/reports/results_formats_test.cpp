// The three output forms of the batch command on the sample files: the
// report against the interactive analysis's results file, the CSV values
// and the JSON document against the engine's results, and the quoting of
// titles and file names.
#include <cstring>
#include <limits>
#include <memory>

#include "analysis/engine.h"
#include "reports/results_formats.h"
#include "interactive/run_analysis.h"
#include "batch/batch_fixture.h"
#include "support/scripted_console.h"
#include "terminal/terminal.h"

namespace lamso5::reports {
namespace {

// The formats are reached through the batch command, as a user reaches them.
using namespace batch;

// The lines of the output; every line must end with CR LF.
std::vector<std::string> outputLines(const std::string& bytes) {
  return testsupport::wholeCrlfLines(bytes, "the output does not end with CR LF");
}

// The fields of one CSV line; quoted fields lose their quotes, doubled
// quotes inside them become one.
std::vector<std::string> csvFields(const std::string& line) {
  std::vector<std::string> fields(1);
  bool quoted = false;
  for (std::size_t i = 0; i < line.size(); ++i) {
    const char c = line[i];
    if (quoted && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
      fields.back() += '"';
      ++i;
    } else if (c == '"') {
      quoted = !quoted;
    } else if (c == ',' && !quoted) {
      fields.emplace_back();
    } else {
      fields.back() += c;
    }
  }
  EXPECT_FALSE(quoted) << line;
  return fields;
}

// Equal as 32-bit floats, bit for bit (so -0 and 0 differ).
::testing::AssertionResult sameFloat(const std::string& text, float expected) {
  char* end = nullptr;
  const float read = std::strtof(text.c_str(), &end);
  if (text.empty() || *end != '\0') return ::testing::AssertionFailure() << "\"" << text << "\" is not a number";
  if (std::memcmp(&read, &expected, sizeof read) != 0)
    return ::testing::AssertionFailure() << text << " reads as " << read << ", the engine gave " << expected;
  return ::testing::AssertionSuccess();
}

// A JSON value, parsed strictly: anything that is not JSON fails the test.
struct Json {
  enum Kind { Null, Boolean, Number, String, Array, Object } kind = Null;
  std::string text;  // a number as written, or a string's value
  std::vector<Json> items;
  std::vector<std::pair<std::string, Json>> members;

  const Json& operator[](std::string_view key) const {
    for (const auto& [name, value] : members)
      if (name == key) return value;
    ADD_FAILURE() << "no member " << key;
    static const Json missing;
    return missing;
  }
  const Json& operator[](std::size_t i) const { return items.at(i); }
};

class JsonParser {
 public:
  explicit JsonParser(std::string_view text) : s_(text) {}

  Json document() {
    Json value = parseValue();
    skipBlanks();
    if (at_ != s_.size()) fail("text after the document");
    return value;
  }
  bool ok() const { return error_.empty(); }
  const std::string& error() const { return error_; }

 private:
  void fail(const std::string& why) {
    if (error_.empty()) error_ = why + " at offset " + std::to_string(at_);
    at_ = s_.size();
  }
  void skipBlanks() {
    while (at_ < s_.size() && std::strchr(" \t\r\n", s_[at_]) != nullptr) ++at_;
  }
  bool take(char c) {
    skipBlanks();
    if (at_ < s_.size() && s_[at_] == c) return ++at_, true;
    return false;
  }
  void expect(char c) {
    if (!take(c)) fail(std::string("expected ") + c);
  }
  Json parseValue() {
    skipBlanks();
    Json value;
    if (take('{')) {
      value.kind = Json::Object;
      if (take('}')) return value;
      do {
        skipBlanks();
        std::string name = parseString();
        expect(':');
        value.members.emplace_back(std::move(name), parseValue());
      } while (take(','));
      expect('}');
    } else if (take('[')) {
      value.kind = Json::Array;
      if (take(']')) return value;
      do value.items.push_back(parseValue());
      while (take(','));
      expect(']');
    } else if (at_ < s_.size() && s_[at_] == '"') {
      value.kind = Json::String;
      value.text = parseString();
    } else if (s_.substr(at_, 4) == "null") {
      at_ += 4;
    } else if (s_.substr(at_, 4) == "true" || s_.substr(at_, 5) == "false") {
      value.kind = Json::Boolean;
      at_ += s_[at_] == 't' ? 4 : 5;
    } else {
      value.kind = Json::Number;
      value.text = parseNumber();
    }
    return value;
  }
  std::string parseString() {
    if (at_ >= s_.size() || s_[at_] != '"') return fail("expected a string"), "";
    std::string out;
    for (++at_; at_ < s_.size() && s_[at_] != '"'; ++at_) {
      const auto c = static_cast<unsigned char>(s_[at_]);
      if (c < 0x20) return fail("raw control character in a string"), "";
      if (c != '\\') {
        out += static_cast<char>(c);
        continue;
      }
      if (++at_ >= s_.size()) break;
      const char e = s_[at_];
      const char* simple = std::strchr("\"\\/bfnrt", e);
      if (e == 'u' && at_ + 4 < s_.size()) {
        const unsigned code = std::stoul(std::string(s_.substr(at_ + 1, 4)), nullptr, 16);
        if (code >= 0x80) return fail("only \\u00XX escapes are expected here"), "";
        out += static_cast<char>(code);
        at_ += 4;
      } else if (simple != nullptr && e != 'u') {
        out += "\"\\/\b\f\n\r\t"[simple - "\"\\/bfnrt"];
      } else {
        return fail("bad escape"), "";
      }
    }
    if (at_ >= s_.size()) return fail("unterminated string"), "";
    ++at_;
    return out;
  }
  // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?
  std::string parseNumber() {
    const std::size_t start = at_;
    const auto digits = [&] {
      const std::size_t from = at_;
      while (at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9') ++at_;
      return at_ - from;
    };
    if (at_ < s_.size() && s_[at_] == '-') ++at_;
    const std::size_t intStart = at_;
    const std::size_t intDigits = digits();
    if (intDigits == 0 || (intDigits > 1 && s_[intStart] == '0')) return fail("bad number"), "";
    if (at_ < s_.size() && s_[at_] == '.' && (++at_, digits() == 0)) return fail("bad fraction"), "";
    if (at_ < s_.size() && (s_[at_] == 'e' || s_[at_] == 'E')) {
      ++at_;
      if (at_ < s_.size() && (s_[at_] == '+' || s_[at_] == '-')) ++at_;
      if (digits() == 0) return fail("bad exponent"), "";
    }
    return std::string(s_.substr(start, at_ - start));
  }

  std::string_view s_;
  std::size_t at_ = 0;
  std::string error_;
};

Json parseJson(const std::string& text) {
  JsonParser parser(text);
  Json document = parser.document();
  EXPECT_TRUE(parser.ok()) << parser.error();
  return document;
}

// A sample data set with the engine's results for it.
struct Analysed {
  std::string file;
  int number = 0;
  ProblemDataSet dataSet;  // as the input check left it (derived total load)
  std::unique_ptr<analysis::AnalysisWorkArea> work = std::make_unique<analysis::AnalysisWorkArea>();
};

std::vector<Analysed> analysedSamples() {
  std::vector<Analysed> all;
  for (const std::string& file : sampleFiles()) {
    int number = 0;
    for (const ProblemDataSet& d : dataSetsOf(file)) {
      Analysed& a = all.emplace_back();
      a.file = file;
      a.number = ++number;
      a.dataSet = d;
      EXPECT_EQ(analysis::runEngine(a.dataSet, *a.work), 0) << file << " " << number;
    }
  }
  EXPECT_GE(all.size(), 8u) << "the sample files hold at least eight data sets";
  return all;
}

std::string trimmedTitle(const ProblemDataSet& d) {
  std::string title(d.runTitle.view());
  return title.substr(0, title.find_last_not_of(' ') + 1);
}

// RFC 4180 quoting: in quotes, quotes doubled.
std::string quoted(const std::string& text) {
  std::string q = "\"";
  for (char c : text) q += c == '"' ? "\"\"" : std::string(1, c);
  return q + "\"";
}

using BatchFormatTest = BatchTest;

TEST_F(BatchFormatTest, CsvRowsAreTheEngineResultsOfEverySampleDataSet) {
  const BatchRun run = runBatch(optionsFor(sampleFiles(), BatchFormat::Csv, 3));
  EXPECT_EQ(run.status, BatchAllAnalysed);
  EXPECT_EQ(run.diagnostics, "");
  const std::vector<std::string> lines = outputLines(run.output);
  ASSERT_FALSE(lines.empty());
  EXPECT_EQ(lines[0],
            "file,dataset,title,z,layer,x,y,SXX,SYY,SZZ,SXY,SXZ,SYZ,PS1,PS2,PS3,PSS1,PSS2,PSS3,"
            "UX,UY,UZ,EXX,EYY,EZZ,EXY,EXZ,EYZ,PE1,PE2,PE3,PSE1,PSE2,PSE3");
  std::size_t row = 1;
  for (const Analysed& a : analysedSamples()) {
    const analysis::AnalysisWorkArea& work = *a.work;
    for (int d = 0; d < work.depthCount; ++d) {
      for (int p = 0; p < work.pointCount; ++p, ++row) {
        ASSERT_LT(row, lines.size()) << "rows missing from " << a.file;
        const std::vector<std::string> f = csvFields(lines[row]);
        ASSERT_EQ(f.size(), 34u) << lines[row];
        EXPECT_EQ(f[0], a.file);
        EXPECT_EQ(f[1], std::to_string(a.number));
        EXPECT_EQ(f[2], trimmedTitle(a.dataSet));
        EXPECT_TRUE(sameFloat(f[3], work.depthZ[d]));
        EXPECT_EQ(f[4], std::to_string(work.depthLayer[d] + 1));
        EXPECT_TRUE(sameFloat(f[5], work.pointX[p]));
        EXPECT_TRUE(sameFloat(f[6], work.pointY[p]));
        for (int c = 0; c < 27; ++c)
          EXPECT_TRUE(sameFloat(f[7 + c], work.depthResults[d].values[p][c / 3][c % 3]))
              << a.file << " set " << a.number << " depth " << d << " point " << p << " column " << c;
      }
    }
  }
  EXPECT_EQ(row, lines.size()) << "more rows than depths times positions";
}

// What the interactive analysis writes into a results file for one data
// set: Y to save, the file name, then 4 at every depth's results menu.
std::string interactiveResultsFile(const ProblemDataSet& dataSet, int depths) {
  testsupport::ScriptedConsole console;
  console.text("Y").text("results.txt").enter();
  for (int d = 0; d < depths; ++d) console.text("4");
  terminal::Terminal terminal(console);
  ProblemDataSet copy = dataSet;
  auto work = std::make_unique<analysis::AnalysisWorkArea>();
  interactive::runAnalysis(terminal, copy, *work, textio::DeviceContext{&console});
  EXPECT_EQ(console.remainingInput(), 0u);
  return readFile("results.txt");
}

TEST_F(BatchFormatTest, ReportIsTheInteractiveResultsFileOfEachDataSetInTurn) {
  std::vector<Analysed> samples = analysedSamples();
  for (const std::string& file : sampleFiles()) {
    std::string expected;
    for (const Analysed& a : samples)
      if (a.file == file) expected += interactiveResultsFile(dataSetsOf(file)[a.number - 1], a.work->depthCount);
    ASSERT_FALSE(expected.empty());
    const BatchRun run = runBatch(optionsFor({file}, BatchFormat::Report));
    EXPECT_EQ(run.status, BatchAllAnalysed);
    EXPECT_EQ(run.output, expected) << file;
  }
}

TEST_F(BatchFormatTest, JsonHoldsTheCompletedInputAndTheEngineResults) {
  const BatchRun run = runBatch(optionsFor(sampleFiles(), BatchFormat::Json, 4));
  EXPECT_EQ(run.status, BatchAllAnalysed);
  outputLines(run.output);
  const Json document = parseJson(run.output);
  const std::vector<Analysed> samples = analysedSamples();
  ASSERT_EQ(document.kind, Json::Array);
  ASSERT_EQ(document.items.size(), samples.size());
  bool derivedOne = false;
  for (std::size_t i = 0; i < samples.size(); ++i) {
    const Analysed& a = samples[i];
    const analysis::AnalysisWorkArea& work = *a.work;
    const Json& set = document[i];
    EXPECT_EQ(set["file"].text, a.file);
    EXPECT_EQ(set["number"].text, std::to_string(a.number));
    EXPECT_EQ(set["title"].text, trimmedTitle(a.dataSet));
    const Json& input = set["input"];
    ASSERT_EQ(input["layers"].items.size(), static_cast<std::size_t>(work.layerCount));
    for (int l = 0; l < work.layerCount; ++l) {
      EXPECT_TRUE(sameFloat(input["layers"][l]["thickness"].text, a.dataSet.thickness[l]));
      EXPECT_TRUE(sameFloat(input["layers"][l]["poissonRatio"].text, a.dataSet.poissonRatio[l]));
      EXPECT_TRUE(sameFloat(input["layers"][l]["modulus"].text, a.dataSet.modulus[l]));
    }
    EXPECT_EQ(input["rigidBase"].kind, work.baseKind == 2 ? Json::Object : Json::Null);
    if (work.baseKind == 2) {
      EXPECT_EQ(input["rigidBase"]["interface"].text, std::string(a.dataSet.baseInterface.view()));
    }
    const Json& load = input["load"];
    EXPECT_TRUE(sameFloat(load["totalLoad"].text, a.dataSet.totalLoad));
    EXPECT_TRUE(sameFloat(load["contactPressure"].text, work.contactPressure));
    EXPECT_TRUE(sameFloat(load["loadRadius"].text, work.loadRadius));
    derivedOne |= dataSetsOf(a.file)[a.number - 1].loadRadius == 0.0f;
    ASSERT_EQ(input["loadPositions"].items.size(), static_cast<std::size_t>(work.loadCount));
    EXPECT_TRUE(sameFloat(input["loadPositions"][work.loadCount - 1]["x"].text, work.loadX[work.loadCount - 1]));
    ASSERT_EQ(input["points"].items.size(), static_cast<std::size_t>(work.pointCount));
    ASSERT_EQ(input["depths"].items.size(), static_cast<std::size_t>(work.depthCount));
    ASSERT_EQ(set["results"].items.size(), static_cast<std::size_t>(work.depthCount));
    for (int d = 0; d < work.depthCount; ++d) {
      const Json& depth = set["results"][d];
      EXPECT_TRUE(sameFloat(input["depths"][d].text, work.depthZ[d]));
      EXPECT_TRUE(sameFloat(depth["z"].text, work.depthZ[d]));
      EXPECT_EQ(depth["layer"].text, std::to_string(work.depthLayer[d] + 1));
      ASSERT_EQ(depth["positions"].items.size(), static_cast<std::size_t>(work.pointCount));
      for (int p = 0; p < work.pointCount; ++p) {
        const Json& position = depth["positions"][p];
        EXPECT_TRUE(sameFloat(position["x"].text, work.pointX[p]));
        EXPECT_TRUE(sameFloat(position["y"].text, work.pointY[p]));
        for (int c = 0; c < 27; ++c)
          EXPECT_TRUE(sameFloat(position[reports::resultColumnNames[c]].text,
                                work.depthResults[d].values[p][c / 3][c % 3]));
      }
    }
  }
  EXPECT_TRUE(derivedOne) << "a sample with a derived load radius shows the derived value";
}

TEST_F(BatchFormatTest, TitlesAndFileNamesAreQuotedAndEscaped) {
  struct Case {
    std::string title;     // as stored, 20 columns
    std::string expected;  // as text: trailing blanks gone, code page 437 as UTF-8
  };
  const std::vector<Case> cases = {
      {"SAY \"HI\", OK", "SAY \"HI\", OK"},
      {"BACK\\SLASH  ", "BACK\\SLASH"},
      {"  LEADING BLANKS", "  LEADING BLANKS"},
      {"CAF\x82 \x1b", "CAF\xC3\xA9 \xE2\x86\x90"},  // e acute; ESC shows as its PC arrow
      {"", ""},
  };
  std::vector<ProblemDataSet> sets;
  for (const Case& c : cases) sets.push_back(acceptedDataSet(c.title));
  const std::string file = writeDataFile("odd, \"names\".dat", sets);

  const BatchRun csv = runBatch(optionsFor({file}, BatchFormat::Csv));
  const std::vector<std::string> lines = outputLines(csv.output);
  ASSERT_EQ(lines.size(), 1 + 4 * cases.size());
  const BatchRun json = runBatch(optionsFor({file}, BatchFormat::Json));
  const Json document = parseJson(json.output);
  ASSERT_EQ(document.items.size(), cases.size());
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::string& row = lines[1 + 4 * i];
    const std::string prefix = "\"odd, \"\"names\"\".dat\"," + std::to_string(i + 1) + "," + quoted(cases[i].expected) + ",";
    EXPECT_EQ(row.substr(0, prefix.size()), prefix);
    EXPECT_EQ(csvFields(row)[2], cases[i].expected);
    EXPECT_EQ(document[i]["title"].text, cases[i].expected);
    EXPECT_EQ(document[i]["file"].text, file);
  }
}

TEST_F(BatchFormatTest, ValuesThatAreNotNumbersAreNullInJson) {
  ProblemDataSet dataSet = acceptedDataSet("NOT A NUMBER");
  auto work = std::make_unique<analysis::AnalysisWorkArea>();
  ASSERT_EQ(analysis::runEngine(dataSet, *work), 0);
  auto& values = work->depthResults[0].values[0][0];
  values[0] = std::numeric_limits<float>::quiet_NaN();
  values[1] = std::numeric_limits<float>::infinity();
  values[2] = -std::numeric_limits<float>::infinity();
  const reports::DataSetOrigin origin{"x.dat", 1};

  std::string json;
  reports::appendJsonDataSet(json, origin, dataSet, *work);
  const Json set = parseJson(json);
  const Json& first = set["results"][0]["positions"][0];
  for (const char* name : {"SXX", "SYY", "SZZ"}) EXPECT_EQ(first[name].kind, Json::Null) << name;
  EXPECT_EQ(first["SXY"].kind, Json::Number);

  std::string csv;
  reports::appendCsvRows(csv, origin, dataSet, *work);
  const std::vector<std::string> f = csvFields(csv.substr(0, csv.find("\r\n")));
  EXPECT_EQ((std::vector<std::string>{f[7], f[8], f[9]}), (std::vector<std::string>{"nan", "inf", "-inf"}));
}

}  // namespace
}  // namespace lamso5::reports
