// Samples written into their own rows of the table, from any thread.
#include "reliability/sample_run.h"

namespace lamso5::reliability {

bool inOrder(std::size_t count, const std::function<void(std::size_t)>& body) {
  for (std::size_t k = 0; k < count; ++k) body(k);
  return true;
}

std::optional<SampleTable> runSamples(SampleRange range, std::vector<std::string> inputNames,
                                      std::vector<std::string> criterionNames, const SampleFunction& sample,
                                      const ForEachSample& forEach) {
  SampleTable table = emptyTable(range.first, range.count, std::move(inputNames), std::move(criterionNames));
  // Row k takes sample range.first + k: with first 5000, k = 3 puts sample 5003 into row 3. Each
  // call is given a row of its own, so the order of calls does not matter, but forEach must not
  // return while a call is still running.
  const bool complete = forEach(range.count, [&](std::size_t k) {
    const SampleRecord record = sample(range.first + k);
    setSample(table, k, record.inputs, record.outcome);
  });
  // A run cut short may leave rows unfilled, so the table is dropped whole.
  if (!complete) return std::nullopt;
  return table;
}

}  // namespace lamso5::reliability
