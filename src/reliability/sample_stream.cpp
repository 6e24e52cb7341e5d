// Philox-4x32-10 (Salmon, Moraes, Dror and Shaw, "Parallel random numbers:
// as easy as 1, 2, 3", SC 2011) and the normal numbers drawn from it.
#include "reliability/sample_stream.h"

#include <cmath>
#include <numbers>

#include <boost/math/special_functions/erf.hpp>

namespace lamso5::reliability {
namespace {

constexpr std::uint32_t multiplier0 = 0xD2511F53u;
constexpr std::uint32_t multiplier1 = 0xCD9E8D57u;
constexpr std::uint32_t weyl0 = 0x9E3779B9u;  // the golden ratio's fraction
constexpr std::uint32_t weyl1 = 0xBB67AE85u;  // sqrt(3) - 1
constexpr int rounds = 10;

// Each 64-bit product is split into halves: the high half is mixed with a key word and a word that
// was not multiplied, and the low half passes on alone.
PhiloxBlock round(const PhiloxBlock& x, const PhiloxKey& key) {
  const std::uint64_t product0 = std::uint64_t{multiplier0} * x[0];
  const std::uint64_t product1 = std::uint64_t{multiplier1} * x[2];
  const auto high = [](std::uint64_t p) { return static_cast<std::uint32_t>(p >> 32); };
  const auto low = [](std::uint64_t p) { return static_cast<std::uint32_t>(p); };
  return {high(product1) ^ x[1] ^ key[0], low(product1), high(product0) ^ x[3] ^ key[1], low(product0)};
}

// Kind, layer and season take 8, 12 and 12 bits: Thickness of layer 2 gives 3 << 24 | 2 << 12 =
// 0x03002000. The masks would make layer 4096 share the slot of layer 0, hence the limits stated
// in DrawSlot.
std::uint32_t slotWord(DrawSlot slot) {
  return static_cast<std::uint32_t>(slot.kind) << 24 | static_cast<std::uint32_t>(slot.layer & 0xFFF) << 12 |
         static_cast<std::uint32_t>(slot.season & 0xFFF);
}

}  // namespace

PhiloxBlock philox4x32(PhiloxBlock counter, PhiloxKey key) {
  for (int i = 0; i < rounds; ++i) {
    // The first round uses the key as given; each later one adds the constants first, wrapping at
    // 32 bits.
    if (i > 0) key = {key[0] + weyl0, key[1] + weyl1};
    counter = round(counter, key);
  }
  return counter;
}

SampleStream::SampleStream(std::uint64_t seed, std::uint64_t sampleIndex)
    : key_{static_cast<std::uint32_t>(seed), static_cast<std::uint32_t>(seed >> 32)}, index_(sampleIndex) {}

double SampleStream::uniform(DrawSlot slot) const {
  // Index and slot fill separate counter words, so two samples, or two slots within the limits,
  // never share a counter under one seed.
  const PhiloxBlock block = philox4x32(
      {static_cast<std::uint32_t>(index_), static_cast<std::uint32_t>(index_ >> 32), slotWord(slot), 0}, key_);
  // Two words make 64 bits, and dropping the lowest 11 leaves the 53 that a double holds exactly.
  const std::uint64_t bits = (std::uint64_t{block[0]} << 32 | block[1]) >> 11;
  return (static_cast<double>(bits) + 0.5) * 0x1p-53;
}

double SampleStream::normal(DrawSlot slot) const { return normalQuantile(uniform(slot)); }

double normalProbability(double x) { return 0.5 * std::erfc(-x / std::numbers::sqrt2); }

// Solves normalProbability(x) = p through erfc(-x / sqrt(2)) = 2p. At p = 0.5, erfc_inv(1) is 0
// and so is x.
double normalQuantile(double probability) {
  return -std::numbers::sqrt2 * boost::math::erfc_inv(2 * probability);
}

}  // namespace lamso5::reliability
