// The typed record builder: each call appends one field in its form.
#include "text/record.h"

#include "text/number_format.h"

namespace lamso5::text {

Record& Record::text(std::string_view s) {
  text_ += s;
  return *this;
}

Record& Record::a(std::string_view s, int w) { return text(formatA(s, w)); }
Record& Record::i(long long v, int w) { return text(formatI(v, w)); }
Record& Record::f(double v, int w, int d) { return text(formatF(v, w, d)); }
Record& Record::e(double v, int w, int d) { return text(formatE(v, w, d)); }

Record& Record::x(int n) {
  if (n > 0) text_.append(static_cast<std::size_t>(n), ' ');
  return *this;
}

}  // namespace lamso5::text
