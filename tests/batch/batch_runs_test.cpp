// Runs of the batch command: data sets that cannot be read or that the
// input check rejects, files that will not open, the exit statuses, the
// same output for any number of workers, a failing output.
#include <algorithm>
#include <set>

#include "batch/batch_fixture.h"

namespace lamso5::batch {
namespace {

// The file and data set number of every CSV row.
std::vector<std::pair<std::string, int>> rowOrigins(const std::string& csv) {
  std::vector<std::pair<std::string, int>> origins;
  std::size_t at = csv.find('\n') + 1;  // after the header
  for (std::size_t end; (end = csv.find('\n', at)) != std::string::npos; at = end + 1) {
    const std::string row = csv.substr(at, end - at);
    const std::size_t fileEnd = row.find("\",");
    const std::size_t numberEnd = row.find(',', fileEnd + 2);
    origins.emplace_back(row.substr(1, fileEnd - 1), std::stoi(row.substr(fileEnd + 2, numberEnd - fileEnd - 2)));
  }
  origins.erase(std::unique(origins.begin(), origins.end()), origins.end());
  return origins;
}

class BatchRunTest : public BatchTest {
 protected:
  BatchRunTest() {
    ProblemDataSet allThree = acceptedDataSet("ALL THREE");
    allThree.loadRadius = 6.0f;
    ProblemDataSet noInterface = acceptedDataSet("NO INTERFACE");
    noInterface.thickness[1] = 30.0f;
    writeDataFile("mixed.dat", {acceptedDataSet("GOOD 1"), allThree, acceptedDataSet("GOOD 3"), noInterface,
                                acceptedDataSet("GOOD 5")});

    // The modulus of layer 2 of the second data set will not convert; the
    // third data set cannot be found after it.
    std::vector<std::string> second = datafile::dataSetLines(acceptedDataSet("BAD MODULUS"));
    second[3].replace(24, 12, "   12x34.000");
    std::string broken = fileLines({acceptedDataSet("BEFORE")});
    badLine_ = static_cast<int>(datafile::dataSetLines(acceptedDataSet("BEFORE")).size()) + 4;
    for (const std::string& line : second) broken += line + "\r\n";
    writeFile("broken.dat", broken + fileLines({acceptedDataSet("NEVER READ")}));

    writeFile("blanks.dat", fileLines({acceptedDataSet("THEN BLANK LINES")}) + "\r\n   \r\n");
    writeFile("tail.dat", fileLines({acceptedDataSet("MORE BLANK LINES")}) + "\r\n\r\n \t\r\n\r\n\n");
    writeFile("empty.dat", "");
    writeFile("onlyblank.dat", "\r\n  \r\n");
    const std::string good = fileLines({acceptedDataSet("BEFORE A LONG LINE")});
    longLine_ = static_cast<int>(std::count(good.begin(), good.end(), '\n')) + 1;
    writeFile("long.dat", good + std::string(70000, '1') + "\r\n" + good);
    const std::string cut = fileLines({acceptedDataSet("CUT SHORT")});
    writeFile("short.dat", fileLines({acceptedDataSet("WHOLE")}) + cut.substr(0, cut.rfind("\r\n", cut.size() - 3) + 2));
  }
  int badLine_ = 0;
  int longLine_ = 0;
};

TEST_F(BatchRunTest, RejectedAndUnreadableDataSetsAreNamedAndSkipped) {
  const BatchRun run =
      runBatch(optionsFor({"mixed.dat", "broken.dat", "missing.dat", "blanks.dat", "short.dat", "long.dat"},
                          "csv"));
  EXPECT_EQ(run.diagnostics,
            "lamso5: mixed.dat: data set 2 \"ALL THREE\": LOAD IMPROPERLY DESCRIBED; skipped\n"
            "lamso5: mixed.dat: data set 4 \"NO INTERFACE\": RIGID BASE INTERFACE IMPROPERLY DEFINED; skipped\n"
            "lamso5: broken.dat: data set 2 \"BAD MODULUS\": DATA UNSUCCESSFULLY READ (line " +
                std::to_string(badLine_) +
                "); the rest of the file is skipped\n"
                "lamso5: cannot open missing.dat: No such file or directory\n"
                "lamso5: short.dat: data set 2 \"CUT SHORT\": the file ends inside the data set\n"
                "lamso5: long.dat: data set 2 \"\": line " +
                std::to_string(longLine_) + " is longer than 65536 characters; the rest of the file is skipped\n");
  const std::vector<std::pair<std::string, int>> expected = {{"mixed.dat", 1},  {"mixed.dat", 3}, {"mixed.dat", 5},
                                                             {"broken.dat", 1}, {"blanks.dat", 1}, {"short.dat", 1},
                                                             {"long.dat", 1}};
  EXPECT_EQ(rowOrigins(run.output), expected);
  EXPECT_EQ(run.status, BatchFailed) << "a file that would not open outweighs rejected data sets";
}

TEST_F(BatchRunTest, ExitStatusSaysWhetherEverythingWasAnalysed) {
  const struct {
    std::vector<std::string> files;
    int status;
  } cases[] = {
      {{"blanks.dat"}, BatchAllAnalysed},
      {{"tail.dat"}, BatchAllAnalysed},  // blank lines at the end are no data set
      {{"empty.dat"}, BatchSomeRejected},  // a file holding none is named, as an empty problem array is
      {{"blanks.dat", "onlyblank.dat"}, BatchSomeRejected},
      {{"blanks.dat", "mixed.dat"}, BatchSomeRejected},
      {{"broken.dat"}, BatchSomeRejected},
      {{"short.dat"}, BatchSomeRejected},
      {{"blanks.dat", "missing.dat"}, BatchFailed},
      {{"."}, BatchFailed},  // a directory is no data file
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.files));
    for (const char* format : {"report", "json"}) {
      const BatchRun run = runBatch(optionsFor(c.files, format));
      EXPECT_EQ(run.status, c.status) << run.diagnostics;
      EXPECT_EQ(run.diagnostics.empty(), c.status == BatchAllAnalysed) << run.diagnostics;
    }
  }
}

