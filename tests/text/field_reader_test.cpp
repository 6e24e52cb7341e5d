// Fixed-column reading of Aw, Iw and Fw.d fields from one line.
#include "text/field_reader.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <optional>
#include <random>
#include <string>

namespace lamso5::text {
namespace {

std::optional<float> readOneF(const std::string& field, int w = 12, int d = 3) {
  FieldReader reader(field);
  float value = -777.0f;
  if (!reader.readF(w, d, value)) {
    EXPECT_EQ(value, -777.0f) << "a failed read must leave the value alone: " << field;
    return std::nullopt;
  }
  return value;
}

std::optional<std::int32_t> readOneI(const std::string& field, int w = 3) {
  FieldReader reader(field);
  std::int32_t value = -777;
  if (!reader.readI(w, value)) {
    EXPECT_EQ(value, -777) << "a failed read must leave the value alone: " << field;
    return std::nullopt;
  }
  return value;
}

TEST(FieldReader, RealFieldsInF12_3) {
  const struct {
    const char* field;
    std::optional<float> expected;
  } cases[] = {
      {"", 0.0f},
      {"            ", 0.0f},
      {"30", 0.03f},  // implied point before the last three digits
      {"100", 0.1f},
      {"         100", 0.1f},
      {"1 2 3", 0.123f},
      {"+7", 0.007f},
      {"  1.5", 1.5f},
      {"\t1.5\t", 1.5f},
      {"-2.25", -2.25f},
      {".5", 0.5f},
      {"5.", 5.0f},
      {"-.5", -0.5f},
      {"0.1", 0.1f},
      {"1.5-3", 0.0015f},  // bare sign introduces the exponent
      {"1.5+2", 150.0f},
      {"1.5E2", 150.0f},
      {"1.5e+2", 150.0f},
      {"1.5D-1", 0.15f},
      {"1.5d1", 15.0f},
      {"12E1", 0.12f},  // implied point, then the exponent
      {"1-3", 1e-6f},
      {"1e-999", 0.0f},
      {"29000000.", 29000000.0f},
      {"abc", std::nullopt},
      {"************", std::nullopt},
      {"1.5X", std::nullopt},
      {"1.5E", std::nullopt},
      {"1.5+", std::nullopt},
      {"1..5", std::nullopt},
      {"1.5.", std::nullopt},
      {"-", std::nullopt},
      {".", std::nullopt},
      {"E5", std::nullopt},
      {"--1", std::nullopt},
      {"1.e39", std::nullopt},  // beyond a float
      {"1e39", 1e36f},  // the implied point applies before the exponent
      {"1e999", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readOneF(c.field), c.expected) << "field \"" << c.field << "\"";
  }
}

TEST(FieldReader, RealWithoutDecimals) {
  EXPECT_EQ(readOneF("30", 12, 0), 30.0f);
  EXPECT_EQ(readOneF("30", 5, 1), 3.0f);
  // Only the field's own columns count: "1.5" then "7" outside F3.
  EXPECT_EQ(readOneF("1.57", 3, 0), 1.5f);
}

// The plain fields a data file is made of (blanks, sign, digits and a
// point or an implied one), random in length and place: each reads as the
// C library reads its text, rounded to a double and then to a float.
TEST(FieldReader, PlainRealsReadAsTheirTextRounded) {
  std::mt19937 random(12);
  const auto digitsOf = [&](int count) {
    std::string digits;
    for (int i = 0; i < count; ++i) digits += static_cast<char>('0' + random() % 10);
    return digits;
  };
  int differences = 0;
  for (int i = 0; i < 200000; ++i) {
    const bool point = random() % 4 != 0;
    const int whole = static_cast<int>(random() % 9);
    const int fraction = point ? static_cast<int>(random() % 8) : 0;
    if (whole + fraction == 0) continue;
    const std::string sign = random() % 3 == 0 ? "-" : random() % 5 == 0 ? "+" : "";
    std::string number = sign + digitsOf(whole) + (point ? "." : "") + digitsOf(fraction);
    if (number.size() > 12) continue;
    const std::string field = std::string(random() % (13 - number.size()), ' ') + number;  // blanks before
    // Without a point the last three digits are the decimals.
    const std::string text = point ? number : number + "e-3";
    const float expected = static_cast<float>(std::strtod(text.c_str(), nullptr));
    const std::optional<float> got = readOneF(field);
    if (!got || std::bit_cast<std::uint32_t>(*got) != std::bit_cast<std::uint32_t>(expected)) {
      if (++differences <= 5) ADD_FAILURE() << "field \"" << field << "\"";
    }
  }
  EXPECT_EQ(differences, 0);
}

TEST(FieldReader, IntegerFieldsInI3) {
  const struct {
    const char* field;
    std::optional<std::int32_t> expected;
  } cases[] = {
      {"", 0},      {"   ", 0},   {"  5", 5},   {" -5", -5},  {"1 2", 12},
      {"+12", 12},  {"- 1", -1},  {"\t7", 7},   {"1.0", std::nullopt},
      {"A", std::nullopt},         {"-", std::nullopt},        {"1-", std::nullopt},
      {"***", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(readOneI(c.field), c.expected) << "field \"" << c.field << "\"";
  }
  EXPECT_EQ(readOneI("-2147483648", 11), INT32_MIN);
  EXPECT_EQ(readOneI("2147483647", 11), INT32_MAX);
  EXPECT_EQ(readOneI("2147483648", 11), std::nullopt);
  EXPECT_EQ(readOneI("99999999999", 11), std::nullopt);
}

struct CountsLine {
  std::int32_t counts[4] = {-1, -1, -1, -1};
  std::string interface;
  bool ok = true;
};

// The counts line of a data set: 4I3 then A2.
CountsLine readCounts(const std::string& line) {
  FieldReader reader(line);
  CountsLine out;
  for (auto& c : out.counts) out.ok = reader.readI(3, c) && out.ok;
  out.interface = reader.readA(2);
  return out;
}

TEST(FieldReader, LineLayoutsAndCommas) {
  const struct {
    const char* line;
    std::int32_t counts[4];
    const char* interface;
  } cases[] = {
      {"  2  1  1  1 1", {2, 1, 1, 1}, " 1"},
      {"  2", {2, 0, 0, 0}, "  "},  // short line reads as padded
      {"", {0, 0, 0, 0}, "  "},
      {"  5 10 10 10 2 trailing", {5, 10, 10, 10}, " 2"},
      {"2,1,1,1,XY", {2, 1, 1, 1}, "XY"},  // each comma ends its field
      {" 2,1  1  1", {2, 1, 1, 1}, "  "},
      {",,3", {0, 0, 3, 0}, "  "},
  };
  for (const auto& c : cases) {
    const CountsLine got = readCounts(c.line);
    EXPECT_TRUE(got.ok) << c.line;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got.counts[i], c.counts[i]) << c.line << " field " << i;
    EXPECT_EQ(got.interface, c.interface) << c.line;
  }
}

TEST(FieldReader, CommasInRealLines) {
  FieldReader reader("1.,2.5,30");
  float v[3] = {};
  for (auto& x : v) ASSERT_TRUE(reader.readF(12, 3, x));
  EXPECT_EQ(v[0], 1.0f);
  EXPECT_EQ(v[1], 2.5f);
  EXPECT_EQ(v[2], 0.03f);

  // Fixed columns after a field with no comma.
  FieldReader fixed("       1.000       0.350   30000.000");
  for (auto& x : v) ASSERT_TRUE(fixed.readF(12, 3, x));
  EXPECT_EQ(v[0], 1.0f);
  EXPECT_EQ(v[1], 0.35f);
  EXPECT_EQ(v[2], 30000.0f);
}

TEST(FieldReader, TextFieldsKeepBlanks) {
  FieldReader reader("  AB  ,CD");
  EXPECT_EQ(reader.readA(4), "  AB");
  EXPECT_EQ(reader.readA(3), "  ,");  // a comma means nothing in text
  EXPECT_EQ(reader.readA(4), "CD  ");
  EXPECT_EQ(reader.readA(2), "  ");
}

}  // namespace
}  // namespace lamso5::text
