// The damage command in process: the SI example in each format, agreeing
// with one another, and faulty design files named with their status.
#include "batch/damage_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "support/string_sink.h"
#include "support/temp_dir.h"

namespace lamso5::batch {
namespace {

// Runs the damage command inside the test process on a design file and keeps its status, output
// and diagnostics apart for checking. The example design is run in all three formats, whose
// results must agree, then again with its traffic removed, and lastly with a fault put in. Changed
// designs are written to a temporary folder, so the example itself is only read.
struct DamageRun {
  int status = -1;
  std::string output;
  std::string diagnostics;
};

DamageRun runDamage(const std::string& file, BatchFormat format) {
  DamageOptions options;
  options.designFile = file;
  options.format = format;
  options.jobs = 2;
  testsupport::StringSink output, diagnostics;
  text::RecordWriter records(output, text::Carriage::DiskFile);
  DamageRun run;
  run.status = damageFile(options, records, diagnostics, false);
  // Comes before the bytes are copied, so that anything the writer still holds reaches the sink
  // first.
  records.finish();
  run.output = output.bytes();
  run.diagnostics = diagnostics.bytes();
  return run;
}

const std::string siExample = std::string(LAMSO5_EXAMPLES_FOLDER) + "/design/si.json";

TEST(DamageCommandTest, TheFormatsCarryTheSameAnalysis) {
  const DamageRun json = runDamage(siExample, BatchFormat::Json);
  // Stops the test here on failure, with the diagnostics shown, instead of letting the parser
  // throw on incomplete output.
  ASSERT_EQ(json.status, BatchAllAnalysed) << json.diagnostics;
  const nlohmann::json parsed = nlohmann::json::parse(json.output);
  ASSERT_EQ(parsed["cells"].size(), 4u * 2u * 2u);
  // The cells' damage sums to each criterion's total.
  for (const nlohmann::json& total : parsed["totals"]) {
    double sum = 0;
    for (const nlohmann::json& cell : parsed["cells"])
      if (cell["criterion"] == total["criterion"]) sum += cell["damage"].get<double>();
    // Dividing by the total makes the tolerance relative, so it is equally strict for small and
    // large damage. A total of zero would give no number and fail.
    EXPECT_NEAR(sum / total["damage"].get<double>(), 1, 1e-12);
  }
  const DamageRun csv = runDamage(siExample, BatchFormat::Csv);
  ASSERT_EQ(csv.status, BatchAllAnalysed);
  // getline splits at LF alone, so a CR before it would stay in the header and fail the
  // comparison.
  std::istringstream lines(csv.output);
  std::string header, row;
  std::getline(lines, header);
  EXPECT_EQ(header,
            "season,share,group,criterion,model,quantity,strain [microstrain],x [mm],y [mm],z [mm],layer,modulus [MPa],N,"
            "n,damage,flag");  // LF, as every CSV
  std::getline(lines, row);
  // rfind from position 0 asks whether the row starts with this text; the computed values after it
  // are not pinned.
  EXPECT_EQ(row.rfind("\"winter\",0.25,\"single 80 kN\",\"fatigue\",asphalt-institute-fatigue,horizontal-principal,", 0), 0u)
      << row;
  // Starts at 1 because the first data row was already read above, leaving 15 for the loop to
  // reach 16, one for each JSON cell.
  int rows = 1;
  while (std::getline(lines, row)) ++rows;
  EXPECT_EQ(rows, 16);
  const DamageRun report = runDamage(siExample, BatchFormat::Report);
  ASSERT_EQ(report.status, BatchAllAnalysed);
  EXPECT_NE(report.output.find("Governing: " + parsed["governing"].get<std::string>()), std::string::npos);
  EXPECT_NE(report.output.find("tension positive"), std::string::npos);
}

std::string siText() {
  std::ifstream in(siExample);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(DamageCommandTest, WithoutTrafficTheCriticalResponsesAreGivenAlone) {
  testsupport::TempDir dir("damage");
  nlohmann::json design = nlohmann::json::parse(siText());
  design.erase("traffic");
  design.erase("thickness");
  // The group is taken by reference, so the erase changes design itself and not a copy.
  for (nlohmann::json& group : design["load_groups"]) group.erase("repetitions");
  const std::string file = (dir.path() / "responses.json").string();
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file before the command opens it.
  std::ofstream(file) << design.dump();
  const DamageRun json = runDamage(file, BatchFormat::Json);
  ASSERT_EQ(json.status, BatchAllAnalysed) << json.diagnostics;
  const nlohmann::json parsed = nlohmann::json::parse(json.output);
  EXPECT_FALSE(parsed.contains("totals"));
  ASSERT_EQ(parsed["cells"].size(), 16u);
  for (const nlohmann::json& cell : parsed["cells"]) {
    // The allowable number comes from the strain, so it is still given when no repetitions are.
    EXPECT_GT(cell["N"].get<double>(), 0);
    EXPECT_EQ(cell["damage"].get<double>(), 0);
  }
  const DamageRun report = runDamage(file, BatchFormat::Report);
  EXPECT_EQ(report.output.find("Governing"), std::string::npos);
  EXPECT_NE(report.output.find("Critical strains (microstrain"), std::string::npos);
}

TEST(DamageCommandTest, FaultsAreNamedWithTheirStatus) {
  testsupport::TempDir dir("damage");
  const std::string bad = (dir.path() / "bad.json").string();
  std::string changed = siText();
  // 13 is the length of the text replaced. Raising one share from 0.25 to 0.5 lifts the sum from 1
  // to 1.25, the figure in the message below. If the example no longer held this exact text,
  // replace would throw.
  changed.replace(changed.find("\"share\": 0.25"), 13, "\"share\": 0.5");
  std::ofstream(bad) << changed;
  const DamageRun faulty = runDamage(bad, BatchFormat::Report);
  EXPECT_EQ(faulty.status, BatchSomeRejected);
  EXPECT_EQ(faulty.diagnostics, "lamso5: " + bad + ": seasons: the shares sum to 1.25, not 1; give each season's share of the year\n");
  // A rejected design leaves no partial report behind.
  EXPECT_EQ(faulty.output, "");
  const DamageRun missing = runDamage((dir.path() / "none.json").string(), BatchFormat::Report);
  EXPECT_EQ(missing.status, BatchFailed);
  EXPECT_NE(missing.diagnostics.find("cannot read"), std::string::npos);
}

}  // namespace
}  // namespace lamso5::batch
