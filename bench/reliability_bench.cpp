// Monte Carlo rate: samples of examples/design/reliability-si.json (four
// seasons, five load groups, fatigue and rutting on three layers; every
// layer's modulus, both thicknesses and the traffic vary), on one core and
// on every core; a counter gives the time per sample. The ratio of the two
// rates in one run is the scaling.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>
#include <stdexcept>

#include "design/design_reader.h"
#include "parallel/processor_count.h"
#include "reliability/simulation.h"

namespace {

using namespace lamso5;

reliability::Simulation exampleSimulation() {
  const std::string path = std::string(LAMSO5_EXAMPLES_FOLDER) + "/design/reliability-si.json";
  std::ifstream file(path);
  std::stringstream text;
  text << file.rdbuf();
  design::DesignRead read = design::readDesignFile(text.str(), path);
  if (read.error || !read.reliability) throw std::runtime_error(path + ": not a design with a reliability block");
  reliability::SimulationRead simulation = reliability::readSimulation(*read.design, *read.reliability, path);
  if (simulation.error) throw std::runtime_error(simulation.error->message());
  return *simulation.simulation;
}

void simulate(benchmark::State& state, int workers, std::uint64_t samples) {
  const reliability::Simulation simulation = exampleSimulation();
  std::uint64_t first = 0;
  for (auto _ : state) {
    // Fresh samples every iteration: nothing of one carries to the next.
    benchmark::DoNotOptimize(reliability::runSimulation(simulation.design, simulation.settings, {first, samples},
                                                        reliability::RunControl{workers, {}, {}}));
    first += samples;
  }
  const double done = static_cast<double>(state.iterations() * samples);
  state.counters["samples/s"] = benchmark::Counter(done, benchmark::Counter::kIsRate);
  state.counters["s/sample"] = benchmark::Counter(done, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["workers"] = workers;
}

void BM_ReliabilityOneCore(benchmark::State& state) { simulate(state, 1, 200); }
void BM_ReliabilityAllCores(benchmark::State& state) { simulate(state, parallel::processorCount(), 5000); }

}  // namespace

BENCHMARK(BM_ReliabilityOneCore)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReliabilityAllCores)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