// Results the engine's self-check doubts are written, and the data set is
// named on the diagnostics with the reason: the run did not simply succeed.
TEST_F(BatchRunTest, DoubtfulResultsAreWrittenNamedAndEndTheRunWithStatusOne) {
  ProblemDataSet thickTop = acceptedDataSet("TOP LAYER 200 IN");
  thickTop.layerCount = 3;
  thickTop.thickness = {200.0f, 12.0f, 0.0f};
  thickTop.poissonRatio = {0.35f, 0.40f, 0.45f};
  thickTop.modulus = {400000.0f, 30000.0f, 7500.0f};
  thickTop.totalLoad = 4500.0f;
  // The same three layers, 6 in on top, on a subgrade modulus the file
  // layout can only hold in exponent form.
  ProblemDataSet softSubgrade = thickTop;
  softSubgrade.runTitle.assign("SUBGRADE 1E-30 PSI");
  softSubgrade.thickness[0] = 6.0f;
  std::vector<std::string> noNumbers = datafile::dataSetLines(softSubgrade);
  noNumbers[4].replace(24, 12, "      1.E-30");
  writeFile("doubtful.dat", fileLines({acceptedDataSet("SOUND"), thickTop}) + testsupport::crlfLines(noNumbers));
  for (const char* format : {"report", "csv", "json"}) {
    const BatchRun run = runBatch(optionsFor({"doubtful.dat"}, format));
    EXPECT_EQ(run.status, BatchSomeRejected);
    const std::string named[] = {"lamso5: doubtful.dat: data set 2 \"TOP LAYER 200 IN\": RESULTS MAY BE INACCURATE: ",
                                 "lamso5: doubtful.dat: data set 3 \"SUBGRADE 1E-30 PSI\": RESULTS MAY BE INACCURATE: "};
    const std::size_t second = run.diagnostics.find('\n') + 1;
    EXPECT_EQ(run.diagnostics.rfind(named[0], 0), 0u) << run.diagnostics;
    EXPECT_EQ(run.diagnostics.find(named[1], second), second) << run.diagnostics;
    EXPECT_NE(run.diagnostics.find("SZZ UNDER A LOAD AT Z=0 IS -"), std::string::npos);
    EXPECT_NE(run.diagnostics.find("VALUES THAT ARE NOT NUMBERS AT Z = 0, 8 IN"), std::string::npos);
    EXPECT_EQ(std::count(run.diagnostics.begin(), run.diagnostics.end(), '\n'), 2);
    for (const char* title : {"SOUND", "TOP LAYER 200 IN", "SUBGRADE 1E-30 PSI"})
      EXPECT_NE(run.output.find(title), std::string::npos) << title << " is written";
    EXPECT_EQ(run.output.find("-nan"), std::string::npos);
  }
  const BatchRun report = runBatch(optionsFor({"doubtful.dat"}, "report"));
  const std::size_t warning = report.output.find("\r\n RESULTS MAY BE INACCURATE: ");
  EXPECT_GT(warning, report.output.find("TOP LAYER 200 IN")) << "the sound data set has none";
  const BatchRun csv = runBatch(optionsFor({"doubtful.dat"}, "csv"));
  EXPECT_NE(csv.output.find(",nan,"), std::string::npos);
}

