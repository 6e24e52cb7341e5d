// Checks of the structure, loads, points and options of a converged problem.
#include "converged/problem_check.h"

#include <cmath>
#include <cstdio>

#include "converged/converged_engine.h"

namespace lamso5::converged {
namespace {

std::string layerName(int i) { return "layer " + std::to_string(i + 1); }

bool positiveFinite(double x) { return std::isfinite(x) && x > 0; }

// A layer far stiffer than one below it leaves the double-precision solve
// with too few digits: measured, results converge to the tolerance up to a
// ratio of 1e10 and lose it from 1e12 on (the reverse, soft over stiff,
// holds to 1e17). A "rigid" layer is a rigid base.
constexpr double stiffestAboveSofter = 1e10;

std::optional<std::string> contrastProblem(const Structure& s) {
  const int n = static_cast<int>(s.layers.size());
  double softest = s.layers[n - 1].modulus;
  int softestLayer = n - 1;
  for (int i = n - 2; i >= 0; --i) {
    if (s.layers[i].modulus > stiffestAboveSofter * softest) {
      char ratio[32];
      std::snprintf(ratio, sizeof ratio, "%.3g", s.layers[i].modulus / softest);
      return layerName(i) + " is " + ratio + " times as stiff as " + layerName(softestLayer) +
             " below it; the converged engine takes at most 1e10 (model a rigid layer as a rigid base)";
    }
    if (s.layers[i].modulus < softest) {
      softest = s.layers[i].modulus;
      softestLayer = i;
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<std::string> structureProblem(const Structure& s) {
  const int n = static_cast<int>(s.layers.size());
  if (n == 0) return "the structure has no layer";
  if (!s.interfaces.empty() && static_cast<int>(s.interfaces.size()) != n - 1)
    return "the structure has " + std::to_string(n) + " layers but " + std::to_string(s.interfaces.size()) +
           " interfaces (expected " + std::to_string(n - 1) + " or none)";
  for (int i = 0; i < n; ++i) {
    const Layer& l = s.layers[i];
    if (!positiveFinite(l.modulus)) return "the modulus of " + layerName(i) + " must be positive";
    if (!(std::isfinite(l.poisson) && l.poisson > 0 && l.poisson <= 0.5))
      return "the Poisson's ratio of " + layerName(i) + " must be greater than 0 and at most 0.5";
    const bool finite = i + 1 < n || s.bottom != Bottom::SemiInfinite;
    if (finite && !positiveFinite(l.thickness)) return "the thickness of " + layerName(i) + " must be positive";
  }
  if (auto contrast = contrastProblem(s)) return contrast;
  for (std::size_t i = 0; i < s.interfaces.size(); ++i) {
    const Interface& f = s.interfaces[i];
    if (f.bond == Bond::Spring && !(std::isfinite(f.stiffness) && f.stiffness >= 0))
      return "the spring stiffness of the interface under " + layerName(static_cast<int>(i)) +
             " must be zero or positive";
  }
  return std::nullopt;
}

namespace {

// "the radius of load 2 must be positive": the name made only for a
// message (the checks run on every analysis, the messages rarely).
std::string named(const char* what, const char* kind, std::size_t index, const char* must) {
  return std::string("the ") + what + " of " + kind + " " + std::to_string(index + 1) + " " + must;
}

}  // namespace

std::optional<std::string> loadProblem(const Load& load, int index) {
  const auto i = static_cast<std::size_t>(index);
  if (!positiveFinite(load.radius)) return named("radius", "load", i, "must be positive");
  if (!std::isfinite(load.pressure)) return named("pressure", "load", i, "must be a number");
  if (!std::isfinite(load.x) || !std::isfinite(load.y)) return named("position", "load", i, "must be a number");
  return std::nullopt;
}

std::optional<std::string> toleranceProblem(const Options& options) {
  if (!(options.tolerance >= 1e-12 && options.tolerance <= 0.1))
    return "the tolerance must lie between 1e-12 and 0.1";
  return std::nullopt;
}

int layerOfDepth(const std::vector<double>& bottoms, double z, InterfaceSide side) {
  const int n = static_cast<int>(bottoms.size());
  for (int i = 0; i + 1 < n; ++i) {
    // Interface depths are sums of thicknesses: a depth given as the same
    // sum may differ from it in the last bits (0.1 + 0.2 against 0.3).
    if (std::fabs(z - bottoms[i]) <= 1e-12 * bottoms[i]) return side == InterfaceSide::Upper ? i : i + 1;
    if (z < bottoms[i]) return i;
  }
  return n - 1;
}

std::optional<std::string> checkProblem(const Problem& problem) {
  if (auto s = structureProblem(problem.structure)) return s;
  if (problem.loads.empty()) return "the problem has no load";
  for (std::size_t i = 0; i < problem.loads.size(); ++i)
    if (auto s = loadProblem(problem.loads[i], static_cast<int>(i))) return s;
  double baseDepth = 0;
  const auto& layers = problem.structure.layers;
  for (std::size_t i = 0; i < layers.size(); ++i)
    if (i + 1 < layers.size() || problem.structure.bottom != Bottom::SemiInfinite) baseDepth += layers[i].thickness;
  for (std::size_t i = 0; i < problem.points.size(); ++i) {
    const Point& p = problem.points[i];
    if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
      return named("position", "point", i, "must be a number");
    if (p.z < 0) return named("depth", "point", i, "must not be negative");
    if (problem.structure.bottom != Bottom::SemiInfinite && p.z > baseDepth)
      return named("depth", "point", i, "lies below the rigid base");
  }
  return std::nullopt;
}

}  // namespace lamso5::converged
