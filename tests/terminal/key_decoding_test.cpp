// Key decoding: byte sequences of Linux terminals and DOS key scripts to
// (normal, code) key events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_console.h"
#include "terminal/keys.h"

namespace lamso5::terminal {
namespace {

using testsupport::ScriptedConsole;

// Feeds scripted bytes to a KeyDecoder and compares the key events that come out with the expected
// list. Each table row runs as its own parameterized test: its bytes go into a ScriptedConsole,
// decodeAll drains it, and the whole list is compared, so a surplus or missing key fails as well
// as a wrong one. The timing tests put a gap into the script, because a pause decides whether an
// escape byte stands alone or opens a sequence. The last test reads through the free function
// decodeKey instead of a decoder object.
struct KeyCase {
  const char* name;
  std::string bytes;
  std::vector<KeyEvent> keys;
};

std::vector<KeyEvent> decodeAll(ScriptedConsole& console) {
  // One decoder serves the whole script, so anything it remembers between keys stays in force.
  KeyDecoder decoder;
  std::vector<KeyEvent> keys;
  try {
    // The loop has no exit of its own: read throws InputClosed when the script runs out, and the
    // keys collected so far are returned.
    for (;;) keys.push_back(decoder.read(console));
  } catch (const InputClosed&) {
  }
  return keys;
}

constexpr KeyEvent ext(int code) { return extendedKey(code); }
constexpr KeyEvent ord(int code) { return characterKey(code); }

// Rows with a NUL give an explicit length, since a bare literal would end at its first zero byte.
// "\xC3" "a" is split because a hex escape swallows every hex digit after it, and 'a' is one.
const KeyCase keyCases[] = {
    {"digit", "2", {ord(50)}},
    {"dos extended F2", std::string("\0<", 2), {ext(60)}},
    {"dos extended F1", std::string("\0;", 2), {ext(59)}},
    {"dos extended code zero", std::string("\0\0", 2), {ext(0)}},
    {"high code unsigned", "\xE9", {ord(0xE9)}},
    {"xterm F1", "\x1bOP", {ext(59)}},
    {"xterm F2", "\x1bOQ", {ext(60)}},
    {"vt220 F1", "\x1b[11~", {ext(59)}},
    {"vt220 F2", "\x1b[12~", {ext(60)}},
    {"linux console F1", "\x1b[[A", {ext(59)}},
    {"linux console F2", "\x1b[[B", {ext(60)}},
    {"modifier F1", "\x1b[1;2P", {ext(59)}},
    {"modifier F2", "\x1b[1;5Q", {ext(60)}},
    {"ss3 modifier F2", "\x1bO2Q", {ext(60)}},
    {"F3 not F1 or F2", "\x1bOR", {ext(61)}},
    {"F5 not F1 or F2", "\x1b[15~", {ext(63)}},
    {"up", "\x1b[A", {ext(72)}},
    {"down", "\x1b[B", {ext(80)}},
    {"right", "\x1b[C", {ext(77)}},
    {"left", "\x1b[D", {ext(75)}},
    {"application up", "\x1bOA", {ext(72)}},
    {"application left", "\x1bOD", {ext(75)}},
    {"ctrl up", "\x1b[1;5A", {ext(72)}},
    {"home", "\x1b[H", {ext(71)}},
    {"end", "\x1b[F", {ext(79)}},
    {"ss3 home", "\x1bOH", {ext(71)}},
    {"ss3 end", "\x1bOF", {ext(79)}},
    {"vt220 home", "\x1b[1~", {ext(71)}},
    {"vt220 end", "\x1b[4~", {ext(79)}},
    {"rxvt home", "\x1b[7~", {ext(71)}},
    {"rxvt end", "\x1b[8~", {ext(79)}},
    {"page up", "\x1b[5~", {ext(73)}},
    {"page down", "\x1b[6~", {ext(81)}},
    {"insert", "\x1b[2~", {ext(82)}},
    {"delete", "\x1b[3~", {ext(83)}},
    {"unknown sequence dropped", "\x1b[99~x", {ord('x')}},
    {"DEL is backspace", "\x7f", {ord(8)}},
    {"ctrl-h is backspace", "\b", {ord(8)}},
    {"CR is enter", "\r", {ord(13)}},
    {"LF is enter", "\n", {ord(13)}},
    {"CR LF is one enter", "\r\n5", {ord(13), ord('5')}},
    {"CR CR is two enters", "\r\r", {ord(13), ord(13)}},
    {"LF LF is two enters", "\n\n", {ord(13), ord(13)}},
    {"lone ESC at end of script", "\x1b", {ord(27)}},
    {"ESC ESC", "\x1b\x1b", {ord(27)}},
    {"utf8 e acute", "\xC3\xA9", {ord(0x82)}},
    {"utf8 box vertical", "\xE2\x94\x82", {ord(0xB3)}},
    {"utf8 outside code page dropped", "\xE2\x82\xAC" "a", {ord('a')}},
    {"invalid utf8 keeps both bytes", "\xC3" "a", {ord(0xC3), ord('a')}},
    {"ctrl-f", "\x06", {ord(6)}},
};

class KeyDecoding : public ::testing::TestWithParam<KeyCase> {};

TEST_P(KeyDecoding, BytesGiveKeyEvents) {
  ScriptedConsole console;
  console.bytes(GetParam().bytes);
  EXPECT_EQ(decodeAll(console), GetParam().keys);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyDecoding, ::testing::ValuesIn(keyCases),
                         [](const auto& info) {
                           std::string n = info.param.name;
                           // GoogleTest takes only letters, digits and underscores here, so
                           // "ctrl-h is backspace" becomes "ctrl_h_is_backspace"; names must stay
                           // distinct after this.
                           for (char& c : n)
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           return n;
                         });

TEST(KeyDecodingTiming, LoneEscapeBeforeAPauseIsTheEscapeKey) {
  ScriptedConsole console;
  // Without the gap these three bytes would be the up arrow, code 72.
  console.bytes("\x1b").gap().bytes("[A");
  EXPECT_EQ(decodeAll(console), (std::vector<KeyEvent>{ord(27), ord('['), ord('A')}));
}

TEST(KeyDecodingTiming, SequenceBrokenOffByAPauseIsDropped) {
  ScriptedConsole console;
  // Without the pause the 7 would be a further digit of the parameter.
  console.bytes("\x1b[1").gap().bytes("7");
  EXPECT_EQ(decodeAll(console), (std::vector<KeyEvent>{ord('7')}));
}

TEST(KeyDecodingFreeFunction, ReadsOneKey) {
  ScriptedConsole console;
  // The 9 directly behind F2 must survive for the next call.
  console.bytes("\x1bOQ9");
  EXPECT_EQ(decodeKey(console), ext(60));
  EXPECT_EQ(decodeKey(console), ord('9'));
  EXPECT_THROW(decodeKey(console), InputClosed);
}

}  // namespace
}  // namespace lamso5::terminal
