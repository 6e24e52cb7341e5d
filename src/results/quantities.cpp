// The look-up of a quantity by its name.
#include "results/quantities.h"

namespace lamso5::results {

static_assert([] {
  for (std::size_t i = 0; i < quantities.size(); ++i)
    if (quantities[i].index != static_cast<int>(i)) return false;
  return true;
}(), "the quantity table is in the classic order");

std::optional<Quantity> quantityNamed(std::string_view name) {
  for (const QuantityInfo& info : quantities)
    if (info.name == name) return info.quantity;
  return std::nullopt;
}

}  // namespace lamso5::results