TEST_F(BatchRunTest, FileNamesArePlainPathsWithoutDosDevicesOrDrives) {
  // Each is an ordinary file here, whatever DOS would have made of it.
  const std::vector<std::string> files = {"nul.dat", "con.dat", "prn.txt", "a:b.dat", "LPT1"};
  for (const std::string& file : files) writeDataFile(file, {acceptedDataSet(file)});
  const BatchRun run = runBatch(optionsFor(files, "csv"));
  EXPECT_EQ(run.status, BatchAllAnalysed) << run.diagnostics;
  EXPECT_EQ(run.diagnostics, "");
  const std::vector<std::pair<std::string, int>> expected = {
      {"nul.dat", 1}, {"con.dat", 1}, {"prn.txt", 1}, {"a:b.dat", 1}, {"LPT1", 1}};
  EXPECT_EQ(rowOrigins(run.output), expected);
  // Nor is a name matched in another letter case.
  EXPECT_EQ(runBatch(optionsFor({"NUL.DAT"}, "csv")).diagnostics,
            "lamso5: cannot open NUL.DAT: No such file or directory\n");
}

// Data sets that differ in moduli, thicknesses and layer counts, with a
// rejected one among them.
std::vector<ProblemDataSet> variedDataSets(int count) {
  std::vector<ProblemDataSet> sets;
  for (int i = 0; i < count; ++i) {
    ProblemDataSet d = acceptedDataSet("VARIED " + std::to_string(i));
    d.layerCount = 2 + i % 3;
    d.thickness = {4.0f + i % 5, 6.0f + i % 7, 10.0f, 12.0f, 0.0f};
    // Every fourth rests on a rigid base without friction, the others on a
    // semi-infinite bottom layer.
    d.thickness[d.layerCount - 1] = i % 4 == 1 ? 40.0f : 0.0f;
    d.baseInterface.assign("NF");
    d.poissonRatio = {0.35f, 0.4f, 0.45f, 0.45f, 0.45f};
    d.modulus = {200000.0f + 1000.0f * i, 20000.0f + 500.0f * i, 8000.0f, 8000.0f, 8000.0f};
    d.pointCount = 3;
    d.pointX = {0.0f, 6.0f + i % 4, 20.0f};
    if (i == count / 2) d.depthZ[1] = d.depthZ[0];  // Z VALUE IMPROPER
    sets.push_back(d);
  }
  return sets;
}

TEST_F(BatchRunTest, OutputIsTheSameForAnyNumberOfWorkers) {
  writeDataFile("varied.dat", variedDataSets(40));
  for (const char* format : {"report", "csv", "json"}) {
    const BatchRun one = runBatch(optionsFor({"varied.dat", "mixed.dat"}, format, 1));
    EXPECT_EQ(one.status, BatchSomeRejected);
    EXPECT_NE(one.diagnostics.find("data set 21 \"VARIED 20\": Z VALUE IMPROPER"), std::string::npos) << one.diagnostics;
    EXPECT_GT(one.output.size(), 40u * 1000u);
    for (int jobs : {3, 8}) {
      const BatchRun many = runBatch(optionsFor({"varied.dat", "mixed.dat"}, format, jobs));
      EXPECT_EQ(many.status, one.status);
      EXPECT_TRUE(many.output == one.output) << "output differs with " << jobs << " workers";
      EXPECT_EQ(many.diagnostics, one.diagnostics);
    }
  }
}

// Takes a number of bytes, then refuses every write.
class FillingSink : public text::ByteSink {
 public:
  explicit FillingSink(std::size_t room) : room_(room) {}
  bool writeBytes(std::string_view bytes) override {
    if (bytes.size() > room_) return false;
    room_ -= bytes.size();
    return true;
  }

 private:
  std::size_t room_;
};

TEST_F(BatchRunTest, AFailedWriteEndsTheRunWithFailure) {
  writeDataFile("many.dat", variedDataSets(300));
  FillingSink full(20000);
  text::RecordWriter records(full, text::Carriage::DiskFile);
  StringSink diagnostics;
  EXPECT_EQ(analyzeFiles(optionsFor({"many.dat"}, "report", 4), records, diagnostics, false), BatchFailed);
  // The run stopped at the failure: it did not go on to report the rejected
  // data set in the middle of the file.
  EXPECT_EQ(diagnostics.bytes(), "");
}

}  // namespace
}  // namespace lamso5::batch
