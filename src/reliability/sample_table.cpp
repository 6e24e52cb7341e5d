// Sample tables: filled sample by sample, merged by concatenation in index order.
#include "reliability/sample_table.h"

#include <algorithm>
#include <stdexcept>

namespace lamso5::reliability {
namespace {

// Keeps simulated samples as columns, one per random input and two per criterion, and joins the
// tables of separate runs. emptyTable sizes the columns up front, setSample then fills one
// position across them, and mergeTables appends whole tables in index order. The governing values
// are folded across the criteria, position by position. The columns of a table must keep one
// common length, because size() reads just one of them.
template <class Pick>
std::vector<double> acrossCriteria(const std::vector<std::vector<double>>& columns, std::size_t count, Pick pick) {
  if (columns.empty()) return std::vector<double>(count, 0.0);
  // The first column is folded in a second time by the loop, which changes nothing: the larger or
  // smaller of two equal values is that value.
  std::vector<double> result = columns.front();
  for (const auto& column : columns)
    for (std::size_t i = 0; i < count; ++i) result[i] = pick(result[i], column[i]);
  return result;
}

void append(std::vector<std::vector<double>>& into, const std::vector<std::vector<double>>& from) {
  for (std::size_t c = 0; c < into.size(); ++c) into[c].insert(into[c].end(), from[c].begin(), from[c].end());
}

}  // namespace

std::size_t SampleTable::size() const {
  if (!damage.empty()) return damage.front().size();
  return inputs.empty() ? 0 : inputs.front().size();
}

std::vector<double> SampleTable::governingDamage() const {
  return acrossCriteria(damage, size(), [](double a, double b) { return std::max(a, b); });
}

std::vector<double> SampleTable::governingLife() const {
  return acrossCriteria(life, size(), [](double a, double b) { return std::min(a, b); });
}

SampleTable emptyTable(std::uint64_t firstIndex, std::size_t count, std::vector<std::string> inputNames,
                       std::vector<std::string> criterionNames) {
  SampleTable table{firstIndex, std::move(inputNames), std::move(criterionNames), {}, {}, {}};
  // The names now belong to the table, so the column counts must come from its members and not
  // from the moved-from parameters.
  table.inputs.assign(table.inputNames.size(), std::vector<double>(count));
  table.damage.assign(table.criterionNames.size(), std::vector<double>(count));
  table.life.assign(table.criterionNames.size(), std::vector<double>(count));
  return table;
}

void setSample(SampleTable& table, std::size_t offset, const std::vector<double>& inputs, const SampleOutcome& outcome) {
  // Columns are written in place and never grown, so offset must be below size(), and inputs and
  // outcome need one value for each column.
  for (std::size_t c = 0; c < table.inputs.size(); ++c) table.inputs[c][offset] = inputs[c];
  for (std::size_t c = 0; c < table.damage.size(); ++c) {
    table.damage[c][offset] = outcome.damage[c];
    table.life[c][offset] = outcome.life[c];
  }
}

SampleTable mergeTables(std::vector<SampleTable> parts) {
  if (parts.empty()) throw std::invalid_argument("no sample tables to merge");
  std::sort(parts.begin(), parts.end(), [](const SampleTable& a, const SampleTable& b) { return a.firstIndex < b.firstIndex; });
  SampleTable merged = std::move(parts.front());
  for (std::size_t p = 1; p < parts.size(); ++p) {
    const SampleTable& part = parts[p];
    if (part.inputNames != merged.inputNames || part.criterionNames != merged.criterionNames)
      throw std::invalid_argument("sample tables of different simulations cannot be merged");
    // Worked out anew each round because merged has grown. With samples 0 to 99 merged, the next
    // table must start at 100: 90 would overlap and 120 leave a gap, and both throw.
    const std::uint64_t next = merged.firstIndex + merged.size();
    if (part.firstIndex != next)
      throw std::invalid_argument("sample tables do not join: samples from " + std::to_string(next) +
                                  " expected, the next table starts at " + std::to_string(part.firstIndex));
    append(merged.inputs, part.inputs);
    append(merged.damage, part.damage);
    append(merged.life, part.life);
  }
  return merged;
}

}  // namespace lamso5::reliability
