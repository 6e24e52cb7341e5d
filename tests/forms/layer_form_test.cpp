// The elastic layer form driven by key scripts: deletion, the number of
// layers, F2 in its fields, the rigid base band and interface question.
#include <gtest/gtest.h>

#include <string>

#include "form_rig.h"
#include "forms/layer_form.h"

namespace lamso5::forms {
namespace {

const std::string Blank10(10, ' ');
const char* const BandMessage = "Bottom Poisson Ratio must be >.752 or <.748, Please re-enter";
const char* const InterfaceQuestion =
    "Does the base have a Full Friction (FF) or No Friction (NF) interface?";

void setLayers(ProblemDataSet& d, int count) {
  d.layerCount = count;
  for (int i = 0; i < MaxLayers; ++i) {
    d.thickness[i] = static_cast<float>(2 * (i + 1));
    d.poissonRatio[i] = 0.30f + 0.05f * static_cast<float>(i);
    d.modulus[i] = 1000.0f * static_cast<float>(i + 1);
  }
}

TEST(LayerForm, DeletingLayerTwoOfFourMovesTheLowerLayersUp) {
  FormRig rig;
  rig.state.editMode = EditMode::Modify;
  setLayers(rig.data, 4);
  rig.data.thickness[3] = 0.0f;  // semi-infinite bottom
  // Delete 2, then none; keep the count of 3 and skip the table.
  rig.keys("2" + std::string("0") + CR + F2 + F2).runToEnd(editLayerData);

  const ProblemDataSet& d = rig.data;
  EXPECT_EQ(d.layerCount, 3);
  EXPECT_EQ(d.thickness, (std::array<float, 5>{2, 6, 0, 0, 0}));
  EXPECT_EQ(d.poissonRatio, (std::array<float, 5>{0.30f, 0.30f + 0.05f * 2, 0.30f + 0.05f * 3, 0, 0}));
  EXPECT_EQ(d.modulus, (std::array<float, 5>{1000, 3000, 4000, 0, 0}));
  EXPECT_EQ(rig.base.bottomThickness, 0.0f);

  const auto screen = rig.screen();
  EXPECT_EQ(screen.text(4, 27, 1), "3");
  EXPECT_EQ(screen.text(12, 12, 1), "2");
  EXPECT_EQ(screen.text(12, 27, 10), "      6.00");
  EXPECT_EQ(screen.text(14, 12, 1), "3");
  EXPECT_EQ(screen.text(14, 47, 10), "       .45");
  EXPECT_EQ(screen.text(14, 65, 10), "   4000.00");
  // The unused rows are erased, the box border included.
  EXPECT_EQ(screen.text(16, 12, 69), std::string(69, ' '));
  EXPECT_EQ(screen.text(16, 6, 1), "│");
  EXPECT_EQ(screen.rowTrimmed(23), "F1: Modify This Screen; F2: Return To Screen 1.2");
  EXPECT_EQ(screen.rowTrimmed(24), "");
}

TEST(LayerForm, DeleteQuestionOnlyAfterF1InTheCreatePath) {
  FormRig rig;
  rig.state.editMode = EditMode::Create;
  setLayers(rig.data, 2);
  // First visit: no question, F2 on the count, F1 at the end. Second pass:
  // the question takes the 0, then F2 on the count and at the end.
  rig.keys(F2 + F1 + "0" + F2 + F2).runToEnd(editLayerData);
  EXPECT_EQ(rig.state.layerEditRequested, 1);
  EXPECT_EQ(rig.data.layerCount, 2);
}

struct CountCase {
  const char* name;
  int storedCount;
  std::string keys;
  int cursorColumn;  // where the next digit will be typed
  std::string shownAt26To27;
};

class LayerCountRejection : public ::testing::TestWithParam<CountCase> {};

// An out-of-range count is erased left of the cursor, without a message.
TEST_P(LayerCountRejection, ErasesWithoutMessage) {
  const CountCase& c = GetParam();
  FormRig rig;
  rig.state.editMode = EditMode::Create;
  setLayers(rig.data, 2);
  rig.data.layerCount = c.storedCount;
  rig.keys(c.keys).runUntilKeysEnd(editLayerData);
  const auto screen = rig.screen();
  EXPECT_EQ(screen.cursorRow(), 4);
  EXPECT_EQ(screen.cursorColumn(), c.cursorColumn);
  EXPECT_EQ(screen.text(4, 26, 2), c.shownAt26To27);
  EXPECT_EQ(screen.rowTrimmed(24), "");
  EXPECT_EQ(screen.bellCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, LayerCountRejection,
    ::testing::Values(CountCase{"TypedSeven", 2, "7", 27, "  "},
                      // Nothing typed: the erase lands one column left. (A
                      // count above 5 from a file is taken as 5 on entry.)
                      CountCase{"NegativeFromFileKept", -1, CR, 26, " *"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayerForm, ZeroLayersEmptiesTheTableAndSkipsTheRigidBase) {
  FormRig rig;
  rig.state.editMode = EditMode::Create;
  setLayers(rig.data, 3);
  rig.base = {5.0f, 33.0f};
  rig.keys("0" + F2).runToEnd(editLayerData);
  EXPECT_EQ(rig.data.layerCount, 0);
  EXPECT_EQ(rig.data.thickness, (std::array<float, 5>{}));
  EXPECT_EQ(rig.data.poissonRatio, (std::array<float, 5>{}));
  EXPECT_EQ(rig.data.modulus, (std::array<float, 5>{}));
  EXPECT_EQ(rig.base.bottomThickness, 0.0f);
  EXPECT_EQ(rig.base.rigidBaseDepth, 33.0f);  // kept for a semi-infinite bottom
  const auto screen = rig.screen();
  for (int row = 10; row <= 18; row += 2) EXPECT_EQ(screen.text(row, 12, 69), std::string(69, ' '));
}

struct SkipCase {
  const char* name;
  std::string keys;
  int layerCount;
  bool unusedZeroed;
  RigidBaseInfo base;
};

class LayerFormF2 : public ::testing::TestWithParam<SkipCase> {};

TEST_P(LayerFormF2, SkipsToTheEnd) {
  const SkipCase& c = GetParam();
  FormRig rig;
  rig.state.editMode = EditMode::Create;
  setLayers(rig.data, 3);
  rig.base = {1.0f, 1.0f};
  rig.keys(c.keys).runToEnd(editLayerData);
  EXPECT_EQ(rig.data.layerCount, c.layerCount);
  for (int i = c.layerCount; i < MaxLayers; ++i)
    EXPECT_EQ(rig.data.thickness[i] == 0.0f, c.unusedZeroed) << "layer " << i + 1;
  EXPECT_EQ(rig.base.bottomThickness, c.base.bottomThickness);
  EXPECT_EQ(rig.base.rigidBaseDepth, c.base.rigidBaseDepth);
  const auto screen = rig.screen();
  EXPECT_EQ(screen.text(14, 12, 1) == " ", c.unusedZeroed) << "layer 3 row";
}

INSTANTIATE_TEST_SUITE_P(
    Fields, LayerFormF2,
    ::testing::Values(
        // The count: nothing is erased or zeroed and RigidBaseInfo is kept.
        SkipCase{"NumberOfLayers", F2 + F2, 3, false, {1.0f, 1.0f}},
        // A layer field: the rest is closed and the rigid base steps run
        // (F2 answers the interface question).
        SkipCase{"Thickness", "1" + F2 + F2 + F2, 1, true, {2.0f, 2.0f}},
        SkipCase{"PoissonRatio", "2" + CR + F2 + F2 + F2, 2, true, {4.0f, 6.0f}},
        SkipCase{"Modulus", "2" + CR + CR + CR + CR + CR + F2 + F2 + F2, 2, true, {4.0f, 6.0f}}),
    [](const auto& info) { return std::string(info.param.name); });

struct BandCase {
  const char* name;
  std::string bottomRatio;
  const char* question;  // on row 24 when the keys run out
};

class BottomPoissonBand : public ::testing::TestWithParam<BandCase> {};

TEST_P(BottomPoissonBand, AsksAgainInsideTheBand) {
  const BandCase& c = GetParam();
  FormRig rig;
  rig.state.editMode = EditMode::Create;
  rig.keys("1" + std::string("12") + CR + c.bottomRatio + CR + "1000" + CR)
      .runUntilKeysEnd(editLayerData);
  const auto screen = rig.screen();
  EXPECT_EQ(screen.rowTrimmed(24), c.question);
}

INSTANTIATE_TEST_SUITE_P(
    Ratios, BottomPoissonBand,
    ::testing::Values(BandCase{"Centre", ".75", BandMessage},
                      BandCase{"JustAbove748", ".7481", BandMessage},
                      BandCase{"JustBelow752", ".7519", BandMessage},
                      BandCase{"Exactly748", ".748", InterfaceQuestion},
                      BandCase{"Exactly752", ".752", InterfaceQuestion},
                      BandCase{"Ordinary", ".35", InterfaceQuestion}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayerForm, RigidBaseBandThenInterface) {
  const std::string layers = "2" + std::string("8") + CR + ".35" + CR + "400000" + CR + "12" +
                             CR + ".75" + CR + "20000" + CR;
  {
    FormRig rig;
    rig.state.editMode = EditMode::Create;
    rig.keys(layers).runUntilKeysEnd(editLayerData);
    const auto screen = rig.screen();
    EXPECT_EQ(screen.rowTrimmed(24), BandMessage);
    EXPECT_EQ(screen.text(12, 47, 10), Blank10);  // the ratio field is blanked
    EXPECT_EQ(screen.cursorRow(), 12);
    EXPECT_EQ(screen.cursorColumn(), 47);
  }
  FormRig rig;
  rig.state.editMode = EditMode::Create;
  // Still inside the band, then outside; lower case is refused, NF taken.
  rig.keys(layers + ".7501" + CR + ".76" + CR + "ff" + CR + "NF" + CR + F2)
      .runToEnd(editLayerData);
  EXPECT_EQ(rig.data.poissonRatio[1], 0.76f);
  EXPECT_EQ(rig.data.baseInterface.view(), "NF");
  EXPECT_EQ(rig.base.bottomThickness, 12.0f);
  EXPECT_EQ(rig.base.rigidBaseDepth, 20.0f);
  EXPECT_EQ(rig.data.modulus, (std::array<float, 5>{400000, 20000, 0, 0, 0}));
}

TEST(LayerForm, InterfaceKeepsOnlyTwoCharactersAndAcceptsBlanks) {
  FormRig rig;
  rig.state.editMode = EditMode::Create;
  setLayers(rig.data, 1);
  rig.data.baseInterface.assign("  ");
  // Keep everything; "FFX" fills the three-character field; then CR at once
  // on the kept "FF" accepts it as it stands.
  rig.keys(CR + CR + CR + CR + "FFX" + F2).runToEnd(editLayerData);
  EXPECT_EQ(rig.data.baseInterface.view(), "FF");

  FormRig blank;
  blank.state.editMode = EditMode::Create;
  setLayers(blank.data, 1);
  blank.keys(CR + CR + CR + CR + CR + F2).runToEnd(editLayerData);
  EXPECT_EQ(blank.data.baseInterface.view(), "  ");
}

struct ValueCheckCase {
  const char* name;
  std::string keys;  // after the count "1"
  const char* message;
  int column;
};

class LayerValueChecks : public ::testing::TestWithParam<ValueCheckCase> {};

TEST_P(LayerValueChecks, RejectsWithMessageAndBlanksTheField) {
  const ValueCheckCase& c = GetParam();
  FormRig rig;
  rig.state.editMode = EditMode::Create;
  rig.keys("1" + c.keys).runUntilKeysEnd(editLayerData);
  const auto screen = rig.screen();
  EXPECT_EQ(screen.rowTrimmed(24), c.message);
  EXPECT_EQ(screen.text(10, c.column, 10), Blank10);
}

INSTANTIATE_TEST_SUITE_P(
    Values, LayerValueChecks,
    ::testing::Values(
        ValueCheckCase{"NegativeThickness", "-1" + CR, "Thickness must be Positive, Please re-enter", 27},
        ValueCheckCase{"NegativePoisson", CR + "-.3" + CR, "Poisson Ratio must be Positive, Please re-enter", 47},
        ValueCheckCase{"PoissonOne", CR + "1" + CR, "Poisson Ratio should not be 1, Please re-enter", 47},
        ValueCheckCase{"NegativeModulus", CR + CR + "-5" + CR,
                       "Modulus of Elasticity should be Positive, Please re-enter", 65}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(LayerForm, MessageIsErasedOnceTheFieldIsReadAgain) {
  FormRig rig;
  rig.state.editMode = EditMode::Create;
  // A ratio above 1 is accepted; the message of the rejected 1 goes.
  rig.keys("1" + CR + "1" + CR + "1.5" + CR).runUntilKeysEnd(editLayerData);
  EXPECT_EQ(rig.screen().rowTrimmed(24), "");
  EXPECT_EQ(rig.data.poissonRatio[0], 1.5f);
}

TEST(LayerForm, CountBeyondCapacityFromAFileIsTakenAsFiveWithAMessage) {
  FormRig rig;
  rig.state.editMode = EditMode::Modify;
  setLayers(rig.data, 6);
  // "6" is no layer to delete; none is deleted, F2 on the count.
  rig.keys("6" + std::string("0") + F2 + F2).runToEnd(editLayerData);
  EXPECT_EQ(rig.data.layerCount, 5);
  const auto screen = rig.screen();
  EXPECT_EQ(screen.text(4, 27, 1), "5");
  EXPECT_EQ(screen.rowTrimmed(22), "        The data set had 6 layers: the first 5 are kept, the rest were dropped.");
  EXPECT_EQ(screen.text(18, 12, 1), "5");
}

TEST(LayerForm, CountBeyondCapacityFromAFileDrawsFiveLayers) {
  FormRig rig;
  rig.state.editMode = EditMode::Modify;
  setLayers(rig.data, 9);
  // 6 to 9 are not offered; delete layer 5, then none.
  rig.keys("9" + std::string("6") + "5" + "0" + F2 + F2).runToEnd(editLayerData);
  EXPECT_EQ(rig.data.layerCount, 4);
  EXPECT_EQ(rig.data.thickness, (std::array<float, 5>{2, 4, 6, 8, 0}));
}

}  // namespace
}  // namespace lamso5::forms
