// Fixed-column formatted reading of one data-file line: Aw, Iw, Fw.d.
// Blanks (and tabs in real fields) are ignored, an all-blank field is 0, a
// real without a point gets an implied one before its last d digits, an
// exponent may be "E", "D" or a bare sign ("1.5-3"), and a comma ends a
// numeric field early. A line shorter than the layout reads as if padded.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lamso5::text {

class FieldReader {
 public:
  explicit FieldReader(std::string_view line) : line_(line) {}

  std::string readA(int w);
  // false on a conversion error; out is then unchanged.
  bool readI(int w, std::int32_t& out);
  bool readF(int w, int d, float& out);

 private:
  // The next w columns (fewer at the end of the line); a numeric field ends
  // at a comma, and the field after it starts right behind the comma.
  std::string_view nextField(int w, bool numeric);

  std::string_view line_;
  std::size_t pos_ = 0;
};

}  // namespace lamso5::text
