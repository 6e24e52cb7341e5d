// Control characters of titles and station names: escaped as JSON writes
// them, or shown as their code page 437 glyphs; other text unchanged.
#include "text/control_characters.h"

#include <gtest/gtest.h>

#include <string>

namespace lamso5::text {
namespace {

TEST(ControlCharacters, AreEscapedOrShownAsTheirGlyphsAndOtherTextIsKept) {
  const struct {
    std::string text;
    std::string escaped;
    std::string glyphs;
  } cases[] = {
      {"plain title", "plain title", "plain title"},
      {std::string("A\0B", 3), "A\\u0000B", "A B"},
      {"bell\a", "bell\\u0007", "bell\u2022"},
      {"\x1b[2J", "\\u001b[2J", "\u2190[2J"},
      {"CR\r\nLF", "CR\\u000d\\u000aLF", "CR\u266a\u25d9LF"},
      {"del\x7f", "del\\u007f", "del\u2302"},
      {"csi\u009b2J", "csi\\u009b2J", "csi?2J"},
      // Letters beyond ASCII, a backslash and the glyphs themselves stay.
      {"r\u00e9sum\u00e9 \\ \u2190 \u00a0", "r\u00e9sum\u00e9 \\ \u2190 \u00a0", "r\u00e9sum\u00e9 \\ \u2190 \u00a0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.escaped);
    EXPECT_EQ(escapedControls(c.text), c.escaped);
    EXPECT_EQ(controlsAsGlyphs(c.text), c.glyphs);
  }
}

}  // namespace
}  // namespace lamso5::text
