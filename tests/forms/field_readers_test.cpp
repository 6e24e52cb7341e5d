// The field readers driven by key scripts: the value or text left behind,
// the exit code, and the exact bytes echoed (bells and erasures included).
#include "forms/field_readers.h"

#include <gtest/gtest.h>

#include <string>

#include "support/scripted_console.h"
#include "terminal/terminal.h"

namespace lamso5::forms {
namespace {

using namespace std::string_literals;

// Keys as a DOS key script sends them: an extended key is 0 and its code.
const std::string F1 = "\0;"s, F2 = "\0<"s, Up = "\0H"s;
const std::string CR = "\r", BS = "\b", CtrlF = "\x06";

std::string blanks(int n) { return std::string(static_cast<std::size_t>(n), ' '); }
std::string erasures(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += "\b \b";
  return s;
}
// The answer to a bad numeric entry in a field of width w.
std::string rejected(int w) { return "\a" + erasures(w) + "\a"; }

struct KeyRun {
  testsupport::ScriptedConsole console;
  terminal::Terminal terminal{console};
  explicit KeyRun(const std::string& keys) { console.bytes(keys); }
};

// A numeric field's script and what it must leave: the value, the exit
// code, the exact echo and how many keys were not read.
template <typename T>
struct NumericCase {
  const char* name;
  int width;
  std::string keys;
  T expectedValue;
  FieldExit expectedExit;
  std::string expectedEcho;
  std::size_t keysLeft = 0;
};

template <typename T, typename Reader>
void expectField(const NumericCase<T>& c, T startValue, Reader read) {
  KeyRun run(c.keys);
  T value = startValue;
  const FieldExit exit = read(run.terminal, value, c.width);
  EXPECT_EQ(value, c.expectedValue);
  EXPECT_EQ(exit, c.expectedExit);
  EXPECT_EQ(run.console.output(), c.expectedEcho);
  EXPECT_EQ(run.console.remainingInput(), c.keysLeft);
}

using RealCase = NumericCase<float>;  // the field starts at 3.5
class RealFieldTable : public ::testing::TestWithParam<RealCase> {};
TEST_P(RealFieldTable, ValueExitAndEcho) { expectField(GetParam(), 3.5f, readRealField); }

INSTANTIATE_TEST_SUITE_P(
    Keys, RealFieldTable,
    ::testing::Values(
        RealCase{"CrKeeps", 10, CR, 3.5f, FieldExit::Completed, ""},
        RealCase{"F1", 10, F1, 3.5f, FieldExit::F1, ""},
        RealCase{"CtrlFIsF1", 10, CtrlF, 3.5f, FieldExit::F1, ""},
        RealCase{"F2", 10, F2, 3.5f, FieldExit::F2, ""},
        RealCase{"BackspaceFirstIsF2", 10, BS, 3.5f, FieldExit::F2, ""},
        RealCase{"FivePoint", 10, "5." + CR, 5.0f, FieldExit::Completed, "5." + blanks(8)},
        RealCase{"PointFive", 10, ".5" + CR, 0.5f, FieldExit::Completed, ".5" + blanks(8)},
        RealCase{"Negative", 10, "-12.25" + CR, -12.25f, FieldExit::Completed, "-12.25" + blanks(4)},
        RealCase{"TenthCharCompletes", 10, "1234567.89" + CR, 1234567.89f, FieldExit::Completed, "1234567.89", 1},
        RealCase{"LoneMinus", 10, "-" + CR + CR, 3.5f, FieldExit::Completed, "-" + blanks(9) + rejected(10)},
        RealCase{"LonePlus", 10, "+" + CR + CR, 3.5f, FieldExit::Completed, "+" + blanks(9) + rejected(10)},
        RealCase{"LonePoint", 10, "." + CR + CR, 3.5f, FieldExit::Completed, "." + blanks(9) + rejected(10)},
        RealCase{"MinusPoint", 10, "-." + CR + CR, 3.5f, FieldExit::Completed, "-." + blanks(8) + rejected(10)},
        RealCase{"MinusBetweenDigits", 10, "1-2" + CR + CR, 3.5f, FieldExit::Completed,
                 "1-2" + blanks(7) + rejected(10)},
        RealCase{"SecondPoint", 10, "1.2." + CR + F2, 3.5f, FieldExit::F2,
                 "1.2." + blanks(6) + rejected(10)},
        RealCase{"RetryAfterError", 4, "-" + CR + "7" + CR, 7.0f, FieldExit::Completed,
                 "-   " + rejected(4) + "7   "},
        RealCase{"LetterFirstRings", 10, "x" + CR, 3.5f, FieldExit::Completed, "\a"},
        RealCase{"UpFirstRings", 10, Up + CR, 3.5f, FieldExit::Completed, "\a"},
        RealCase{"LetterInsideRings", 10, "1E" + CR, 1.0f, FieldExit::Completed, "1\a" + blanks(9)},
        RealCase{"FunctionKeyInsideRings", 10, "1" + F1 + F2 + CR, 1.0f, FieldExit::Completed,
                 "1\a\a" + blanks(9)},
        // Scan code 53 is the code of "5", yet an extended key is no digit.
        RealCase{"ExtendedDigitRings", 10, "1" + "\0"s + "5" + CR, 1.0f, FieldExit::Completed, "1\a" + blanks(9)},
        RealCase{"BackspaceEdits", 10, "19" + BS + "2" + CR, 12.0f, FieldExit::Completed,
                 "19\b \b2" + blanks(8)},
        // The second Backspace finds the buffer empty: it rings and leaves
        // the cursor on the field's first column.
        RealCase{"ErasedToEmpty", 10, "1" + BS + BS + CR + CR, 3.5f, FieldExit::Completed,
                 "1\b \b\a" + blanks(10) + rejected(10)},
        RealCase{"WidthOneCompletesAtOnce", 1, "8" + CR, 8.0f, FieldExit::Completed, "8", 1}),
    [](const auto& info) { return std::string(info.param.name); });

using IntCase = NumericCase<std::int32_t>;  // the field starts at 4
class IntegerFieldTable : public ::testing::TestWithParam<IntCase> {};
TEST_P(IntegerFieldTable, ValueExitAndEcho) { expectField(GetParam(), std::int32_t{4}, readIntegerField); }

INSTANTIATE_TEST_SUITE_P(
    Keys, IntegerFieldTable,
    ::testing::Values(
        IntCase{"CrKeeps", 2, CR, 4, FieldExit::Completed, ""},
        IntCase{"BackspaceFirstIsF2", 2, BS, 4, FieldExit::F2, ""},
        IntCase{"CtrlFIsF1", 2, CtrlF, 4, FieldExit::F1, ""},
        IntCase{"WidthOneCompletesAtOnce", 1, "3" + CR, 3, FieldExit::Completed, "3", 1},
        IntCase{"TwoDigitsComplete", 2, "10" + CR, 10, FieldExit::Completed, "10", 1},
        IntCase{"MinusZero", 2, "-0", 0, FieldExit::Completed, "-0"},
        IntCase{"Negative", 3, "-7" + CR, -7, FieldExit::Completed, "-7 "},
        IntCase{"PointOnlyRings", 2, "." + CR, 4, FieldExit::Completed, "\a"},
        IntCase{"PointInsideRings", 3, "1." + CR, 1, FieldExit::Completed, "1\a  "},
        IntCase{"Overflow", 5, "40000" + CR, 4, FieldExit::Completed, "40000" + rejected(5)},
        IntCase{"LargestAccepted", 5, "32767", 32767, FieldExit::Completed, "32767"},
        IntCase{"LoneSign", 2, "+" + CR + F1, 4, FieldExit::F1, "+ " + rejected(2)},
        // Below -32559 a value converts cleanly yet is not stored.
        IntCase{"BelowStoreBand", 6, "-32600", 4, FieldExit::Completed, "-32600"}),
    [](const auto& info) { return std::string(info.param.name); });

struct TextCase {
  const char* name;
  std::string keys;
  std::string expectedText;  // the field starts as "VWXYZ"
  FieldExit expectedExit;
  std::string expectedEcho;
  std::size_t keysLeft = 0;
};

class TextFieldTable : public ::testing::TestWithParam<TextCase> {};

TEST_P(TextFieldTable, TextExitAndEcho) {
  const TextCase& c = GetParam();
  KeyRun run(c.keys);
  std::string text = "VWXYZ";
  const FieldExit exit = readTextField(run.terminal, text);
  EXPECT_EQ(text, c.expectedText);
  EXPECT_EQ(exit, c.expectedExit);
  EXPECT_EQ(run.console.output(), c.expectedEcho);
  EXPECT_EQ(run.console.remainingInput(), c.keysLeft);
}

INSTANTIATE_TEST_SUITE_P(
    Keys, TextFieldTable,
    ::testing::Values(
        TextCase{"CrKeeps", CR, "VWXYZ", FieldExit::Completed, ""},
        TextCase{"F1", F1, "VWXYZ", FieldExit::F1, ""},
        TextCase{"F2", F2, "VWXYZ", FieldExit::F2, ""},
        TextCase{"CrBlanksTheRest", "ab" + CR, "ab   ", FieldExit::Completed, "ab   "},
        TextCase{"BackspaceOnFirstIgnored", BS + "ab" + CR, "ab   ", FieldExit::Completed, "ab   "},
        TextCase{"BackspaceErases", "abc" + BS + CR, "ab   ", FieldExit::Completed, "abc\b \b   "},
        TextCase{"LastCharacterEnds", "abcde" + CR, "abcde", FieldExit::Completed, "abcde", 1},
        // Extended keys are no characters: they ring and are not stored.
        TextCase{"ExtendedKeyFirstRings", Up + CR, "VWXYZ", FieldExit::Completed, "\a"},
        TextCase{"FunctionKeysLaterRing", "a" + F1 + F2 + CR, "a    ", FieldExit::Completed, "a\a\a    "},
        TextCase{"TabRings", "a\tb" + CR, "ab   ", FieldExit::Completed, "a\ab   "},
        // Ctrl-F is no F1 here, and as a control character no text either.
        TextCase{"NoCtrlFAlternative", CtrlF + CR, "VWXYZ", FieldExit::Completed, "\a"},
        TextCase{"CodePageCharactersTaken", "\x82t\xe9" + CR, "\x82t\xe9  ", FieldExit::Completed,
                 "\u00e9t\u0398  "}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lamso5::forms
