// Design files: the examples read as written, and each kind of bad input
// refused with its key path and what to do.
#include "design/design_reader.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

namespace lamso5::design {
namespace {

using nlohmann::json;

// Loads example designs as text, passes them to readDesignFile and checks the design, error and
// reliability parts of the result. Accepted examples are compared field by field. Most refused
// inputs start as the parsed SI example, are changed in memory and dumped back to text, so they go
// through the same reader as a file's contents. The second argument is the name that error
// messages begin with. The tests share no state, so their order does not matter.
std::string exampleText(const std::string& name) {
  std::ifstream in(std::string(LAMSO5_EXAMPLES_FOLDER) + "/design/" + name);
  std::stringstream text;
  // If the file cannot be opened, nothing is inserted and the text comes back empty without a
  // failure here. The trouble then surfaces in the caller, for instance as an exception from
  // json::parse.
  text << in.rdbuf();
  return text.str();
}

TEST(DesignReader, TheSiExampleReadsAsWritten) {
  const DesignRead read = readDesignFile(exampleText("si.json"), "si.json");
  // Stops the test on an error, because the next line dereferences the design, and prints the
  // reader's own message as the reason.
  ASSERT_FALSE(read.error) << read.error->message();
  const Design& d = *read.design;
  EXPECT_EQ(d.units, problem::siUnits);
  ASSERT_EQ(d.structure.layers.size(), 3u);
  EXPECT_EQ(d.structure.layers[0].thickness, 150);
  ASSERT_EQ(d.loadGroups.size(), 2u);
  EXPECT_EQ(d.loadGroups[1].axle.axles, AxleCount::Tandem);
  EXPECT_EQ(d.loadGroups[1].axle.axleSpacing, 1300);
  EXPECT_EQ(d.loadGroups[1].repetitionsPerYear, 60000);
  ASSERT_TRUE(d.traffic);
  EXPECT_EQ(d.traffic->growthRate, 0.03);
  EXPECT_EQ(d.traffic->yearsInService, 4);
  ASSERT_EQ(d.seasons.size(), 4u);
  EXPECT_EQ(d.seasons[2].moduli[0], 1500);
  // A null in a season's moduli means the structure's modulus holds for that layer, so the entry
  // exists but is empty. Here the third season replaces the first layer's modulus with 1500 and
  // leaves the second alone.
  EXPECT_FALSE(d.seasons[2].moduli[1]);
  ASSERT_EQ(d.criteria.size(), 2u);
  EXPECT_EQ(d.criteria[0].model.binderVolume, 11);
  EXPECT_EQ(d.criteria[1].layer, 2);
  EXPECT_EQ(d.criteria[1].strain, StrainKind::Vertical);
  ASSERT_TRUE(d.thickness);
  EXPECT_EQ(d.thickness->targetDamage, 1);
  // A design without a reliability block is accepted, and this part simply stays empty.
  EXPECT_FALSE(read.reliability);
}

TEST(DesignReader, TheUsExampleReadsItsModels) {
  const DesignRead read = readDesignFile(exampleText("us.json"), "us.json");
  ASSERT_FALSE(read.error) << read.error->message();
  EXPECT_EQ(read.design->criteria[0].model.kind, ModelKind::MepdgFatigue);
  EXPECT_EQ(read.design->criteria[1].model.shell, ShellReliability::Percent85);
}

struct BadCase {
  const char* name;
  // Edits a copy of the valid SI example in place, so that the refusal can be put down to this
  // edit.
  std::function<void(json&)> change;
  // The whole expected text, compared exactly. Key paths in messages count from 1 while the edits
  // count from 0: changing d["seasons"][3] is reported as seasons[4].
  const char* message;
};

TEST(DesignReader, BadInputIsRefusedWithItsKeyPath) {
  // The reader returns a single error, so an edit should break one rule, or the message may be
  // about something else. The case without traffic therefore erases the thickness block too, and
  // the complaint falls on the load group's repetitions. In the first case a share of 0.2 brings
  // the sum down to 0.95.
  const BadCase cases[] = {
      {"shares", [](json& d) { d["seasons"][0]["share"] = 0.2; },
       "x.json: seasons: the shares sum to 0.95, not 1; give each season's share of the year"},
      {"no such layer", [](json& d) { d["criteria"][1]["layer"] = 4; },
       "x.json: criteria[2].layer: 4, but the structure has 3 layers"},
      {"fatigue on the subgrade", [](json& d) { d["criteria"][0]["layer"] = 3; },
       "x.json: criteria[1].layer: 3 is the semi-infinite last layer, which has no bottom; a fatigue criterion reads "
       "the tension at the bottom of a bound layer"},
      {"rutting read as EXX", [](json& d) { d["criteria"][1]["strain"] = "exx"; },
       "x.json: criteria[2].strain: \"exx\" is not one of \"ezz\""},
      {"generic without k2",
       [](json& d) {
         // Replaces the criterion whole instead of editing it: nlohmann json turns a list of pairs
         // that start with strings into an object. k3 is left out as well, and the error expected
         // is the one for k2.
         d["criteria"][0] = {{"layer", 1}, {"model", "generic"}, {"mode", "fatigue"}, {"k1", 1e-3}, {"strain_unit", "m/m"}};
       },
       "x.json: criteria[1].k2: missing; the generic form N = k1 C (1/e)^k2 (1/E)^k3 needs it"},
      {"half a mix", [](json& d) { d["criteria"][0].erase("air_voids"); },
       "x.json: criteria[1].air_voids: missing; the mix factor C needs both the effective binder volume and the air "
       "voids (percent)"},
      {"zero load", [](json& d) { d["load_groups"][0]["load"] = 0; }, "x.json: load_groups[1].load: 0 kN is not positive"},
      {"negative repetitions", [](json& d) { d["load_groups"][1]["repetitions"] = -5; },
       "x.json: load_groups[2].repetitions: -5 is not positive"},
      {"pressure and radius", [](json& d) { d["load_groups"][0]["radius"] = 100; },
       "x.json: load_groups[1]: give one of \"pressure\" and \"radius\": the other follows from the load per tyre"},
      {"overlapping duals", [](json& d) { d["load_groups"][0]["dual_spacing"] = 150; },
       "x.json: load_groups[1].dual_spacing: 150 mm is less than a tyre's diameter, 190.7309 mm: the tyres would overlap"},
      {"tandem without spacing", [](json& d) { d["load_groups"][1].erase("axle_spacing"); },
       "x.json: load_groups[2].axle_spacing: missing; a tandem or tridem needs its axle spacing"},
      {"repetitions without traffic", [](json& d) { d.erase("traffic"); d.erase("thickness"); },
       "x.json: load_groups[1].repetitions: given without \"traffic\" (its growth rate and design period)"},
      {"empty thickness range", [](json& d) { d["thickness"]["max"] = 80; },
       "x.json: thickness.max: 80 mm is not above the minimum 80 mm: the range is empty"},
      {"thickness of the subgrade", [](json& d) { d["thickness"]["layer"] = 3; },
       "x.json: thickness.layer: 3 is the semi-infinite last layer, which has no thickness"},
      {"moduli per layer", [](json& d) { d["seasons"][1]["moduli"] = {1, 2}; },
       "x.json: seasons[2].moduli: 2 moduli for 3 layers; give one per layer, null where the structure's holds"},
      {"a structure fault", [](json& d) { d["layers"][1]["modulus"] = -300; },
       "x.json: layers[2].modulus: -300 MPa is not positive"},
      {"unknown key", [](json& d) { d["criteria"][1]["binder_volume"] = 11; },
       "x.json: criteria[2].binder_volume: unknown key; a rutting criterion has the keys \"name\", \"layer\", "
       "\"model\" and \"strain\""},
      {"wrong format", [](json& d) { d["format"] = "lamso5-problem/1"; },
       "x.json: format: \"lamso5-problem/1\" is not a format this program reads as a design; it reads "
       "\"lamso5-design/1\""},
      {"a name twice", [](json& d) { d["seasons"][3]["name"] = "winter"; },
       "x.json: seasons[4].name: \"winter\" is the name of seasons[1] too; give each its own"},
      {"shell reliability", [](json& d) { d["criteria"][1] = {{"layer", 3}, {"model", "shell-subgrade"}, {"shell_reliability", 90}}; },
       "x.json: criteria[2].shell_reliability: 90 is not one of 50, 85 and 95 (percent)"},
  };
  const json example = json::parse(exampleText("si.json"));
  for (const BadCase& c : cases) {
    // A fresh copy for each case; edits made to a shared object would pile up, and later cases
    // would meet earlier faults.
    json d = example;
    c.change(d);
    const DesignRead read = readDesignFile(d.dump(), "x.json");
    // An ASSERT because the next line dereferences the error. A case that is wrongly accepted ends
    // the test, so the cases after it do not run; a wrong message only fails its own case.
    ASSERT_TRUE(read.error) << c.name;
    EXPECT_EQ(read.error->message(), c.message) << c.name;
    // A refused file must not hand back a half-read design beside its error.
    EXPECT_FALSE(read.design) << c.name;
  }
}

TEST(DesignReader, SyntaxAndRepeatedKeysAreNamed) {
  // The position is line and column, both counted from 1. On the second line two spaces, the
  // quoted key of 8 characters, the colon and a space fill columns 1 to 12, so the bracket stands
  // at 13.
  EXPECT_EQ(readDesignFile("{\n  \"format\": ]", "x.json").error->message(),
            "x.json:2:13: syntax error while parsing value - unexpected ']'; expected '[', '{', or a literal");
  // Written as raw text because a json object holds a key once: building this input and dumping it
  // would lose the repetition.
  const DesignRead twice = readDesignFile(R"({"format": "lamso5-design/1", "traffic": {"design_period": 1, "design_period": 2}})", "x.json");
  EXPECT_EQ(twice.error->message(), "x.json: traffic.design_period: given twice");
}

TEST(DesignReader, TheReliabilityBlockIsHandedOnUnread) {
  json d = json::parse(exampleText("si.json"));
  d["reliability"] = {{"samples", 100}, {"seed", 7}};
  const DesignRead read = readDesignFile(d.dump(), "x.json");
  ASSERT_TRUE(read.reliability);
  // The block comes back as JSON text. Both sides are compared as parsed values, so spacing and
  // key order in that text do not matter.
  EXPECT_EQ(json::parse(*read.reliability), d["reliability"]);
}

}  // namespace
}  // namespace lamso5::design
