// The results of one analysed problem, whichever engine computed them: the
// input as the check completed it, and per depth and point the 27
// quantities in the classic order, all in the problem's units.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "problem/problem_description.h"
#include "results/quantities.h"

namespace lamso5::results {

enum class Engine { Classic, Converged };

// "classic", "converged".
std::string_view engineName(Engine engine);
std::optional<Engine> engineNamed(std::string_view name);

enum class Precision { Single, Double };

struct ResultLayer {
  double thickness = 0;  // as given; 0 or the data set's value for a semi-infinite last layer
  double modulus = 0;
  double poisson = 0;
};

struct ResultLoad {
  double x = 0;
  double y = 0;
  problem::LoadTriple load;  // all three quantities, the missing one derived
};

// The results of one depth: where it was evaluated and, per point, the 27
// quantities SXX .. PSE3.
struct DepthResults {
  double z = 0;
  int layer = 1;  // from 1
  std::vector<QuantityValues> values;  // one per point
  bool notFinite = false;  // the classic engine's check: some value here is not a number
};

// What the classic engine's check of its own results found, in that
// engine's units (psi, inches): the surface conditions under the load and
// the depths with values that are not numbers. All clear for the converged
// engine, which refuses such results instead.
struct SelfCheck {
  bool surfaceStress = false;  // SZZ under a load centre at z = 0 is not -q
  bool surfaceShear = false;   // the shear stress at z = 0 under the load is not 0
  float verticalStress = 0;    // the SZZ found there
  float shearStress = 0;       // the shear found there
  float contactPressure = 0;   // q
  std::vector<float> notFiniteDepths;  // z of each depth with a value that is not a number

  bool anyDoubt() const { return surfaceStress || surfaceShear || !notFiniteDepths.empty(); }
};

// The classic engine's results measured against the converged engine's
// (results/referee.h): the worst departure at a depth beyond the limits.
struct RefereeFlag {
  Quantity quantity = Quantity::SXX;
  std::size_t point = 0;  // index in the points
  double classic = 0;
  double converged = 0;
  double share = 0;       // the departure as a fraction of the scale
  bool ofDepth = false;   // the scale: the largest of the kind at this depth, else in the whole analysis
};

struct Refereeing {
  // Why the converged engine could not take the structure; empty when it
  // refereed.
  std::string notRefereed;
  std::vector<std::optional<RefereeFlag>> flags;  // one per depth
  bool flagged() const;
};

struct AnalysisResults {
  std::string title;       // UTF-8, without trailing blanks
  std::string reportTitle;  // the bytes the report's echo shows (a data set's 20, code page 437)
  problem::Units units = problem::usUnits;
  Engine engine = Engine::Classic;
  // Single: the numbers are 32-bit floats (the classic data set's input,
  // the classic engine's values; converted to the problem's units where
  // those are not US units), written as the shortest text that reads back
  // to the same float. Double: the shortest that reads back to the double.
  Precision inputPrecision = Precision::Double;
  Precision valuePrecision = Precision::Double;

  std::vector<ResultLayer> layers;  // top to bottom
  std::optional<problem::RigidBase> base;
  double baseDepth = 0;  // of the rigid base below the surface
  std::vector<problem::InterfaceDescription> interfaces;  // empty: every interface bonded
  std::vector<ResultLoad> loads;
  std::vector<problem::PointDescription> points;
  std::vector<DepthResults> depths;  // in the order evaluated
  SelfCheck selfCheck;
  // The classic engine's results only: how the converged engine refereed
  // them.
  std::optional<Refereeing> referee;

  // Whether every load has the same force, pressure and radius (always so
  // for a classic data set).
  bool identicalLoads() const;
};

// The record in other units: every length, stress, force, stiffness and
// value converted, the strains as they are, the precisions kept.
void convertResultUnits(AnalysisResults& results, const problem::Units& to);

}  // namespace lamso5::results
