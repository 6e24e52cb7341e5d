// The reliability block: a full block read, and a table of faults each
// refused with its key path and what is wrong.
#include "reliability/reliability_settings.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace lamso5::reliability {
namespace {

const std::vector<double> thicknesses{100, 250, 0};  // two layers on a semi-infinite subgrade
// Must stay below thicknesses: globals of one source file are initialised in order, and swapped
// this would be built from a vector that does not exist yet.
const StructureFacts structure{thicknesses, true};

// The second argument is the prefix of each error's key path. Text that is not JSON makes parse
// throw, so the blocks in these tests are well-formed and faulty only in content.
std::variant<ReliabilitySettings, problem::FieldError> read(std::string_view text) {
  return readReliability(nlohmann::json::parse(text), "reliability", structure);
}

// The seed is 2^64 - 1, which a double cannot hold, so it must be read as an integer. The layers
// come in the order 3, 1, 2 and must be stored by layer number, not by place in the array.
TEST(ReliabilitySettings, AFullBlock) {
  const auto read_ = read(R"({"samples": 5000, "seed": 18446744073709551615, "traffic_cv": 0.2, "target": 0.9,
      "layers": [{"layer": 3, "modulus_cv": 0.35, "season_correlation": 0.5},
                 {"layer": 1, "modulus_cv": 0.25, "thickness_sd": 8}, {"layer": 2, "thickness_cv": 0.1}]})");
  // The std::get in the message runs only when the assertion fails, when the variant does hold the
  // error.
  ASSERT_TRUE(std::holds_alternative<ReliabilitySettings>(read_)) << std::get<problem::FieldError>(read_).what;
  const auto& settings = std::get<ReliabilitySettings>(read_);
  EXPECT_EQ(settings.samples, 5000u);
  EXPECT_EQ(settings.seed, UINT64_MAX);
  EXPECT_EQ(settings.target, 0.9);
  EXPECT_EQ(settings.variability.trafficCv, 0.2);
  // Members not named keep their defaults, so the comparison also proves that no key leaked into
  // another layer or field.
  const std::vector<LayerVariability> layers{
      {.modulusCv = 0.25, .thicknessSd = 8}, {.thicknessCv = 0.1}, {.modulusCv = 0.35, .seasonCorrelation = 0.5}};
  EXPECT_EQ(settings.variability.layers, layers);
}

// Without a "layers" key there is still one entry for each of the three layers, and the seed is 1.
TEST(ReliabilitySettings, LeftOutKeysVaryNothing) {
  const auto settings = std::get<ReliabilitySettings>(read(R"({"samples": 1})"));
  EXPECT_EQ(settings.seed, 1u);
  EXPECT_EQ(settings.variability, (Variability{std::vector<LayerVariability>(3), 0}));
  EXPECT_FALSE(settings.target.has_value());
}

// The path must match in full, while the message need only contain its part, so wording around
// that part may change.
struct Fault {
  const char* block;
  const char* path;
  const char* what;  // a part of the message
};

// The index in a path counts from 1 and is the place in the array, not the layer number: a single
// entry for layer 2 is reported as layers[1]. The limit of thickness_sd follows from the layer:
// 0.4 x 100 = 40 for layer 1. Each block has one fault, so the result does not depend on the order
// of the checks.
TEST(ReliabilitySettings, FaultsAreNamedWithTheirKeyPath) {
  const Fault faults[] = {
      {R"({"seed": 3})", "reliability.samples", "missing"},
      {R"({"samples": 0})", "reliability.samples", "0 is outside 1 to 10000000"},
      {R"({"samples": 10000001})", "reliability.samples", "outside 1 to 10000000"},
      {R"({"samples": -5})", "reliability.samples", "-5 is outside"},
      {R"({"samples": 100.5})", "reliability.samples", "100.5 is not a whole number"},
      {R"({"samples": "many"})", "reliability.samples", "a whole number is expected (1 to 10000000), not a string"},
      {R"({"samples": 10, "seed": 1.5})", "reliability.seed", "1.5 is not a whole number"},
      {R"({"samples": 10, "seed": -1})", "reliability.seed", "-1 is outside 0 to"},
      {R"({"samples": 10, "seed": "abc"})", "reliability.seed", "not a string"},
      {R"({"samples": 10, "runs": 3})", "reliability.runs", "unknown key"},
      {R"({"samples": 10, "layers": {}})", "reliability.layers", "an array is expected"},
      {R"({"samples": 10, "layers": [{"modulus_cv": 0.2}]})", "reliability.layers[1].layer", "missing"},
      {R"({"samples": 10, "layers": [{"layer": 4}]})", "reliability.layers[1].layer", "4 is outside 1 to 3"},
      {R"({"samples": 10, "layers": [{"layer": 1}, {"layer": 1}]})", "reliability.layers[2].layer", "given twice"},
      {R"({"samples": 10, "layers": [{"layer": 1, "modulus_cv": -0.1}]})", "reliability.layers[1].modulus_cv",
       "-0.1 is outside 0 to 1 (a fraction"},
      {R"({"samples": 10, "layers": [{"layer": 2, "modulus_cv": 30}]})", "reliability.layers[1].modulus_cv",
       "30 is outside 0 to 1"},
      {R"({"samples": 10, "layers": [{"layer": 1, "thickness_sd": 150}]})", "reliability.layers[1].thickness_sd",
       "150 is outside 0 to 40 (at most 0.4 of the layer's thickness 100"},
      {R"({"samples": 10, "layers": [{"layer": 2, "thickness_cv": 0.5}]})", "reliability.layers[1].thickness_cv",
       "0.5 is outside 0 to 0.4"},
      {R"({"samples": 10, "layers": [{"layer": 1, "thickness_cv": 0.1, "thickness_sd": 3}]})",
       "reliability.layers[1].thickness_cv", "not both"},
      {R"({"samples": 10, "layers": [{"layer": 3, "thickness_sd": 10}]})", "reliability.layers[1].thickness_sd",
       "semi-infinite"},
      {R"({"samples": 10, "layers": [{"layer": 3, "season_correlation": 1.5}]})",
       "reliability.layers[1].season_correlation", "outside 0 to 1"},
      {R"({"samples": 10, "layers": [{"layer": 3, "modulus": 3}]})", "reliability.layers[1].modulus", "unknown key"},
      {R"({"samples": 10, "traffic_cv": -0.2})", "reliability.traffic_cv", "outside 0 to 1"},
      {R"({"samples": 10, "target": 90})", "reliability.target", "90 is outside 0 to 1 (a reliability"},
      {R"({"samples": 10, "target": 1})", "reliability.target", "no target"},
      {R"([5000])", "reliability", "an object is expected, not an array"},
  };
  for (const Fault& fault : faults) {
    const auto result = read(fault.block);
    // An accepted block ends the test here, since std::get below would throw; the later checks
    // only record a failure and go on to the next block.
    ASSERT_TRUE(std::holds_alternative<problem::FieldError>(result)) << fault.block;
    const auto& error = std::get<problem::FieldError>(result);
    EXPECT_EQ(error.path, fault.path) << fault.block;
    EXPECT_NE(error.what.find(fault.what), std::string::npos) << fault.block << ": " << error.what;
  }
}

}  // namespace
}  // namespace lamso5::reliability
