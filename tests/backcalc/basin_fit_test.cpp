// The basin fit: basins the engine computes from known moduli are fitted
// back, exactly without noise and within the spread the noise implies with
// it; bounds hold; a basin no structure of the shape makes is flagged.
#include "backcalc/basin_fit.h"

#include <gtest/gtest.h>

#include <Eigen/Dense>
#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <random>
#include <stdexcept>
#include <cstdio>
#include <unistd.h>

#include "converged/converged_engine.h"

namespace lamso5::backcalc {
namespace {

using converged::Bond;
using converged::Bottom;
using converged::Layer;

// The first sensor is at the load centre. Deflection lists follow this order, one value for each
// offset.
const std::vector<double> sensorOffsets{0, 200, 300, 450, 600, 900, 1200, 1500, 1800};  // mm
constexpr double platePressure = 0.5659;  // MPa: 40 kN on the 150 mm plate
constexpr double plateRadius = 150;

struct RoundTrip {
  const char* name;
  converged::Structure truth;  // SI: mm, MPa
  // One factor for each layer, counted from the surface. The factor of a fixed layer is not used
  // but keeps its place in the list.
  std::vector<double> seedFactors;  // seed = truth x factor, layer by layer
  // A depth in mm from the surface to the base, not a factor like the modulus seeds.
  std::optional<double> seedBaseDepth;  // set: the base depth is fitted from this seed
  // May be shorter than the list of layers; those beyond its end count as not fixed.
  std::vector<bool> fixed = {};         // layers held at their true modulus
};

// GoogleTest finds this overload by argument-dependent lookup and prints the case name in its
// messages instead of the raw bytes of the struct.
void PrintTo(const RoundTrip& trip, std::ostream* out) { *out << trip.name; }

// The bond applies under the surface layer only. A semi-infinite bottom goes with a last thickness
// of 0; a rigid one needs a real thickness, and 2050 puts the base at 150 + 300 + 2050 = 2500 mm.
converged::Structure threeLayers(Bond bond = Bond::Bonded, Bottom bottom = Bottom::SemiInfinite,
                                 double lastThickness = 0) {
  return {{{150, 4000, 0.35}, {300, 250, 0.35}, {lastThickness, 80, 0.4}}, {{bond, 0}, {Bond::Bonded, 0}}, bottom};
}

// Here the bond is that of the second interface, between the 250 mm and 300 mm layers. A last
// thickness of 2350 puts a rigid base at 3000 mm.
converged::Structure fourLayers(Bond bond = Bond::Bonded, Bottom bottom = Bottom::SemiInfinite,
                                double lastThickness = 0) {
  return {{{100, 5000, 0.35}, {250, 400, 0.35}, {300, 150, 0.35}, {lastThickness, 60, 0.4}},
          {{Bond::Bonded, 0}, {bond, 0}, {Bond::Bonded, 0}},
          bottom};
}

std::vector<RoundTrip> roundTrips() {
  return {
      {"three bonded", threeLayers(), {3, 0.4, 2}, {}},
      {"three, frictionless under the surface layer", threeLayers(Bond::Frictionless), {0.5, 2, 0.5}, {}},
      {"three, surface layer fixed", threeLayers(), {1, 4, 0.3}, {}, {true, false, false}},
      {"three on a rigid base 2.5 m down", threeLayers(Bond::Bonded, Bottom::RigidFullFriction, 2050), {2, 0.5, 1.5}, {}},
      {"three, the rigid base depth fitted", threeLayers(Bond::Bonded, Bottom::RigidNoFriction, 2050), {1.5, 0.7, 1.3},
       3000.0},
      {"four bonded", fourLayers(), {2, 0.5, 2, 0.5}, {}},
      {"four, frictionless, on a rigid base", fourLayers(Bond::Frictionless, Bottom::RigidFullFriction, 2350),
       {0.4, 3, 0.5, 2}, {}},
  };
}

std::vector<double> basinOf(const converged::Structure& s) {
  return converged::surfaceDeflections(s, {0, 0, platePressure, plateRadius}, sensorOffsets);
}

// The depth of the rigid base. For a semi-infinite structure, whose last thickness is 0, the sum
// is merely the depth of the last layer's top.
double baseDepthOf(const converged::Structure& s) {
  double depth = 0;
  for (const Layer& layer : s.layers) depth += layer.thickness;
  return depth;
}

// Turns a case into the input of the fit: the true structure with its free moduli moved off the
// truth, and bounds around the moved values.
FitStructure fitStructureFor(const RoundTrip& trip) {
  FitStructure fit;
  fit.seed = trip.truth;
  for (std::size_t i = 0; i < trip.truth.layers.size(); ++i) {
    const bool fixed = i < trip.fixed.size() && trip.fixed[i];
    double& seed = fit.seed.layers[i].modulus;
    // The seed is changed in place before the range is formed, so the bounds surround the seed and
    // not the truth. With 4000 MPa and factor 3, the seed is 12000 and the range 120 to 1200000,
    // which still holds the truth.
    if (!fixed) seed *= trip.seedFactors[i];
    fit.ranges.push_back({seed / 100, seed * 100, fixed});
  }
  if (trip.seedBaseDepth) {
    // The base moves by the thickness of the last layer alone. With the base at 2500 and a last
    // layer of 2050, its top is at 450; a seed depth of 3000 gives a thickness of 2550 and a range
    // of 550 to 10450, so the layer keeps at least 100 mm.
    const double top = baseDepthOf(trip.truth) - trip.truth.layers.back().thickness;
    fit.seed.layers.back().thickness = *trip.seedBaseDepth - top;
    fit.baseDepth = BaseDepthRange{top + 100, top + 10000};
  }
  return fit;
}

Drop dropWith(std::vector<double> deflections) {
  return {"1+000", platePressure, plateRadius, sensorOffsets, std::move(deflections)};
}

// Compares the kind only. Tests that care which layer is meant compare a whole Flag, whose index
// counts layers from 0.
bool hasFlag(const Fit& fit, FlagKind kind) {
  return std::any_of(fit.flags.begin(), fit.flags.end(), [&](const Flag& f) { return f.kind == kind; });
}

// The fitted parameters' ln at the true structure: moduli not fixed, then the base depth.
std::vector<double> trueParameters(const RoundTrip& trip) {
  // The order, free moduli from the surface down and then the base depth, must match that of
  // fittedParameters and noiseSpread, because the noise test compares the three lists by index.
  std::vector<double> x;
  for (std::size_t i = 0; i < trip.truth.layers.size(); ++i)
    if (!(i < trip.fixed.size() && trip.fixed[i])) x.push_back(std::log(trip.truth.layers[i].modulus));
  if (trip.seedBaseDepth) x.push_back(std::log(baseDepthOf(trip.truth)));
  return x;
}

std::vector<double> fittedParameters(const RoundTrip& trip, const Fit& fit) {
  std::vector<double> x;
  for (std::size_t i = 0; i < fit.moduli.size(); ++i)
    if (!(i < trip.fixed.size() && trip.fixed[i])) x.push_back(std::log(fit.moduli[i]));
  // Needs a fit that returned a base depth, as is expected whenever the case has a seed for it.
  if (trip.seedBaseDepth) x.push_back(std::log(*fit.baseDepth));
  return x;
}

// The standard deviation of each fitted ln(parameter) under 1 % independent
// relative noise on every sensor, from the linearised least-squares problem
// at the true structure (central differences of the engine).
std::vector<double> noiseSpread(const RoundTrip& trip) {
  const std::vector<double> w = basinOf(trip.truth);
  // One function for each fitted parameter, which multiplies that parameter by a factor and leaves
  // the rest of the structure alone.
  std::vector<std::function<void(converged::Structure&, double)>> scalers;
  for (std::size_t i = 0; i < trip.truth.layers.size(); ++i)
    if (!(i < trip.fixed.size() && trip.fixed[i]))
      scalers.push_back([i](converged::Structure& s, double f) { s.layers[i].modulus *= f; });
  if (trip.seedBaseDepth) {
    const double depth = baseDepthOf(trip.truth), last = trip.truth.layers.back().thickness;
    // The factor applies to the whole depth while the layers above keep their thickness. For depth
    // 2500, last layer 2050 and factor 1.001, the new thickness is 2502.5 - 450 = 2052.5.
    scalers.push_back([=](converged::Structure& s, double f) { s.layers.back().thickness = depth * f - (depth - last); });
  }
  const double h = 1e-3;
  Eigen::MatrixXd j(w.size(), scalers.size());
  for (std::size_t k = 0; k < scalers.size(); ++k) {
    converged::Structure up = trip.truth, down = trip.truth;
    // Factors of exp(h) and exp(-h) are equal steps up and down in the logarithm, so the two
    // points lie exactly 2h apart.
    scalers[k](up, std::exp(h));
    scalers[k](down, std::exp(-h));
    const std::vector<double> wu = basinOf(up), wd = basinOf(down);
    // Dividing by the deflection as well gives the relative change for a unit change of
    // ln(parameter), which suits noise stated as a fraction of each reading.
    for (std::size_t s = 0; s < w.size(); ++s) j(s, k) = (wu[s] - wd[s]) / (2 * h * w[s]);
  }
  // The factor 1e-4 is the variance of 1 % noise, 0.01 squared. The inverse exists only if the
  // parameters act on the basin in independent ways, which takes at least as many sensors as
  // parameters.
  const Eigen::MatrixXd covariance = (j.transpose() * j).inverse() * 1e-4;
  std::vector<double> spread;
  for (std::size_t k = 0; k < scalers.size(); ++k) spread.push_back(std::sqrt(covariance(k, k)));
  return spread;
}

class RoundTripTest : public ::testing::TestWithParam<RoundTrip> {};

TEST_P(RoundTripTest, ExactBasinGivesTheModuliBack) {
  const RoundTrip& trip = GetParam();
  const Fit fit = fitBasin(fitStructureFor(trip), dropWith(basinOf(trip.truth)));
  for (std::size_t i = 0; i < trip.truth.layers.size(); ++i)
    EXPECT_NEAR(fit.moduli[i] / trip.truth.layers[i].modulus, 1, 0.005) << "E" << i + 1;
  if (trip.seedBaseDepth) {
    ASSERT_TRUE(fit.baseDepth);
    EXPECT_NEAR(*fit.baseDepth / baseDepthOf(trip.truth), 1, 0.005);
  }
  // The RMS is in percent, so this asks for a mean misfit below one part in ten thousand.
  EXPECT_LT(fit.rms, 0.01);
  EXPECT_FALSE(hasFlag(fit, FlagKind::NoConvergence));
  EXPECT_FALSE(hasFlag(fit, FlagKind::AtMinimum) || hasFlag(fit, FlagKind::AtMaximum));
  ASSERT_EQ(fit.computed.size(), sensorOffsets.size());
  const std::vector<double> measured = basinOf(trip.truth);
  for (std::size_t s = 0; s < measured.size(); ++s) EXPECT_NEAR(fit.computed[s] / measured[s], 1, 1e-4);
}

TEST_P(RoundTripTest, OnePercentNoiseMovesTheModuliWithinTheirSpread) {
  const RoundTrip& trip = GetParam();
  // The fixed seed repeats the same noise on each run. The standard leaves the method of
  // normal_distribution open, so another standard library may draw other values, and the limits
  // below must leave room for that.
  std::mt19937 random(20261223);
  std::normal_distribution<double> noise(0, 0.01);
  std::vector<double> noisy = basinOf(trip.truth);
  for (double& w : noisy) w *= 1 + noise(random);
  const Fit fit = fitBasin(fitStructureFor(trip), dropWith(noisy));
  const std::vector<double> truth = trueParameters(trip), fitted = fittedParameters(trip, fit);
  const std::vector<double> spread = noiseSpread(trip);
  // The differences are in logarithms: with a spread of 0.05, four spreads are 0.2, which allows a
  // modulus about 22 % above the truth or 18 % below it.
  for (std::size_t k = 0; k < truth.size(); ++k)
    EXPECT_LE(std::fabs(fitted[k] - truth[k]), 4 * spread[k]) << "parameter " << k + 1;
  // 9 sensors less the fitted parameters: the RMS follows chi-square, far from 0 and from 2 %.
  EXPECT_GT(fit.rms, 0.2);
  EXPECT_LT(fit.rms, 1.6);
  EXPECT_FALSE(hasFlag(fit, FlagKind::NoConvergence));
}

INSTANTIATE_TEST_SUITE_P(Structures, RoundTripTest, ::testing::ValuesIn(roundTrips()),
                         [](const auto& info) {
                           std::string name = info.param.name;
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "three bonded" becomes "three_bonded". Names must still
                           // differ after the replacement.
                           std::replace_if(name.begin(), name.end(), [](char c) { return !std::isalnum(c); }, '_');
                           return name;
                         });

TEST(BasinFitTest, BoundsHoldWhenTheTruthLiesBeyondThem) {
  RoundTrip trip{"", threeLayers(), {1, 1, 1}, {}};
  FitStructure fit = fitStructureFor(trip);
  fit.ranges[1] = {50, 150, false};  // the true 250 MPa lies above
  // The seed has to move along with the range: the old one, 250, would lie outside 50 to 150 and
  // the input would be refused.
  fit.seed.layers[1].modulus = 100;
  const Fit result = fitBasin(fit, dropWith(basinOf(trip.truth)));
  // The small relative margin here and below allows for rounding at a bound.
  EXPECT_LE(result.moduli[1], 150 * (1 + 1e-9));
  EXPECT_NEAR(result.moduli[1], 150, 1);
  // Index 1 is the second layer, the one whose range excludes the truth.
  EXPECT_TRUE(std::find(result.flags.begin(), result.flags.end(), Flag{FlagKind::AtMaximum, 1}) != result.flags.end());
  for (std::size_t i = 0; i < result.moduli.size(); ++i) {
    EXPECT_GE(result.moduli[i], fit.ranges[i].min * (1 - 1e-9));
    EXPECT_LE(result.moduli[i], fit.ranges[i].max * (1 + 1e-9));
  }
  EXPECT_GT(result.rms, 0.05);  // held off the truth, it cannot match
}

TEST(BasinFitTest, ABasinRisingAwayFromTheLoadIsFlaggedNotFitted) {
  RoundTrip trip{"", threeLayers(), {1, 1, 1}, {}};
  std::vector<double> rising;
  // The deflection grows from 0.1 mm at the load to 0.46 mm at 1800 mm, whereas that of a layered
  // structure under a plate is largest near the load.
  for (double r : sensorOffsets) rising.push_back(0.1 + r * 2e-4);  // mm, growing with offset
  const Fit fit = fitBasin(fitStructureFor(trip), dropWith(rising));
  EXPECT_GT(fit.rms, 10);
  // Which flag appears depends on where the search ends, so one of the three is enough.
  EXPECT_TRUE(hasFlag(fit, FlagKind::AtMinimum) || hasFlag(fit, FlagKind::AtMaximum) ||
              hasFlag(fit, FlagKind::NoConvergence));
}

TEST(BasinFitTest, AThinLayerIsPoorlyDeterminedAndTheSubgradeIsNot) {
  // The surface layer is only 10 mm thick and hardly affects the basin, although the basin is
  // exact and the seeds are just 1.5 times the truth.
  converged::Structure s{{{10, 3000, 0.35}, {300, 300, 0.35}, {0, 80, 0.4}}, {}, Bottom::SemiInfinite};
  RoundTrip trip{"", s, {1.5, 1.5, 1.5}, {}};
  const Fit thin = fitBasin(fitStructureFor(trip), dropWith(basinOf(s)));
  EXPECT_TRUE(std::find(thin.flags.begin(), thin.flags.end(), Flag{FlagKind::PoorlyDetermined, 0}) != thin.flags.end());
  EXPECT_TRUE(std::find(thin.flags.begin(), thin.flags.end(), Flag{FlagKind::PoorlyDetermined, 2}) == thin.flags.end());
  // The ordinary structure with a 150 mm surface layer serves as the counterpart: the flag must
  // not appear there at all.
  const Fit usual = fitBasin(fitStructureFor(roundTrips()[0]), dropWith(basinOf(threeLayers())));
  EXPECT_FALSE(hasFlag(usual, FlagKind::PoorlyDetermined));
}

// Two sensors cannot settle three moduli, however well the basin is
// matched: every such fit reproduces it, so none is made.
TEST(BasinFitTest, FewerSensorsThanFittedParametersAreRefusedNamingBothCounts) {
  const RoundTrip trip{"", threeLayers(), {1.5, 1.5, 1.5}, {}};
  const std::vector<double> basin = basinOf(trip.truth);
  const Drop twoSensors{"1+000", platePressure, plateRadius, {0, 200}, {basin[0], basin[1]}};
  const std::optional<std::string> why = fitProblem(fitStructureFor(trip), twoSensors);
  ASSERT_TRUE(why);
  EXPECT_EQ(*why, "2 sensors for 3 fitted parameters; a basin needs at least one sensor per fitted parameter");
  // What fitProblem reports as a reason, fitBasin raises as an exception.
  EXPECT_THROW(fitBasin(fitStructureFor(trip), twoSensors), std::invalid_argument);
  // One sensor for three moduli and the base depth.
  const RoundTrip onBase{"", threeLayers(Bond::Bonded, Bottom::RigidNoFriction, 2050), {1, 1, 1}, 3000.0};
  // The reading comes from the structure without a base, which does no harm: the refusal rests on
  // the number of sensors.
  const Drop oneSensor{"1+000", platePressure, plateRadius, {0}, {basin[0]}};
  EXPECT_EQ(fitProblem(fitStructureFor(onBase), oneSensor).value_or(""),
            "1 sensor for 4 fitted parameters; a basin needs at least one sensor per fitted parameter");
  // As many as there are parameters is enough.
  const Drop threeSensors{"1+000", platePressure, plateRadius, {0, 200, 300}, {basin[0], basin[1], basin[2]}};
  EXPECT_EQ(fitProblem(fitStructureFor(trip), threeSensors), std::nullopt);
}

// A basin that is not a number (deflections so small that the relative
// errors overflow) is no fit: flagged unconverged, and the fitting
// library's own log stays off standard error.
TEST(BasinFitTest, ABasinThatIsNotANumberIsAFailedFitAndTheLibraryStaysSilent) {
  const RoundTrip trip{"", threeLayers(), {1, 1, 1}, {}};
  Drop drop = dropWith(basinOf(trip.truth));
  // Positive, so the check for positive deflections lets it pass, but far below the smallest
  // normal double: an ordinary deflection divided by it exceeds the largest double and becomes
  // infinite.
  for (double& d : drop.deflections) d = 1e-320;
  // Text already buffered must go out before the switch, or it would land in the captured file and
  // be blamed on the library.
  std::fflush(stderr);
  // Redirecting descriptor 2 itself catches output from C and C++ streams alike. The duplicate is
  // what standard error is restored from afterwards.
  const int saved = ::dup(2);
  FILE* captured = std::tmpfile();
  ASSERT_NE(captured, nullptr);
  ::dup2(::fileno(captured), 2);
  std::optional<Fit> fit;
  // Without the catch, an exception would leave the test before standard error is restored.
  try {
    fit = fitBasin(fitStructureFor(trip), drop);
  } catch (const std::exception&) {
    // The engine may refuse a modulus the search drove out of range; then
    // there is no fit at all, which is as good.
  }
  // Flushed again before the descriptor is put back, so that pending text still goes to the
  // captured file and is counted.
  std::fflush(stderr);
  ::dup2(saved, 2);
  ::close(saved);
  std::fseek(captured, 0, SEEK_END);
  EXPECT_EQ(std::ftell(captured), 0L) << "the library wrote to standard error";
  std::fclose(captured);
  if (fit) {
    EXPECT_FALSE(std::isfinite(fit->rms));
    // The index -1 marks a flag that belongs to the fit as a whole and not to one layer.
    EXPECT_TRUE(std::find(fit->flags.begin(), fit->flags.end(), Flag{FlagKind::NoConvergence, -1}) != fit->flags.end());
    EXPECT_GE(fit->iterations, 0);
  }
}

TEST(BasinFitTest, UnfittableInputsAreRefusedWithTheirReason) {
  const RoundTrip trip{"", threeLayers(), {1, 1, 1}, {}};
  const FitStructure good = fitStructureFor(trip);
  struct Case {
    // Only a part of the expected message; the test looks for it anywhere in the reason given.
    const char* reason;
    std::function<void(FitStructure&, Drop&)> spoil;
  };
  // Each entry spoils one thing in an input that is otherwise good. Messages number layers from 1,
  // so E2 is ranges[1]: its minimum of 1e6 lies above the seed of 250.
  const std::vector<Case> cases{
      {"every measured deflection must be positive", [](FitStructure&, Drop& d) { d.deflections[3] = 0; }},
      {"a deflection for every sensor", [](FitStructure&, Drop& d) { d.deflections.pop_back(); }},
      {"E2: the seed must lie within positive bounds", [](FitStructure& f, Drop&) { f.ranges[1].min = 1e6; }},
      {"nothing is left to the fit",
       [](FitStructure& f, Drop&) {
         for (ModulusRange& r : f.ranges) r.fixed = true;
       }},
      {"there is no rigid base", [](FitStructure& f, Drop&) { f.baseDepth = BaseDepthRange{500, 5000}; }},
      {"pressure and plate radius must be positive", [](FitStructure&, Drop& d) { d.pressure = -1; }},
  };
  for (const Case& c : cases) {
    // Fresh copies for each case, so that one fault does not carry over and hide the next.
    FitStructure structure = good;
    Drop drop = dropWith(basinOf(trip.truth));
    c.spoil(structure, drop);
    const std::optional<std::string> why = fitProblem(structure, drop);
    ASSERT_TRUE(why) << c.reason;
    EXPECT_NE(why->find(c.reason), std::string::npos) << *why;
    EXPECT_THROW(fitBasin(structure, drop), std::invalid_argument) << c.reason;
  }
}

}  // namespace
}  // namespace lamso5::backcalc
