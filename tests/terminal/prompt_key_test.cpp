// The answer-key matcher on a table of keys: letters in either case, and
// extended keys by the rule the question names.
#include "terminal/prompt_key.h"

#include <gtest/gtest.h>

namespace lamso5::terminal {
namespace {

struct MatchCase {
  KeyEvent key;
  const char* answers;
  ExtendedKeys extended;
  char expected;
};

TEST(MatchAnswerKey, LettersInEitherCaseAndExtendedKeysByTheNamedRule) {
  constexpr auto Nothing = ExtendedKeys::AnswerNothing;
  constexpr auto ByScanCode = ExtendedKeys::MatchByScanCode;
  const MatchCase cases[] = {
      {characterKey('y'), "YN", Nothing, 'Y'},
      {characterKey('N'), "YN", Nothing, 'N'},
      {characterKey('u'), "UC", Nothing, 'U'},
      {characterKey('x'), "YN", Nothing, 0},
      {characterKey('3'), "12", Nothing, 0},
      {characterKey('2'), "12", Nothing, '2'},
      {characterKey(0x82), "YN", Nothing, 0},
      // F9 has scan code 67, the code of "C"; Alt-N 49, the code of "1".
      {extendedKey(67), "UC", Nothing, 0},
      {extendedKey(49), "1234567", Nothing, 0},
      {extendedKey(49), "1234567", ByScanCode, '1'},
      {extendedKey(key::F1), "1234567", ByScanCode, 0},
  };
  for (const MatchCase& c : cases)
    EXPECT_EQ(matchAnswerKey(c.key, c.answers, c.extended), c.expected)
        << c.answers << " key " << c.key.code << (c.key.extended ? " extended" : "");
}

}  // namespace
}  // namespace lamso5::terminal
