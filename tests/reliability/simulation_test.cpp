// The simulation as the command runs it: the reliability block checked
// against the design with the file and key path, progress on the calling
// thread, and a stop that ends the run with nothing reported as done.
#include "reliability/simulation.h"

#include <gtest/gtest.h>

#include "../design/design_fixture.h"

namespace lamso5::reliability {
namespace {

using design::testing::fourSeasons;

// Takes a reliability block from its JSON text to the outcome of a run. readSimulation combines
// the text with a design and gives either an error or a simulation; only the latter can be passed
// to simulate. The run reports its progress through the callback in RunControl and returns a
// variant, which holds Interrupted after a stop and a SimulationResult after a complete run. Every
// case starts from a fresh fourSeasons design, so changes to one do not reach the next.
TEST(Simulation, TheBlockIsCheckedAgainstTheDesign) {
  struct Case {
    const char* block;
    bool traffic;
    const char* message;
  };
  const Case cases[] = {
      {R"({"samples": 10})", false, "road.json: reliability: a reliability needs the traffic's design period"},
      {R"({"samples": 10, "target": 0.9})", true,
       "road.json: reliability.target: a target reliability needs the design's \"thickness\" search"},
      {R"({"samples": 10, "layers": [{"layer": 1, "thickness_sd": 70}]})", true,
       "road.json: reliability.layers[1].thickness_sd: 70 is outside 0 to 60"},
  };
  for (const Case& c : cases) {
    design::Design design = fourSeasons();
    if (!c.traffic) design.traffic.reset();
    const SimulationRead read = readSimulation(design, c.block, "road.json");
    ASSERT_TRUE(read.error.has_value()) << c.block;
    // Only the start of the message is compared, so text after the expected words does not matter.
    EXPECT_EQ(read.error->message().substr(0, std::string(c.message).size()), c.message);
  }
  // The search's lower end bounds the thickness deviation.
  design::Design searched = fourSeasons();
  searched.thickness = design::ThicknessSearch{0, 100, 200, 1};
  // The limit is 0.4 of the thickness, taken at the search's lower end: 0.4 x 100 = 40, so 50 is
  // refused although 200 would allow it.
  EXPECT_NE(readSimulation(searched, R"({"samples": 10, "layers": [{"layer": 1, "thickness_sd": 50}]})", "road.json")
                .error->message()
                .find("outside 0 to 40"),
            std::string::npos);
  // A target is accepted once the design has a thickness search; without one the same key was an
  // error above.
  EXPECT_TRUE(readSimulation(searched, R"({"samples": 10, "target": 0.8})", "road.json").simulation.has_value());
}

TEST(Simulation, ProgressComesInOrderAndAStopReportsNothing) {
  const SimulationRead read =
      readSimulation(fourSeasons(), R"({"samples": 400, "layers": [{"layer": 1, "modulus_cv": 0.3}]})", "road.json");
  ASSERT_TRUE(read.simulation.has_value());
  std::stop_source stop;
  std::vector<std::uint64_t> seen;
  RunControl control{4, stop.get_token(), [&](std::uint64_t done) {
                       // The vector has no lock, so this relies on the callback running on the
                       // thread that called simulate.
                       seen.push_back(done);
                       if (done >= 10) stop.request_stop();
                     }};
  const auto outcome = simulate(*read.simulation, control);
  EXPECT_TRUE(std::holds_alternative<Interrupted>(outcome));
  ASSERT_FALSE(seen.empty());
  EXPECT_TRUE(std::is_sorted(seen.begin(), seen.end()));
  // The stop is requested from inside the callback once 10 samples are done, so a last count below
  // 400 shows that the run really ended early.
  EXPECT_LT(seen.back(), 400u);

  std::uint64_t last = 0;
  // The empty stop token can never signal a stop, so this run must complete.
  const auto complete = simulate(*readSimulation(fourSeasons(), R"({"samples": 12})", "road.json").simulation,
                                 RunControl{3, {}, [&](std::uint64_t done) { last = done; }});
  ASSERT_TRUE(std::holds_alternative<SimulationResult>(complete));
  EXPECT_EQ(std::get<SimulationResult>(complete).summary.samples, 12);
  EXPECT_GT(last, 0u);
}

}  // namespace
}  // namespace lamso5::reliability
