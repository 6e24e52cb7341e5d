// Time of the Ew.d and Fw.d number forms on a fixed table of values like
// those of a report (stresses, strains and deflections of every size), and
// of the shortest round-trip texts of the CSV and JSON files.
#include <benchmark/benchmark.h>

#include <array>
#include <charconv>
#include <string>

#include "text/number_format.h"
#include "text/number_format_exact.h"
#include "text/shortest_number.h"

namespace {

// Results as floats widened to double, the way the report prints them.
constexpr std::array<float, 16> kTypicalValues = {
    -123.4567f, 0.0f,       4.5e-4f,   -7.25e-5f, 1.0e-6f,   98765.43f,
    -0.5f,      3.14159f,   1.2e3f,    -2.5e-2f,  9.995f,    150000.0f,
    0.35f,      -8.0e-8f,   12.125f,   -4500.0f};

using Form = std::string (*)(double, int, int);

// One pass over the table in the form, at the given width and decimals.
void BM_Format(benchmark::State& state, Form form, int width, int decimals) {
  for (auto _ : state) {
    for (float v : kTypicalValues) benchmark::DoNotOptimize(form(v, width, decimals));
  }
  state.SetItemsProcessed(state.iterations() * kTypicalValues.size());
}
BENCHMARK_CAPTURE(BM_Format, E11_4, lamso5::text::formatE, 11, 4);
BENCHMARK_CAPTURE(BM_Format, F7_2, lamso5::text::formatF, 7, 2);
// The exact decimal expansion the fast forms replace, for comparison.
BENCHMARK_CAPTURE(BM_Format, E11_4_exact, lamso5::text::exact::formatE, 11, 4);
BENCHMARK_CAPTURE(BM_Format, F7_2_exact, lamso5::text::exact::formatF, 7, 2);

// Doubles as the converged engine gives them: 15 to 17 significant digits,
// and zeros.
constexpr std::array<double, 16> kResultValues = {
    -208.92384066678295,    -238.12850834275054,   -80.0,  1.0714569612175546e-15, -79.99999999999999,
    79.06425417137527,      0.0019191004232512478, 0.0,    0.055956626460461734,   -0.0006505257642867596,
    1.9286225216764234e-20, 3.626077823614826e-06, 1.5,    -2.810114760450313e-15, 0.20144876886802976,
    14.602333837983764};

using Shortest = char* (*)(char*, double);

char* libraryShortest(char* at, double value) { return std::to_chars(at, at + 32, value).ptr; }
char* ourShortest(char* at, double value) { return lamso5::text::putShortest(at, value); }

void BM_Shortest(benchmark::State& state, Shortest put) {
  char buffer[32];
  for (auto _ : state) {
    for (double v : kResultValues) {
      benchmark::DoNotOptimize(put(buffer, v));
      benchmark::ClobberMemory();
    }
  }
  state.SetItemsProcessed(state.iterations() * kResultValues.size());
}
BENCHMARK_CAPTURE(BM_Shortest, to_chars, libraryShortest);
BENCHMARK_CAPTURE(BM_Shortest, ours, ourShortest);

}  // namespace
