// Time of the Ew.d and Fw.d number forms on a fixed table of values like
// those of a report: stresses, strains and deflections of every size.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "text/number_format.h"
#include "text/number_format_exact.h"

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

}  // namespace
