// The fast Fw.d and Ew.d forms against the exact reference, which rounds the
// full decimal expansion: same bytes for ties, near-ties, powers of ten,
// carries, overflow, specials and millions of random floats and doubles.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "text/number_format.h"
#include "text/number_format_exact.h"

namespace lamso5::text {
namespace {

struct Form {
  char letter;  // 'F' or 'E'
  int width;
  int decimals;
};

// The forms the program's screens, files and reports use.
constexpr Form kProgramForms[] = {{'F', 7, 2},  {'F', 8, 3},  {'F', 10, 2}, {'F', 12, 3},
                                  {'F', 14, 0}, {'F', 5, 3},  {'E', 11, 4}, {'E', 10, 3}};

std::string fast(const Form& f, double v) {
  return f.letter == 'F' ? formatF(v, f.width, f.decimals) : formatE(v, f.width, f.decimals);
}

std::string reference(const Form& f, double v) {
  return f.letter == 'F' ? exact::formatF(v, f.width, f.decimals)
                         : exact::formatE(v, f.width, f.decimals);
}

// Compares every value in every form; reports the first few differences
// with the value's exact bits so that a failure can be replayed.
class Differential : public ::testing::Test {
 protected:
  void check(double v, const Form& f) {
    ++compared_;
    const std::string got = fast(f, v);
    const std::string want = reference(f, v);
    if (got == want) return;
    if (++mismatches_ <= 10) {
      ADD_FAILURE() << f.letter << f.width << '.' << f.decimals << " of " << std::hexfloat << v
                    << ": fast \"" << got << "\", exact \"" << want << '"';
    }
  }
  void checkProgramForms(double v) {
    for (const Form& f : kProgramForms) check(v, f);
  }
  void checkFloatAndNeighbours(float v, int ulps) {
    float below = v, above = v;
    checkProgramForms(v);
    checkProgramForms(-v);
    for (int i = 0; i < ulps; ++i) {
      below = std::nextafter(below, -std::numeric_limits<float>::infinity());
      above = std::nextafter(above, std::numeric_limits<float>::infinity());
      for (float n : {below, above}) {
        checkProgramForms(n);
        checkProgramForms(-n);
      }
    }
  }
  void TearDown() override {
    EXPECT_EQ(mismatches_, 0) << "of " << compared_ << " fields compared";
    EXPECT_GT(compared_, 0);
  }

