// Results' values copied into shared blocks in the worker that made them.
#include "result_values.h"

#include <algorithm>

namespace py = pybind11;

namespace lamso5::python {

// Returns a share of the block together with the start of the room in it. The share keeps the
// whole block alive, even after this object has moved on to another.
std::pair<std::shared_ptr<double[]>, double*> ValueBlocks::room(std::size_t count) {
  // The current block is left as it is and goes on serving smaller requests. With a block size of
  // 0, any count from 1 up comes here.
  if (count > blockValues_) {
    std::shared_ptr<double[]> own(new double[count]);
    // Taken before the move below, which leaves own empty.
    double* start = own.get();
    return {std::move(own), start};
  }
  // Room never spans two blocks. With 524288 values to a block and 523000 used, a request for 2700
  // starts a new block and the last 1288 stay unused.
  if (!block_ || used_ + count > blockValues_) {
    block_.reset(new double[blockValues_]);  // not zeroed: every value is written
    used_ = 0;
  }
  double* start = block_.get() + used_;
  used_ += count;
  return {block_, start};
}

ResultValues takeValues(results::AnalysisResults& results, ValueBlocks& blocks) {
  const std::size_t depths = results.depths.size();
  const std::size_t points = results.points.size();
  // At least one value is asked for, so a result without depths or points still gets room.
  auto [block, data] = blocks.room(std::max<std::size_t>(1, results::quantityCount * depths * points));
  for (std::size_t d = 0; d < depths; ++d) {
    std::vector<results::QuantityValues>& values = results.depths[d].values;
    for (std::size_t p = 0; p < points; ++p) {
      const bool given = p < values.size();
      // The point varies fastest, then the depth, then the quantity. With 3 depths and 4 points,
      // quantity 2 at depth 1 and point 3 lands at (2 * 3 + 1) * 4 + 3 = 31.
      for (const results::QuantityInfo& quantity : results::quantities)
        data[(static_cast<std::size_t>(quantity.index) * depths + d) * points + p] =
            given ? values[p].at(quantity.quantity) : 0.0;
    }
    // Swapping with an empty vector gives up the capacity too, which clear() would keep.
    std::vector<results::QuantityValues>().swap(values);  // freed here, where it was made
  }
  return {std::move(block), data, depths, points};
}

// Uses the index formula of takeValues, so the two must change together. The record must still
// have its depths; zeros filled in for absent points come back as ordinary values.
void putValuesBack(results::AnalysisResults& results, const ResultValues& values) {
  for (std::size_t d = 0; d < values.depths; ++d) {
    std::vector<results::QuantityValues>& at = results.depths[d].values;
    at.assign(values.points, results::QuantityValues{});
    for (std::size_t p = 0; p < values.points; ++p)
      for (const results::QuantityInfo& quantity : results::quantities)
        at[p].at(quantity.quantity) =
            values.data[(static_cast<std::size_t>(quantity.index) * values.depths + d) * values.points + p];
  }
}

CoreResult coreResult(results::AnalysisResults analysed, const results::InputOrigin& origin, ValueBlocks& blocks) {
  // Must precede the move of the record below, since it reads and empties the depths' values.
  ResultValues values = takeValues(analysed, blocks);
  return {std::move(analysed), std::move(values), origin.file, origin.number};
}

py::array_t<double> valuesArray(const ResultValues& values) {
  const auto depths = static_cast<py::ssize_t>(values.depths);
  const auto points = static_cast<py::ssize_t>(values.points);
  constexpr auto size = static_cast<py::ssize_t>(sizeof(double));
  // The capsule holds a share of the block for as long as the array lives.
  py::capsule owner(new std::shared_ptr<const double[]>(values.block),
                    [](void* share) { delete static_cast<std::shared_ptr<const double[]>*>(share); });
  // Passing an owner makes numpy use the data in place. The strides are in bytes: 3 depths by 4
  // points give 96, 32 and 8.
  py::array_t<double> array({static_cast<py::ssize_t>(results::quantityCount), depths, points},
                            {depths * points * size, points * size, size}, values.data, owner);
  // Other arrays may view the same values, so a write through one would show in all of them.
  array.attr("setflags")(py::arg("write") = false);
  return array;
}

}  // namespace lamso5::python
