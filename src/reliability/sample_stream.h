// The random numbers of one Monte Carlo sample: a counter-based generator
// (Philox-4x32 with ten rounds) whose every number depends only on the seed,
// the sample's index and the number's slot, so that any order of evaluation,
// any number of threads and any split across machines draw the same values.
#pragma once

#include <array>
#include <cstdint>

namespace lamso5::reliability {

using PhiloxBlock = std::array<std::uint32_t, 4>;
using PhiloxKey = std::array<std::uint32_t, 2>;

// The Philox-4x32 bijection of a 128-bit counter under a 64-bit key, ten rounds.
PhiloxBlock philox4x32(PhiloxBlock counter, PhiloxKey key);

// What a random number is drawn for. A number's slot is its kind with the
// layer and season it belongs to, so that giving one more input variability
// leaves every other input's draws as they were (common random numbers).
enum class DrawKind : std::uint32_t {
  Modulus = 1,        // a layer's modulus draw shared by its seasons
  SeasonModulus = 2,  // a layer's own draw in one season (seasons not fully correlated)
  Thickness = 3,
  Traffic = 4,
};

struct DrawSlot {
  DrawKind kind = DrawKind::Modulus;
  int layer = 0;   // from 0; below 4096
  int season = 0;  // from 0; below 4096
};

class SampleStream {
 public:
  SampleStream(std::uint64_t seed, std::uint64_t sampleIndex);

  // A uniform number in the open interval (0, 1), with 53 random bits.
  double uniform(DrawSlot slot) const;
  // A standard normal number: the normal quantile of uniform(slot).
  double normal(DrawSlot slot) const;

 private:
  PhiloxKey key_;
  std::uint64_t index_;
};

// The standard normal distribution function and its inverse.
double normalProbability(double x);
double normalQuantile(double probability);

}  // namespace lamso5::reliability
