// The refusals of a problem's loads and points name the one at fault, and
// a problem without faults passes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include "converged/converged_engine.h"
#include "converged_test_support.h"

namespace lamso5::converged {
namespace {

using namespace testing;

// Each case spoils one field of a fresh, valid problem, so the message can only come from that
// change. Messages count from one: loads[1] is reported as load 2.
TEST(ProblemCheck, NamesTheLoadOrPointAtFault) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* fault;
    std::function<void(Problem&)> spoil;
    const char* message;  // nullptr: accepted
  };
  const Case cases[] = {
      {"none", [](Problem&) {}, nullptr},
      {"a zero radius", [](Problem& p) { p.loads[1].radius = 0; }, "the radius of load 2 must be positive"},
      {"no pressure", [&](Problem& p) { p.loads[0].pressure = nan; }, "the pressure of load 1 must be a number"},
      {"a load at infinity", [&](Problem& p) { p.loads[1].y = inf; }, "the position of load 2 must be a number"},
      {"a point at no position", [&](Problem& p) { p.points[2].x = nan; }, "the position of point 3 must be a number"},
      {"a point above the surface", [](Problem& p) { p.points[1].z = -1; }, "the depth of point 2 must not be negative"},
      {"a point below the base", [](Problem& p) { p.points[0].z = 301; }, "the depth of point 1 lies below the rigid base"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fault);
    Problem p;
    p.structure = layers({{100, 3000, 0.35}, {200, 100, 0.4}}, Bottom::RigidFullFriction);
    p.loads = {{0, 0, 0.7, 150}, {300, 0, 0.7, 150}};
    // The first point sits exactly on the base, at 100 + 200 = 300, and must be accepted in the
    // unspoiled case; the last case moves it to 301, which is refused.
    p.points = {{0, 0, 300}, {50, 0, 0}, {100, 20, 150}};
    c.spoil(p);
    const std::optional<std::string> why = checkProblem(p);
    if (c.message == nullptr) {
      // The streamed message is evaluated only when the expectation fails, that is when why holds
      // a value, so the dereference is never reached on an empty optional.
      EXPECT_FALSE(why.has_value()) << *why;
    } else {
      // A problem wrongly let through shows up as the text "accepted" against the expected
      // message, without reading an empty optional.
      EXPECT_EQ(why.value_or("accepted"), c.message);
    }
  }
}

}  // namespace
}  // namespace lamso5::converged
