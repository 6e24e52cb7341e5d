// Fuzz target: fixed-column reading of one line. The first bytes choose a
// layout of Aw, Iw and Fw.d fields, the rest is the line.
#include <cmath>
#include <cstdint>
#include <string_view>

#include "fuzz_console.h"
#include "text/field_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using lamso5::fuzz::require;
  if (size < 1) return 0;
  const std::size_t fieldCount = 1 + data[0] % 8;
  if (size < 1 + 2 * fieldCount) return 0;
  const std::string_view line(reinterpret_cast<const char*>(data + 1 + 2 * fieldCount),
                              size - 1 - 2 * fieldCount);
  lamso5::text::FieldReader fields(line);
  for (std::size_t i = 0; i < fieldCount; ++i) {
    const int kind = data[1 + 2 * i] % 3;
    const int w = static_cast<int>(data[2 + 2 * i] % 42) - 2;  // -2 .. 39
    const int d = data[1 + 2 * i] / 3 % 10;
    if (kind == 0) {
      require(fields.readA(w).size() == static_cast<std::size_t>(w > 0 ? w : 0));
    } else if (kind == 1) {
      std::int32_t value = 12345;
      if (!fields.readI(w, value)) require(value == 12345);
    } else {
      float value = 0.5f;
      if (fields.readF(w, d, value)) require(std::isfinite(value));
      else require(value == 0.5f);
    }
  }
  return 0;
}
