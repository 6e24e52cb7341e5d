// Escaping control characters, or showing them as code page 437 glyphs.
#include "text/control_characters.h"

#include <cstdint>
#include <cstdio>

#include "text/cp437.h"

namespace lamso5::text {
namespace {

// The control character at text[i], or -1; length is its UTF-8 length.
int controlAt(std::string_view text, std::size_t i, std::size_t& length) {
  const auto byte = static_cast<std::uint8_t>(text[i]);
  length = 1;
  if (byte < 0x20 || byte == 0x7F) return byte;
  // U+0080 to U+009F are C2 80 to C2 9F.
  if (byte == 0xC2 && i + 1 < text.size()) {
    const auto next = static_cast<std::uint8_t>(text[i + 1]);
    if (next >= 0x80 && next <= 0x9F) {
      length = 2;
      return next;
    }
  }
  return -1;
}

template <typename Replace>
std::string replacedControls(std::string_view text, Replace replace) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    std::size_t length = 1;
    const int control = controlAt(text, i, length);
    if (control < 0)
      out += text[i];
    else
      out += replace(control);
    i += length;
  }
  return out;
}

}  // namespace

std::string escapedControls(std::string_view text) {
  return replacedControls(text, [](int control) {
    char escaped[16];  // room for any unsigned in %04x, which the sanitized build's checks ask for
    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(control));
    return std::string(escaped);
  });
}

std::string controlsAsGlyphs(std::string_view text) {
  return replacedControls(text, [](int control) {
    if (control >= 0x80) return std::string("?");
    return utf8(cp437ToUnicode(static_cast<std::uint8_t>(control)));
  });
}

}  // namespace lamso5::text
