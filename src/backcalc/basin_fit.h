// Backcalculation of layer moduli from one deflection basin: a bounded
// least-squares fit over log moduli (and optionally the depth to a rigid
// base) of the relative deflection errors, on the converged engine.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "converged/converged_problem.h"

namespace lamso5::backcalc {

// The range a layer's modulus may take; a fixed layer keeps the seed.
struct ModulusRange {
  double min = 0;
  double max = 0;
  bool fixed = false;
};

// The depth below the surface to a rigid base, left to the fit within
// [min, max]; the last layer's thickness follows from it.
struct BaseDepthRange {
  double min = 0;
  double max = 0;
};

// What is known of the structure: its layers with the seed moduli (and,
// on a rigid base, the seed thickness of the last layer), interfaces and
// base, and what the fit may change.
struct FitStructure {
  converged::Structure seed;
  std::vector<ModulusRange> ranges;         // one per layer
  std::optional<BaseDepthRange> baseDepth;  // set: the depth to the rigid base is fitted
};

// One drop: a uniform pressure on a circular plate and the measured
// surface deflections (positive downwards) at the sensors' offsets, in the
// structure's length and stress units.
struct Drop {
  std::string station;
  double pressure = 0;
  double radius = 0;
  std::vector<double> offsets;
  std::vector<double> deflections;
};

enum class FlagKind {
  AtMinimum,         // the parameter ended at its lower bound
  AtMaximum,         // ... at its upper bound
  PoorlyDetermined,  // the basin hardly constrains it
  NoConvergence,     // the search stopped without meeting its tolerances
};

// A flag on one parameter (`layer` from 0; -1 for the base depth or for a
// flag on the fit as a whole).
struct Flag {
  FlagKind kind = FlagKind::NoConvergence;
  int layer = -1;
  bool operator==(const Flag&) const = default;
};

struct Fit {
  std::vector<double> moduli;        // top to bottom, fixed layers included
  std::optional<double> baseDepth;   // the fitted depth to the rigid base
  double rms = 0;                    // percent: root mean square of the relative errors
  std::vector<double> computed;      // the fitted basin at the drop's offsets
  int iterations = 0;                // of the search that gave the fit
  int evaluations = 0;               // engine basins computed, every start included
  std::vector<Flag> flags;
  // ln(parameter) moves by this much per unit relative deflection error
  // spread evenly (the square root of the diagonal of (J^T J)^-1); one per
  // fitted parameter, moduli top to bottom then the base depth.
  std::vector<double> sensitivity;
};

struct FitOptions {
  // A parameter whose ln moves by more than this for a 1 % random error in
  // every deflection is flagged as poorly determined (ln 1.3: a 30 % factor).
  double poorlyDeterminedLog = 0.262;
  // A first fit worse than this (percent RMS, above what measurement errors
  // give), unconverged or at a bound is tried again from other starting points.
  double restartRms = 5.0;
  int maxIterations = 50;
};

// Why a structure and drop cannot be fitted, in words; nullopt when they can.
std::optional<std::string> fitProblem(const FitStructure& structure, const Drop& drop);

// The fit of one drop. Throws std::invalid_argument with fitProblem's
// message when the structure or drop cannot be fitted.
Fit fitBasin(const FitStructure& structure, const Drop& drop, const FitOptions& options = {});

// The flag as the reports show it: "E2 at minimum", "base depth at maximum",
// "E3 poorly determined", "no convergence".
std::string flagText(const Flag& flag);

}  // namespace lamso5::backcalc
