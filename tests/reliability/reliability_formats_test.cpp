// The reliability formats on a table of three samples worked by hand: the
// report's rows and interval, the JSON's numbers in full, the CSV's header
// with units and its rows.
#include "reliability/reliability_formats.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace lamso5::reliability {
namespace {

// Members are initialised in the order declared: the summary needs the table and the heading needs
// the settings, so keep both after them. The table starts at sample 7, and setSample takes a
// position within the table, the inputs, then a damage and life pair for each criterion.
struct Fixture {
  ReliabilitySettings settings{3, 42, {{{.modulusCv = 0.3}, {.thicknessSd = 10}}, 0}, std::nullopt};
  SampleTable table = [] {
    SampleTable t = emptyTable(7, 3, {"E1", "h2"}, {"fatigue", "rutting"});
    setSample(t, 0, {1.25, 250}, {{0.5, 0.2}, {40, 100}});
    setSample(t, 1, {0.75, 260}, {{2.0, 0.4}, {10, 50}});
    setSample(t, 2, {1.0, 240}, {{1.0, 1.5}, {20, 13.5}});
    return t;
  }();
  ReliabilitySummary summary = summarize(table);
  SimulationHeading heading{settings, 20, "mm"};
};

// The damage row holds mean, coefficient of variation (0.7638 / 1.333 = 0.5728, with n - 1), then
// the 5, 15, 50, 85 and 95 % points, interpolated linearly: the 15 % point lies 0.3 of the way
// from 0.5 to 1.5, at 0.8.
TEST(ReliabilityFormats, TheReportStatesInputsTableAndInterval) {
  const Fixture f;
  const std::string report = reliabilityReport(f.heading, f.summary);
  EXPECT_NE(report.find("RELIABILITY: 3 samples, seed 42\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("  drawn:\r\n    E1 lognormal, CV 0.3 (one draw for every season)\r\n"
                        "    h2 normal above 0, SD 10 mm\r\n"),
            std::string::npos) << report;
  // Governing damage 0.5, 2, 1.5: mean 1.333; median 1.5; one of three lasts.
  EXPECT_NE(report.find("  governing damage             1.333    0.5728       0.6       0.8       1.5      1.85      1.95\r\n"), std::string::npos) << report;
  EXPECT_NE(report.find("0.3333 (95 % interval 0.0084 to 0.9057, Clopper-Pearson; 1 of 3 samples)"), std::string::npos)
      << report;
  // Fatigue damages are 0.5, 2 and 1; a damage of exactly 1 still counts as lasting, so two of
  // three do.
  EXPECT_NE(report.find("fatigue alone: 0.6667"), std::string::npos) << report;
  // Governing lives 40, 10, 13.5 rank 3, 1, 2 against E1 3, 1, 2 and h2 2, 3, 1.
  EXPECT_NE(report.find("with the governing life): E1 +1.000 h2 -0.500"), std::string::npos) << report;
}

TEST(ReliabilityFormats, JsonCarriesTheNumbersInFull) {
  const Fixture f;
  const nlohmann::json j = reliabilityJson(f.heading, f.summary);
  EXPECT_EQ(j["samples"], 3);
  EXPECT_EQ(j["seed"], 42);
  EXPECT_EQ(j["governing"]["damage"]["mean"].get<double>(), (0.5 + 2.0 + 1.5) / 3);
  // The middle of the governing lives 10, 13.5 and 40.
  EXPECT_EQ(j["governing"]["life_years"]["percentiles"]["50"], 13.5);
  EXPECT_EQ(j["criteria"][1]["reliability"]["samples_lasting"], 2);
  EXPECT_EQ(j["governing"]["reliability"]["interval"], "Clopper-Pearson");
  EXPECT_EQ(j["sensitivities"][1]["input"], "h2");
  // The rank differences are 1, 2 and 1, so 1 - 6 x 6 / (3 x 8) = -0.5.
  EXPECT_EQ(j["sensitivities"][1]["rank_correlation"].get<double>(), -0.5);
}

TEST(ReliabilityFormats, CsvRowsCarryIndicesUnitsAndExactValues) {
  const Fixture f;
  const std::string csv = samplesCsv(f.table, "mm");
  EXPECT_EQ(csv.find('\r'), std::string::npos) << "CSV lines end with LF alone";
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "sample,E1 factor,h2 [mm],damage fatigue,life fatigue [years],damage rutting,life rutting [years],"
            "damage governing,life governing [years]");
  // Position 2 in a table that starts at 7 is sample 9. Rutting, with the larger damage and
  // shorter life, fills the governing columns.
  EXPECT_NE(csv.find("\n9,1,240,1,20,1.5,13.5,1.5,13.5\n"), std::string::npos) << csv;
}

}  // namespace
}  // namespace lamso5::reliability
