// The run title entry, driven by key scripts: the keys that keep, replace
// and restart the title, and how the screen shows it.
#include "forms/run_title_form.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "forms/form_rig.h"
#include "support/stray_keys.h"

namespace lamso5::forms {
namespace {

using namespace std::string_literals;
const std::string Up = "\0H"s, Left = "\0K"s, Home = "\0G"s, Delete = "\0S"s;

struct TitleCase {
  const char* name;
  std::string keys;
  const char* expected;  // the title starts as "OLD TITLE OF TWENTY!"
};

class RunTitle : public ::testing::TestWithParam<TitleCase> {};

TEST_P(RunTitle, EditsInPlace) {
  const TitleCase& c = GetParam();
  FormRig rig;
  rig.data.runTitle.assign("OLD TITLE OF TWENTY!");
  rig.keys(c.keys).runToEnd(editRunTitle);
  EXPECT_EQ(rig.data.runTitle.view(), c.expected);
  const auto screen = rig.screen();
  EXPECT_EQ(screen.text(7, 10, 20), c.expected);
  EXPECT_EQ(screen.rowTrimmed(10), "         Modify the above RUN TITLE again (Y/N)? " +
                                       c.keys.substr(c.keys.size() - 1));
}

INSTANTIATE_TEST_SUITE_P(
    Keys, RunTitle,
    ::testing::Values(TitleCase{"CrKeeps", CR + "N", "OLD TITLE OF TWENTY!"},
                      TitleCase{"F2Keeps", F2 + "n", "OLD TITLE OF TWENTY!"},
                      TitleCase{"ShortTitleBlanksTheRest", "ROAD 7" + CR + "N",
                                "ROAD 7              "},
                      TitleCase{"TwentiethCharacterEnds", "ABCDEFGHIJKLMNOPQRST" + std::string("N"),
                                "ABCDEFGHIJKLMNOPQRST"},
                      // Y restarts at the first character of the title as it
                      // now stands; other answers only repeat the question.
                      TitleCase{"AgainFromTheStart", "AB" + CR + "x" + "y" + "Z" + CR + "N",
                                "Z                   "},
                      // Arrows, F1, F2, Home, Delete and Tab are no text.
                      TitleCase{"KeysThatAreNoCharactersAreNotStored",
                                "A" + Up + F1 + F2 + Left + Home + Delete + "\t" + "B" + CR + "N",
                                "AB                  "}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RunTitleScreen, StrayKeysAtTheQuestionOnlyAskAgain) {
  for (const testsupport::StrayKey& stray : testsupport::strayKeys) {
    FormRig rig;
    rig.data.runTitle.assign("KEPT");
    rig.keys(CR);
    stray.press(rig.console);
    rig.keys("n").runToEnd(editRunTitle);
    EXPECT_EQ(rig.data.runTitle.view(), "KEPT                ") << stray.name;
    const auto screen = rig.screen();
    EXPECT_EQ(screen.rowTrimmed(10), "         Modify the above RUN TITLE again (Y/N)? n") << stray.name;
    // The question echoes what it reads, so the bell key rings too.
    const int echoedBells = std::string_view(stray.name) == "bell" ? 1 : 0;
    EXPECT_EQ(screen.bellCount(), stray.extendedKeys + echoedBells) << stray.name;
  }
}

TEST(RunTitleScreen, HeadingUnderlinedBlueAndTitleInYellow) {
  FormRig rig;
  rig.data.runTitle.assign("PAVEMENT");
  rig.keys(CR + "N").runToEnd(editRunTitle);
  const auto screen = rig.screen();
  EXPECT_EQ(screen.rowTrimmed(5), "         Enter/Modify the following RUN TITLE:");
  EXPECT_TRUE(screen.underlined(5, 10));
  EXPECT_EQ(screen.attribute(5, 10) & 0x0F, 0x01);
  EXPECT_FALSE(screen.underlined(7, 10));
  EXPECT_EQ(screen.attribute(7, 10), 0x0E);
}

}  // namespace
}  // namespace lamso5::forms