  long long compared_ = 0;
  long long mismatches_ = 0;
};

TEST_F(Differential, SpecialValues) {
  const double specials[] = {0.0,
                             -0.0,
                             std::numeric_limits<double>::quiet_NaN(),
                             -std::numeric_limits<double>::quiet_NaN(),
                             std::numeric_limits<double>::infinity(),
                             -std::numeric_limits<double>::infinity(),
                             std::numeric_limits<float>::max(),
                             -std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::min(),
                             std::numeric_limits<float>::denorm_min(),
                             -std::numeric_limits<float>::denorm_min(),
                             std::numeric_limits<double>::max(),
                             std::numeric_limits<double>::min(),
                             std::numeric_limits<double>::denorm_min(),
                             -std::numeric_limits<double>::denorm_min()};
  for (double v : specials) checkProgramForms(v);
  // The largest floats and the smallest normal ones, with their neighbours.
  checkFloatAndNeighbours(std::nextafter(std::numeric_limits<float>::max(), 0.0f), 64);
  checkFloatAndNeighbours(std::numeric_limits<float>::min(), 64);
}

TEST_F(Differential, Denormals) {
  // The smallest denormals one by one, then every 4097th up to the normals.
  for (std::uint32_t bits = 1; bits < 4096; ++bits) checkProgramForms(std::bit_cast<float>(bits));
  for (std::uint32_t bits = 4096; bits < 0x00800000u; bits += 4097) {
    checkProgramForms(std::bit_cast<float>(bits));
    checkProgramForms(-std::bit_cast<float>(bits));
  }
}

TEST_F(Differential, PowersOfTenAndNeighbours) {
  for (int p = -46; p <= 39; ++p) {
    const double power = std::pow(10.0, p);
    checkFloatAndNeighbours(static_cast<float>(power), 4);
    double below = power, above = power;
    for (int i = 0; i < 4; ++i) {
      checkProgramForms(below);
      checkProgramForms(above);
      below = std::nextafter(below, 0.0);
      above = std::nextafter(above, std::numeric_limits<double>::infinity());
    }
  }
}

// Values whose digit after the cut is a 5 followed by nothing (k / 2^n that
// end in 5 there) or almost nothing, for each form's cut: the floats
// nearest to (n + 1/2) units of the last kept digit, and their neighbours.
TEST_F(Differential, TiesAndNearTies) {
  for (const Form& f : kProgramForms) {
    for (int magnitude = -8; magnitude <= 9; ++magnitude) {
      // The last kept digit's unit: fixed for F, relative to the value for E.
      const int unitExponent = f.letter == 'F' ? -f.decimals : magnitude - f.decimals;
      const double unit = std::pow(10.0, unitExponent);
      const double low = std::pow(10.0, magnitude - 1), high = std::pow(10.0, magnitude);
      const double first = std::floor(low / unit), last = std::ceil(high / unit);
      const double step = std::max(1.0, std::floor((last - first) / 400));
      for (double n = first; n <= last; n += step) {
        const float tie = static_cast<float>((n + 0.5) * unit);
        if (tie == 0 || !std::isfinite(tie)) continue;
        checkFloatAndNeighbours(tie, 2);
      }
    }
  }
  // Exact binary ties: k / 2^n for odd k; some end exactly in 5 at each cut.
  for (int n = 1; n <= 30; ++n) {
    for (std::uint32_t k = 1; k < (1u << 14); k += 2) {
      const float v = std::ldexp(static_cast<float>(k), -n);
      checkProgramForms(v);
      checkProgramForms(-v);
    }
  }
}

// Values that round up into a new leading digit, and widths they overflow.
TEST_F(Differential, CarriesAndOverflow) {
  const double carries[] = {9.995,     99.995,     999.995,   9999.995, 99999.995, 9.9995,
                            0.99995,   0.999995,   9.99995,   0.0099995, 999999.5,   9999999.5,
                            99999999.5, 1e13 - 0.5, 1e14 - 0.5, 0.9995,   0.09995,   99999.99};
  for (double v : carries) {
    checkFloatAndNeighbours(static_cast<float>(v), 8);
    checkProgramForms(v);
    checkProgramForms(-v);
  }
}

// Random bit patterns cover every exponent of floats evenly.
TEST_F(Differential, RandomFloats) {
  std::mt19937 random(20261222);
  for (int i = 0; i < 3'000'000; ++i) {
    const float v = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    check(v, kProgramForms[i % std::size(kProgramForms)]);
    check(v, kProgramForms[6]);  // E11.4, the report's form, every time
  }
}

// Ordinary doubles too: random bit patterns, and values of moderate size
// with every digit of their 53 bits significant.
TEST_F(Differential, RandomDoubles) {
  std::mt19937_64 random(977);
  std::uniform_real_distribution<double> moderate(-1e7, 1e7);
  for (int i = 0; i < 500'000; ++i) {
    const Form& f = kProgramForms[i % std::size(kProgramForms)];
    check(std::bit_cast<double>(random()), f);
    check(moderate(random), f);
  }
}

// Every width up to 30 and every count of decimals up to 10.
TEST_F(Differential, EveryWidthAndDecimals) {
  std::mt19937 random(31);
  std::vector<double> values = {0.0, -0.0, 0.5, -0.125, 9.995, 123456.789, 1e-7, 3e20};
  for (int i = 0; i < 200; ++i) {
    values.push_back(std::bit_cast<float>(static_cast<std::uint32_t>(random())));
    values.push_back(std::ldexp(static_cast<double>(random()) - 2147483648.0, i % 64 - 50));
  }
  for (int width = 0; width <= 30; ++width) {
    for (int decimals = 0; decimals <= 10; ++decimals) {
      for (double v : values) {
        check(v, {'F', width, decimals});
        if (decimals > 0) check(v, {'E', width, decimals});
      }
    }
  }
  // Counts of decimals out of the forms' range go through the same rules.
  for (int decimals : {-1, 11, 20, 31, 40}) {
    for (double v : values) {
      check(v, {'F', 40, decimals});
      check(v, {'E', 40, decimals});
    }
  }
}

}  // namespace
}  // namespace lamso5::text
