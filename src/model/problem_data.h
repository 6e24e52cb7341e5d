// The problem in memory: one data set of the classic program, its
// capacities and the fixed-length text it holds. Plain records.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace lamso5 {

inline constexpr int MaxLayers = 5;
inline constexpr int MaxLoads = 10;
inline constexpr int MaxPoints = 10;
inline constexpr int MaxDepths = 10;

// Fixed-length, blank-padded text without terminator.
template <std::size_t N>
struct FixedText {
  std::array<char, N> chars;

  constexpr FixedText() { chars.fill(' '); }
  explicit FixedText(std::string_view s) { assign(s); }

  // Takes the first N characters of s and pads the rest with blanks.
  void assign(std::string_view s) {
    chars.fill(' ');
    for (std::size_t i = 0; i < N && i < s.size(); ++i) chars[i] = s[i];
  }
  std::string_view view() const { return {chars.data(), N}; }
  char& operator[](std::size_t i) { return chars[i]; }
  char operator[](std::size_t i) const { return chars[i]; }
  static constexpr std::size_t size() { return N; }
  bool operator==(const FixedText&) const = default;
};

// Arrays are 0-based here: element 0 is what the screens and reports call
// layer 1, location 1, and so on. The counts may hold any value read from a
// file; every walk over an array stops at its capacity.
struct ProblemDataSet {
  FixedText<20> runTitle;
  std::int32_t layerCount = 0;
  std::int32_t loadCount = 0;
  std::int32_t pointCount = 0;
  std::int32_t depthCount = 0;
  FixedText<2> baseInterface;  // "FF", "NF" or two blanks
  std::array<float, MaxLayers> thickness{};
  std::array<float, MaxLayers> poissonRatio{};
  std::array<float, MaxLayers> modulus{};
  std::array<float, MaxLoads> loadX{};
  std::array<float, MaxLoads> loadY{};
  std::array<float, MaxPoints> pointX{};
  std::array<float, MaxPoints> pointY{};
  std::array<float, MaxDepths> depthZ{};
  float totalLoad = 0;
  float contactPressure = 0;
  float loadRadius = 0;

  bool operator==(const ProblemDataSet&) const = default;
};

// A count clamped to what its array can hold, for walking the arrays.
inline constexpr int clampCount(std::int32_t count, int capacity) {
  return count < 0 ? 0 : (count > capacity ? capacity : count);
}

}  // namespace lamso5
