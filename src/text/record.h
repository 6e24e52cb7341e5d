// A typed record builder: one output record assembled field by field, in
// the order of its layout (`Record().x(4).text("Z=").f(z, 7, 2)`).
#pragma once

#include <string>
#include <string_view>

namespace lamso5::text {

class Record {
 public:
  Record() = default;
  explicit Record(std::string_view text) : text_(text) {}

  Record& text(std::string_view s);      // literal text, or A with no width
  Record& a(std::string_view s, int w);  // Aw
  Record& i(long long v, int w);         // Iw
  Record& f(double v, int w, int d);     // Fw.d
  Record& e(double v, int w, int d);     // Ew.d
  Record& x(int n);                      // nX

  const std::string& str() const { return text_; }

 private:
  std::string text_;
};

}  // namespace lamso5::text
