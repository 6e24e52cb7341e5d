// Control characters in text that came from a file (titles, station
// names), made harmless before the text reaches a terminal: escaped in CSV
// and in messages, or shown as their code page 437 glyphs.
#pragma once

#include <string>
#include <string_view>

namespace lamso5::text {

// The UTF-8 text with every control character (U+0000 to U+001F, U+007F
// and U+0080 to U+009F) written as \uXXXX, as JSON writes it; the rest as
// it was.
std::string escapedControls(std::string_view text);
// The UTF-8 text with U+0000 to U+001F and U+007F as the glyphs code page
// 437 shows for those bytes (ESC as U+2190, NUL as a blank), and the
// controls U+0080 to U+009F, which it has no glyph for, as "?".
std::string controlsAsGlyphs(std::string_view text);

}  // namespace lamso5::text
