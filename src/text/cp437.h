// The PC character set (code page 437) and its Unicode equivalents: what a
// byte of a screen image or an echoed key looks like on a UTF-8 terminal.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace lamso5::text {

// The Unicode character shown for a code page 437 byte. The control codes
// 1 to 31 and 127 give their PC glyphs; 0 gives a blank.
char32_t cp437ToUnicode(std::uint8_t byte);
// The code page 437 byte (128 to 255) for a Unicode character, or -1 when
// the character has no such byte. ASCII maps to itself.
int unicodeToCp437(char32_t character);

// UTF-8 encoding of one character.
std::string utf8(char32_t character);
// UTF-8 text of a code page 437 byte.
std::string cp437ToUtf8(std::uint8_t byte);
// Whether every byte of the text is ASCII (below 128), so that code page 437
// and UTF-8 read it alike.
bool isAscii(std::string_view text);
// A code page 437 text field as UTF-8: its trailing blanks dropped, every
// byte other than printable ASCII as its glyph (as the screen shows it).
std::string cp437FieldToUtf8(std::string_view field);

}  // namespace lamso5::text
