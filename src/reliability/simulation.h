// A design's Monte Carlo simulation as the damage command and the Python
// package run it: the design with its reliability block checked, the
// samples on every core with progress and a stop, and the summary, or the
// thickness at the target reliability.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <variant>

#include "design/design_model.h"
#include "problem/problem_reader.h"
#include "reliability/reliability_settings.h"
#include "reliability/reliability_summary.h"
#include "reliability/design_samples.h"
#include "reliability/sample_run.h"

namespace lamso5::reliability {

struct Simulation {
  design::Design design;
  ReliabilitySettings settings;
};

struct SimulationRead {
  std::optional<Simulation> simulation;
  std::optional<problem::ProblemError> error;  // "FILE: reliability.samples: ..."
};

// The design and its reliability block's JSON text (as the design reader
// hands it over), checked against the design: a block needs the traffic,
// and a target reliability the design's thickness search.
SimulationRead readSimulation(design::Design design, std::string_view reliabilityText, std::string_view fileName);

struct RunControl {
  int jobs = 0;  // 0: one worker per processor
  std::stop_token stop;
  // Called on the calling thread as samples end, with the samples done so
  // far in this run (each thickness the search tries is a run).
  std::function<void(std::uint64_t done)> progress;
};

// The samples' table on the control's workers; nullopt when stopped.
std::optional<SampleTable> runSimulation(const design::Design& design, const ReliabilitySettings& settings,
                                         SampleRange range, const RunControl& control);

struct SimulationResult {
  SampleTable samples;
  ReliabilitySummary summary;
  std::optional<double> thickness;  // at the target reliability, when the settings name one
  int simulations = 1;              // runs of every sample
};

// All the settings' samples, or at the target the thickness search; the
// search's failure in words.
std::variant<SimulationResult, std::string, Interrupted> simulate(const Simulation& simulation, const RunControl& control);

}  // namespace lamso5::reliability
