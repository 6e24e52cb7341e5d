// The 27 quantities each engine computes at a point, by name: one table of
// their names, kinds and units in the classic reports' order, and the values
// of one point read through it (values.at(Quantity::EXX)).
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace lamso5::results {

// In the classic reports' order: the stresses (normal, shear, principal,
// principal shear), the displacements, the strains (the same four groups).
enum class Quantity : std::uint8_t {
  SXX, SYY, SZZ, SXY, SXZ, SYZ, PS1, PS2, PS3, PSS1, PSS2, PSS3,
  UX, UY, UZ,
  EXX, EYY, EZZ, EXY, EXZ, EYZ, PE1, PE2, PE3, PSE1, PSE2, PSE3,
};

inline constexpr int quantityCount = 27;

enum class QuantityKind { Stress, Displacement, Strain };

// The unit a quantity is given in: the problem's stress unit, its length
// unit, or none (a strain is a ratio).
enum class UnitKind { Stress, Length, None };

struct QuantityInfo {
  Quantity quantity;
  std::string_view name;        // as in the CSV and JSON columns and Python's QUANTITIES
  std::string_view reportName;  // as in the classic reports' tables ("PS 1" for PS1)
  QuantityKind kind;
  UnitKind unit;
  int index;  // the position in the classic order, from 0
};

namespace detail {
constexpr QuantityInfo stress(Quantity q, std::string_view name, std::string_view reportName) {
  return {q, name, reportName, QuantityKind::Stress, UnitKind::Stress, static_cast<int>(q)};
}
constexpr QuantityInfo displacement(Quantity q, std::string_view name, std::string_view reportName) {
  return {q, name, reportName, QuantityKind::Displacement, UnitKind::Length, static_cast<int>(q)};
}
constexpr QuantityInfo strain(Quantity q, std::string_view name, std::string_view reportName) {
  return {q, name, reportName, QuantityKind::Strain, UnitKind::None, static_cast<int>(q)};
}
}  // namespace detail

// Every quantity, quantities[i].index == i.
inline constexpr std::array<QuantityInfo, quantityCount> quantities = {{
    detail::stress(Quantity::SXX, "SXX", "SXX"),
    detail::stress(Quantity::SYY, "SYY", "SYY"),
    detail::stress(Quantity::SZZ, "SZZ", "SZZ"),
    detail::stress(Quantity::SXY, "SXY", "SXY"),
    detail::stress(Quantity::SXZ, "SXZ", "SXZ"),
    detail::stress(Quantity::SYZ, "SYZ", "SYZ"),
    detail::stress(Quantity::PS1, "PS1", "PS 1"),
    detail::stress(Quantity::PS2, "PS2", "PS 2"),
    detail::stress(Quantity::PS3, "PS3", "PS 3"),
    detail::stress(Quantity::PSS1, "PSS1", "PSS 1"),
    detail::stress(Quantity::PSS2, "PSS2", "PSS 2"),
    detail::stress(Quantity::PSS3, "PSS3", "PSS 3"),
    detail::displacement(Quantity::UX, "UX", "UX"),
    detail::displacement(Quantity::UY, "UY", "UY"),
    detail::displacement(Quantity::UZ, "UZ", "UZ"),
    detail::strain(Quantity::EXX, "EXX", "EXX"),
    detail::strain(Quantity::EYY, "EYY", "EYY"),
    detail::strain(Quantity::EZZ, "EZZ", "EZZ"),
    detail::strain(Quantity::EXY, "EXY", "EXY"),
    detail::strain(Quantity::EXZ, "EXZ", "EXZ"),
    detail::strain(Quantity::EYZ, "EYZ", "EYZ"),
    detail::strain(Quantity::PE1, "PE1", "PE 1"),
    detail::strain(Quantity::PE2, "PE2", "PE 2"),
    detail::strain(Quantity::PE3, "PE3", "PE 3"),
    detail::strain(Quantity::PSE1, "PSE1", "PSE 1"),
    detail::strain(Quantity::PSE2, "PSE2", "PSE 2"),
    detail::strain(Quantity::PSE3, "PSE3", "PSE 3"),
}};

constexpr const QuantityInfo& infoOf(Quantity q) { return quantities[static_cast<std::size_t>(q)]; }
constexpr std::string_view nameOf(Quantity q) { return infoOf(q).name; }

// The quantity of that name ("EXX"), exactly as the table spells it.
std::optional<Quantity> quantityNamed(std::string_view name);

// The classic reports show the quantities in nine tables of three
// (normal stresses, shear stresses, ..., principal shear strains): the
// quantity in table `group` (from 0), column `component` (from 0).
inline constexpr int reportGroupCount = 9;
inline constexpr int reportGroupSize = 3;
constexpr Quantity quantityInGroup(int group, int component) {
  return quantities[static_cast<std::size_t>(group * reportGroupSize + component)].quantity;
}

// The 27 values of one point, read and written by quantity.
class QuantityValues {
 public:
  using Array = std::array<double, quantityCount>;

  constexpr QuantityValues() = default;
  constexpr explicit QuantityValues(const Array& values) : values_(values) {}

  constexpr double at(Quantity q) const { return values_[static_cast<std::size_t>(q)]; }
  constexpr double& at(Quantity q) { return values_[static_cast<std::size_t>(q)]; }
  // In the table's order, for writing every column in turn.
  constexpr const Array& inOrder() const { return values_; }

  friend constexpr bool operator==(const QuantityValues&, const QuantityValues&) = default;

 private:
  Array values_{};
};

}  // namespace lamso5::results
