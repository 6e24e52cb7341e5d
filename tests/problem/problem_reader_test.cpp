// The problem file reader: a complete file read into its description, and
// a table of faulty files with the message each must give.
#include "problem/problem_reader.h"

#include <gtest/gtest.h>

#include "problem_text.h"

namespace lamso5::problem {
namespace {

TEST(ProblemReaderTest, ReadsEveryPartOfAProblem) {
  // Uses the less common form of each part: units as an object, a rigid base and hence a thickness
  // for the last layer, two interfaces for three layers, a grid in place of points, and depths
  // both as a number and as selectors. The selectors stand for 0.1 m, the top of layer 2, and 2.4
  // m, the bottom of layer 3 on the base.
  const ProblemDescription description = readValid(R"({
    "format": "lamso5-problem/1", "title": "All parts", "engine": "converged",
    "units": {"length": "m", "stress": "kPa", "force": "N"},
    "layers": [{"thickness": 0.1, "modulus": 3e6, "poisson": 0.35},
               {"thickness": 0.3, "modulus": 2e5, "poisson": 0.4},
               {"thickness": 2, "modulus": 5e4, "poisson": 0.45}],
    "base": {"rigid": true, "friction": "none"},
    "interfaces": [{"bond": "slip", "stiffness": 1e5}, {"bond": "frictionless"}],
    "loads": [{"x": 0, "y": 0, "force": 20000, "radius": 0.15},
              {"x": 0.35, "y": 0, "pressure": 700, "radius": 0.1, "force": 21991.148575128551}],
    "grid": {"x": [0, 0.175], "y": [0, 0.1, 0.2]},
    "depths": [0.05, {"layer": 2, "at": "top"}, {"layer": 3, "at": "bottom"}]})",
                                    "all.json");
  EXPECT_EQ(description.title, "All parts");
  EXPECT_EQ(description.engine, EngineChoice::Converged);
  // Compares all three units at once; the mix of m, kPa and N belongs to neither of the named
  // systems "US" and "SI", so it can come only from the object.
  EXPECT_EQ(description.units, (Units{LengthUnit::Metre, StressUnit::Kilopascal, ForceUnit::Newton}));
  ASSERT_EQ(description.layers.size(), 3u);
  EXPECT_EQ(description.layers[2].thickness, 2.0);
  ASSERT_TRUE(description.base);
  EXPECT_EQ(description.base->friction, BaseFriction::None);
  // Interfaces are counted between adjacent layers, so three layers have two. The assertion also
  // guards the indexing below.
  ASSERT_EQ(description.interfaces.size(), 2u);
  EXPECT_EQ(description.interfaces[0].bond, BondKind::Slip);
  EXPECT_EQ(description.interfaces[0].stiffness, 1e5);
  EXPECT_EQ(description.interfaces[1].bond, BondKind::Frictionless);
  // 20000 N on a 0.15 m radius: 282942 Pa = 282.942 kPa.
  EXPECT_FALSE(description.loads[0].pressure);
  // The description keeps what the file gave apart from what was worked out: the given pressure
  // stays empty, and the completed load holds the derived one. Newtons over square metres make Pa,
  // and the division by 1000 brings them to the file's kPa. The tolerance covers rounding.
  EXPECT_NEAR(description.loads[0].completed.pressure, 20000.0 / (3.14159265358979 * 0.15 * 0.15) / 1000.0, 1e-4);
  // This load gives all three quantities, which is allowed as long as they agree: 700 kPa on a
  // radius of 0.1 m makes 700000 * pi * 0.01 = 21991.15 N. The force must come out exactly as
  // written.
  EXPECT_EQ(description.loads[1].completed.force, 21991.148575128551);
  // The grid is the product of its two lists, 2 * 3 = 6 points.
  EXPECT_EQ(expandedPoints(description).size(), 6u);
  // The second point already has the next y, so y runs faster than x. Results listed by point
  // follow this order.
  EXPECT_EQ(expandedPoints(description)[1].y, 0.1);
  ASSERT_EQ(description.depths.size(), 3u);
  // A selector is kept as written and not turned into a number, because a number would lose which
  // side of the interface was meant.
  EXPECT_EQ(std::get<LayerSelector>(description.depths[1]).at, LayerEnd::Top);
  EXPECT_EQ(description.position.fileName, "all.json");
}

TEST(ProblemReaderTest, AnArrayHoldsSeveralProblemsInOrder) {
  // The second problem differs only in its title, which is enough to tell a swapped or repeated
  // problem from the right one.
  const std::string text = "[" + std::string(twoLayers) + "," + edited(twoLayers, "Two layers", "Second") + "]";
  const ReadResult result = readProblemFile(text, "two.json");
  ASSERT_FALSE(result.error) << result.error->message();
  ASSERT_EQ(result.problems.size(), 2u);
  EXPECT_EQ(result.problems[1].title, "Second");
  // Positions count from 1 and carry the total, which lets a message say "problem 2 of 2" when the
  // file holds more than one.
  EXPECT_EQ(result.problems[1].position.index, 2);
  EXPECT_EQ(result.problems[1].position.count, 2);
}

// One faulty file and the complete message it must give. Both tables use it, the one for analyses
// and the one for backcalculation structures. The text is an owned string because most rows build
// it by editing a valid file.
struct BadFile {
  const char* name;
  std::string text;
  const char* message;
};

class BadProblemFileTest : public ::testing::TestWithParam<BadFile> {};

// The first assertion has to be fatal, since the message is read from the error afterwards. The
// wording is compared in full, so a change to any message of the reader must be made in the tables
// too.
TEST_P(BadProblemFileTest, NamesTheFileProblemFieldAndFault) {
  const ReadResult result = readProblemFile(GetParam().text, "bad.json");
  ASSERT_TRUE(result.error) << "accepted";
  // Reading is all or nothing: when the second of two problems is faulty, the sound first one is
  // not handed out either.
  EXPECT_TRUE(result.problems.empty());
  EXPECT_EQ(result.error->message(), GetParam().message);
}

// Both edits are needed together: a thickness for the last layer without a base is refused, and so
// is a base under a last layer without thickness. The base then lies at 150 + 300 = 450 mm, the
// depth that the rows below refer to.
const std::string rigid = edited(edited(twoLayers, R"({"modulus": 50)", R"({"thickness": 300, "modulus": 50)"),
                                 R"("loads")", R"("base": {"rigid": true, "friction": "full"}, "loads")");

// Faults in the JSON itself are reported by line and column, both counted from 1: in {"format" 1}
// the stray number is the eleventh character. The overflowing 1e999 belongs to these, as it fails
// while being parsed. Faults of content name the problem, its title and the field instead, with
// list entries counted from 1. Poisson's ratio has several rows to show that its range stays the
// same on a rigid base and for either engine.
std::vector<BadFile> badFiles() {
  // Some values are picked to sit at an edge. The layer number 4294967297 is 2^32 + 1, which would
  // pass as layer 1 if it were cut to 32 bits before the range check. The depth 450.01 lies just
  // below the base at 450. In SameDepthTwice the bottom of layer 1 resolves to 150, which equals
  // depths[1]. In the inconsistent load, 0.7 MPa on 100 mm makes 0.7 * pi * 10000 = 21991 N, or
  // 21.99 kN, against the 40 kN given.
  return {
        BadFile{"SyntaxError", edited(twoLayers, R"("poisson": 0.35},)", R"("poisson": 0.35})"),
                "bad.json:7:5: syntax error while parsing array - unexpected '{'; expected ']'"},
        BadFile{"SyntaxErrorOnTheFirstLine", "{\"format\" 1}",
                "bad.json:1:11: syntax error while parsing object separator - unexpected number literal; "
                "expected ':'"},
        BadFile{"Empty", "", "bad.json:1:1: syntax error while parsing value - unexpected end of input; "
                             "expected '[', '{', or a literal"},
        BadFile{"NotAnObject", "42", "bad.json: a problem file holds one problem object or an array of them, not a number"},
        BadFile{"EmptyArray", " [ ] ", "bad.json: the array holds no problem"},
        BadFile{"OtherVersion", edited(twoLayers, "lamso5-problem/1", "lamso5-problem/2"),
                "bad.json: problem 1 \"Two layers\": format: \"lamso5-problem/2\" is not a format this program "
                "reads; it reads \"lamso5-problem/1\""},
        BadFile{"NoFormat", edited(twoLayers, R"("format": "lamso5-problem/1",)", ""),
                "bad.json: problem 1 \"Two layers\": format: missing; a problem file names its format: "
                "\"format\": \"lamso5-problem/1\""},
        BadFile{"UnknownKey", edited(twoLayers, R"("modulus": 3000)", R"("modulous": 3000)"),
                "bad.json: problem 1 \"Two layers\": layers[1].modulous: unknown key; a layer has the keys "
                "\"thickness\", \"modulus\" and \"poisson\""},
        BadFile{"UnknownTopKey", edited(twoLayers, R"("title")", R"("name": 1, "title")"),
                "bad.json: problem 1 \"Two layers\": name: unknown key; a problem has the keys \"format\", "
                "\"title\", \"units\", \"layers\", \"base\", \"interfaces\", \"loads\", \"axles\", \"points\", \"grid\", "
                "\"depths\" and \"engine\""},
        BadFile{"KeyTwice", edited(twoLayers, R"("poisson": 0.45)", R"("poisson": 0.45, "poisson": 0.4)"),
                "bad.json: problem 1 \"Two layers\": layers[2].poisson: given twice"},
        BadFile{"WrongType", edited(twoLayers, R"("modulus": 3000)", R"("modulus": "3000")"),
                "bad.json: problem 1 \"Two layers\": layers[1].modulus: a number is expected, not a string"},
        BadFile{"NegativeModulus", edited(twoLayers, R"("modulus": 3000)", R"("modulus": -3000)"),
                "bad.json: problem 1 \"Two layers\": layers[1].modulus: -3000 MPa is not positive"},
        BadFile{"PoissonTooLarge", edited(twoLayers, "0.45", "0.995"),
                "bad.json: problem 1 \"Two layers\": layers[2].poisson: 0.995 lies outside 0 < poisson <= 0.5, the range of an isotropic elastic material"},
        BadFile{"PoissonZero", edited(twoLayers, "0.35", "0"),
                "bad.json: problem 1 \"Two layers\": layers[1].poisson: 0 lies outside 0 < poisson <= 0.5, the range of an isotropic elastic material"},
        BadFile{"PoissonNearThreeQuartersOnARigidBase", edited(rigid, "0.45", "0.75"),
                "bad.json: problem 1 \"Two layers\": layers[2].poisson: 0.75 lies outside 0 < poisson <= 0.5, the range of an isotropic elastic material"},
        BadFile{"PoissonJustAboveOneHalfForTheClassicEngine",
                edited(edited(twoLayers, R"("loads")", R"("engine": "classic", "loads")"), "0.45", "0.55"),
                "bad.json: problem 1 \"Two layers\": layers[2].poisson: 0.55 lies outside 0 < poisson <= 0.5, the range of an isotropic elastic material"},
        BadFile{"MissingThickness", edited(twoLayers, R"("thickness": 150, )", ""),
                "bad.json: problem 1 \"Two layers\": layers[1].thickness: missing; only the last layer may leave "
                "it out (it is then semi-infinite)"},
        BadFile{"ThicknessOfASemiInfiniteLayer", edited(twoLayers, R"({"modulus": 50)", R"({"thickness": 1, "modulus": 50)"),
                "bad.json: problem 1 \"Two layers\": layers[2].thickness: given for the last layer, which is "
                "semi-infinite unless \"base\" names a rigid base; leave out its thickness or add \"base\""},
        BadFile{"RigidBaseWithoutThickness", edited(rigid, R"("thickness": 300, )", ""),
                "bad.json: problem 1 \"Two layers\": layers[2].thickness: missing; the last layer rests on the "
                "rigid base of \"base\", so it has a thickness"},
        BadFile{"DepthBelowRigidBase", edited(rigid, "[0, 150]", "[0, 450.01]"),
                "bad.json: problem 1 \"Two layers\": depths[2]: 450.01 mm lies below the rigid base at 450 mm"},
        BadFile{"DepthAboveTheSurface", edited(twoLayers, "[0, 150]", "[-1]"),
                "bad.json: problem 1 \"Two layers\": depths[1]: -1 mm lies above the surface"},
        BadFile{"SameDepthTwice", edited(twoLayers, "[0, 150]", R"([150, 0, {"layer": 1, "at": "bottom"}])"),
                "bad.json: problem 1 \"Two layers\": depths[3]: the same depth as depths[1]"},
        BadFile{"LayerSelectorOutOfRange", edited(twoLayers, "[0, 150]", R"([0, {"layer": 3, "at": "top"}])"),
                "bad.json: problem 1 \"Two layers\": depths[2].layer: 3, but the structure has 2 layers"},
        BadFile{"LayerSelectorFarBeyondTheLayers", edited(twoLayers, "[0, 150]", R"([0, {"layer": 4294967297, "at": "top"}])"),
                "bad.json: problem 1 \"Two layers\": depths[2].layer: 4294967297, but the structure has 2 layers"},
        BadFile{"LayerSelectorBelowOne", edited(twoLayers, "[0, 150]", R"([0, {"layer": -5, "at": "top"}])"),
                "bad.json: problem 1 \"Two layers\": depths[2].layer: -5: layers are counted from 1, the top layer"},
        BadFile{"LayerSelectorNotWhole", edited(twoLayers, "[0, 150]", R"([0, {"layer": 1.5, "at": "top"}])"),
                "bad.json: problem 1 \"Two layers\": depths[2].layer: 1.5 is not a whole number"},
        BadFile{"BottomOfTheSemiInfiniteLayer", edited(twoLayers, "[0, 150]", R"([{"layer": 2, "at": "bottom"}])"),
                "bad.json: problem 1 \"Two layers\": depths[1]: layer 2 is semi-infinite: it has no bottom"},
        BadFile{"SelectorEnd", edited(twoLayers, "[0, 150]", R"([{"layer": 2, "at": "middle"}])"),
                "bad.json: problem 1 \"Two layers\": depths[1].at: \"middle\" is not one of \"top\" and \"bottom\""},
        BadFile{"LoadWithOneQuantity", edited(twoLayers, R"("force": 40, )", ""),
                "bad.json: problem 1 \"Two layers\": loads[1]: give two of \"force\", \"pressure\" and \"radius\" "
                "(only \"pressure\" given)"},
        BadFile{"LoadWithThreeInconsistentQuantities", edited(twoLayers, R"("pressure": 0.7)", R"("pressure": 0.7, "radius": 100)"),
                "bad.json: problem 1 \"Two layers\": loads[1]: force 40 kN disagrees with pressure 0.7 MPa on "
                "radius 100 mm, which make 21.99 kN; give two of the three"},
        BadFile{"LoadWithZeroPressure", edited(twoLayers, R"("pressure": 0.7)", R"("pressure": 0)"),
                "bad.json: problem 1 \"Two layers\": loads[1].pressure: 0 MPa is not positive"},
        BadFile{"LoadBeyondTheRangeOfNumbers", edited(twoLayers, R"("force": 40, "pressure": 0.7)", R"("force": 1e300, "radius": 1e-300)"),
                "bad.json: problem 1 \"Two layers\": loads[1]: the load gives a pressure beyond the range of numbers"},
        BadFile{"NoUnits", edited(twoLayers, R"("units": "SI",)", ""),
                "bad.json: problem 1 \"Two layers\": units: missing; give \"US\" (in, psi, lbf), \"SI\" (mm, MPa, "
                "kN) or an object naming \"length\", \"stress\" and \"force\""},
        BadFile{"UnknownUnit", edited(twoLayers, R"("SI")", R"({"length": "cm", "stress": "MPa", "force": "kN"})"),
                "bad.json: problem 1 \"Two layers\": units.length: \"cm\" is not one of \"mm\", \"m\" and \"in\""},
        BadFile{"InterfaceCount", edited(twoLayers, R"("loads")", R"("interfaces": [], "loads")"),
                "bad.json: problem 1 \"Two layers\": interfaces: empty; give one per pair of adjacent layers, or "
                "leave out \"interfaces\" for bonded layers"},
        BadFile{"InterfaceCountBeyondTheLayers",
                edited(twoLayers, R"("loads")", R"("interfaces": [{"bond": "bonded"}, {"bond": "bonded"}], "loads")"),
                "bad.json: problem 1 \"Two layers\": interfaces: 2 given for 2 layers; give one per pair of "
                "adjacent layers (1)"},
        BadFile{"SlipWithoutStiffness", edited(twoLayers, R"("loads")", R"("interfaces": [{"bond": "slip"}], "loads")"),
                "bad.json: problem 1 \"Two layers\": interfaces[1].stiffness: missing; a slipping interface needs "
                "its stiffness"},
        BadFile{"PointsAndGrid", edited(twoLayers, R"("depths")", R"("grid": {"x": [0], "y": [0]}, "depths")"),
                "bad.json: problem 1 \"Two layers\": grid: given beside \"points\"; give one of the two"},
        BadFile{"NumberTooLarge", edited(twoLayers, "3000", "1e999"),
                "bad.json:6:39: number overflow parsing '1e999'"},
        BadFile{"ClassicEngineAndAFrictionlessInterface",
                edited(twoLayers, R"("loads")", R"("engine": "classic", "interfaces": [{"bond": "frictionless"}], "loads")"),
                "bad.json: problem 1 \"Two layers\": engine: interfaces[1]: a frictionless interface: the classic "
                "engine takes bonded layers only; use --engine converged"},
        BadFile{"ConvergedEngineAndPoissonAboveOneHalf",
                edited(edited(twoLayers, R"("loads")", R"("engine": "converged", "loads")"), "0.45", "0.6"),
                "bad.json: problem 1 \"Two layers\": layers[2].poisson: 0.6 lies outside 0 < poisson <= 0.5, the range of an isotropic elastic material"},
        BadFile{"SecondProblemOfTwo",
                "[" + std::string(twoLayers) + "," + edited(edited(twoLayers, "Two layers", "Second"), "0.35", "1.35") + "]",
                "bad.json: problem 2 of 2 \"Second\": layers[1].poisson: 1.35 lies outside 0 < poisson <= 0.5, the range of an isotropic elastic material"},
        BadFile{"Untitled", edited(edited(twoLayers, R"("title": "Two layers",)", ""), "0.35", "-1"),
                "bad.json: problem 1 (untitled): layers[1].poisson: -1 lies outside 0 < poisson <= 0.5, the range of an isotropic elastic material"},
        BadFile{"ABackcalculationBoundInAnAnalysis", edited(twoLayers, R"("modulus": 50)", R"("modulus": 50, "fixed": true)"),
                "bad.json: problem 1 \"Two layers\": layers[2].fixed: used only by backcalculation (lamso5 "
                "backcalc), not by an analysis"},
        BadFile{"AFittedBaseDepthInAnAnalysis",
                edited(rigid, R"("friction": "full")", R"("friction": "full", "depth_fit": true)"),
                "bad.json: problem 1 \"Two layers\": base.depth_fit: used only by backcalculation (lamso5 "
                "backcalc), not by an analysis"}};
}

// The row names become test names, so a new row needs a unique name of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, BadProblemFileTest, ::testing::ValuesIn(badFiles()),
                         [](const auto& info) { return std::string(info.param.name); });

// A structure for backcalculation: seeds, ranges, a fixed layer and a
// fitted depth to the rigid base; no loads, points or depths.
constexpr std::string_view fwdStructure = R"({
  "format": "lamso5-problem/1", "title": "FWD", "units": "SI",
  "layers": [{"thickness": 150, "modulus": 3000, "poisson": 0.35, "modulus_min": 500, "modulus_max": 20000},
             {"thickness": 300, "modulus": 300, "poisson": 0.35, "fixed": true},
             {"thickness": 2000, "modulus": 80, "poisson": 0.4}],
  "base": {"rigid": true, "friction": "full", "depth_fit": true, "depth_min": 1000, "depth_max": 6000}})";

TEST(ProblemReaderTest, AStructureForBackcalculationGivesTheFitsRangesAndNeedsNoLoads) {
  // The purpose decides which keys are known and which parts are required. With it the bounds,
  // "fixed" and "depth_fit" are read, and loads, points and depths may be left out.
  const ReadResult result = readProblemFile(fwdStructure, "fwd.json", Purpose::Backcalculation);
  ASSERT_FALSE(result.error) << result.error->message();
  const ProblemDescription& description = result.problems.at(0);
  // The fit is a separate optional part beside the structure, so the seed values stay in the
  // ordinary layers and base. It is asserted because the lines below read through it.
  ASSERT_TRUE(description.fit);
  // One entry per layer in the same order, even for layers that give no bounds, so the two lists
  // can be indexed alike.
  ASSERT_EQ(description.fit->layers.size(), 3u);
  // The range has to hold the seed: 500 <= 3000 <= 20000. The table of bad structures covers a
  // bound on the wrong side of it.
  EXPECT_EQ(description.fit->layers[0].min, 500.0);
  EXPECT_EQ(description.fit->layers[0].max, 20000.0);
  EXPECT_TRUE(description.fit->layers[1].fixed);
  // A layer with neither bounds nor "fixed" is left to the fit with no range from the file. The
  // reader must keep the bounds absent and not fill in a default here.
  EXPECT_FALSE(description.fit->layers[2].min || description.fit->layers[2].max || description.fit->layers[2].fixed);
  // Present because the base has "depth_fit": true. The bounds are depths from the surface, not
  // thicknesses: the seed is 150 + 300 + 2000 = 2450 mm, between 1000 and 6000.
  ASSERT_TRUE(description.fit->baseDepth);
  EXPECT_EQ(description.fit->baseDepth->min, 1000.0);
  EXPECT_EQ(description.fit->baseDepth->max, 6000.0);
  // The parts that were left out stay empty; the reader makes up no load, point or depth in their
  // place.
  EXPECT_TRUE(description.loads.empty() && description.points.empty() && description.depths.empty());
  // The same structure is no analysis: it has no loads.
  EXPECT_TRUE(readProblemFile(fwdStructure, "fwd.json").error);
  // An analysis file serves as a structure, its loads read and checked.
  const ReadResult analysis = readProblemFile(twoLayers, "two.json", Purpose::Backcalculation);
  ASSERT_FALSE(analysis.error) << analysis.error->message();
  // Loads are not needed for this purpose but are still read when present, so the one of the
  // analysis file is kept.
  EXPECT_EQ(analysis.problems.at(0).loads.size(), 1u);
  // The fit exists even though the file has no key for it, here without a base depth, as there is
  // no rigid base whose depth could be fitted. Code that handles structures can thus count on the
  // fit part being there.
  EXPECT_FALSE(analysis.problems.at(0).fit->baseDepth);
}

// A suite of its own, because the same text can be right for one purpose and wrong for the other,
// and the purpose is an argument of the call and not a part of the row.
class BadBackcalculationStructureTest : public ::testing::TestWithParam<BadFile> {};

TEST_P(BadBackcalculationStructureTest, NamesTheFieldAndFault) {
  // The file name must stay "bad.json", as the messages in the table begin with it.
  const ReadResult result = readProblemFile(GetParam().text, "bad.json", Purpose::Backcalculation);
  ASSERT_TRUE(result.error) << "accepted";
  EXPECT_EQ(result.error->message(), GetParam().message);
}

// The rows start from a structure with seeds 3000, 300 and 80 MPa and the base at 2450 mm. A lower
// bound must be above 0 and not above the seed, and an upper bound not below it. The base depth
// has a further limit: its minimum must lie below the last layer's top at 150 + 300 = 450 mm, so
// that the last layer keeps some thickness. That is why 400 is refused.
std::vector<BadFile> badStructures() {
  // EveryLayerFixed needs three edits: layer 1 changes its bounds for "fixed", layer 3 gains it,
  // and the depth fit is taken out, since a base depth left to the fit would still be an unknown.
  // In DepthBoundWithoutTheFit both bounds remain and the message names the minimum. The list of
  // known layer keys is longer here than in the analysis table, because the fit keys are allowed.
  return {
      BadFile{"UnknownLayerKey", edited(fwdStructure, R"("fixed": true)", R"("fix": true)"),
              "bad.json: problem 1 \"FWD\": layers[2].fix: unknown key; a layer has the keys \"thickness\", "
              "\"modulus\", \"poisson\", \"modulus_min\", \"modulus_max\" and \"fixed\""},
      BadFile{"FixedNotAFlag", edited(fwdStructure, R"("fixed": true)", R"("fixed": 1)"),
              "bad.json: problem 1 \"FWD\": layers[2].fixed: true or false is expected, not a number"},
      BadFile{"MinimumAboveTheSeed", edited(fwdStructure, R"("modulus_min": 500)", R"("modulus_min": 5000)"),
              "bad.json: problem 1 \"FWD\": layers[1].modulus_min: 5000 MPa lies outside 0 (excluded) to the "
              "seed modulus 3000 MPa"},
      BadFile{"MaximumBelowTheSeed", edited(fwdStructure, R"("modulus_max": 20000)", R"("modulus_max": 2000)"),
              "bad.json: problem 1 \"FWD\": layers[1].modulus_max: 2000 MPa is below the seed modulus 3000 MPa"},
      BadFile{"BoundOfAFixedLayer", edited(fwdStructure, R"("fixed": true)", R"("fixed": true, "modulus_max": 900)"),
              "bad.json: problem 1 \"FWD\": layers[2].modulus_max: given for a fixed layer"},
      BadFile{"EveryLayerFixed",
              edited(edited(edited(fwdStructure, R"(, "modulus_min": 500, "modulus_max": 20000)", R"(, "fixed": true)"),
                            R"("poisson": 0.4})", R"("poisson": 0.4, "fixed": true})"),
                     R"(, "depth_fit": true, "depth_min": 1000, "depth_max": 6000)", ""),
              "bad.json: problem 1 \"FWD\": layers: every layer is fixed; leave at least one modulus (or the base "
              "depth) to the fit"},
      BadFile{"DepthBoundWithoutTheFit", edited(fwdStructure, R"("depth_fit": true)", R"("depth_fit": false)"),
              "bad.json: problem 1 \"FWD\": base.depth_min: given without \"depth_fit\": true"},
      BadFile{"DepthMinimumInAnUpperLayer", edited(fwdStructure, R"("depth_min": 1000)", R"("depth_min": 400)"),
              "bad.json: problem 1 \"FWD\": base.depth_min: 400 mm lies outside the last layer's top 450 mm "
              "(excluded) to the seed depth 2450 mm"},
      BadFile{"DepthMaximumAboveTheSeed", edited(fwdStructure, R"("depth_max": 6000)", R"("depth_max": 2000)"),
              "bad.json: problem 1 \"FWD\": base.depth_max: 2000 mm is above the seed depth 2450 mm"},
      BadFile{"AGivenLoadIsStillChecked",
              edited(fwdStructure, R"("base")", R"("loads": [{"x": 0, "y": 0, "force": -1, "radius": 150}], "base")"),
              "bad.json: problem 1 \"FWD\": loads[1].force: -1 kN is not positive"},
  };
}

// The prefix "Table" can be used again because the suite name differs; the full test names stay
// distinct.
INSTANTIATE_TEST_SUITE_P(Table, BadBackcalculationStructureTest, ::testing::ValuesIn(badStructures()),
                         [](const auto& info) { return std::string(info.param.name); });

// The choice rests on the first character that is not blank, so it needs no parsing: "{" or "["
// means a problem file.
TEST(ProblemReaderTest, TellsProblemFilesFromDataFilesByTheirFirstCharacter) {
  // Spaces, tabs and both kinds of line end may stand before the bracket.
  EXPECT_TRUE(looksLikeProblemFile(" \r\n\t{"));
  // The three bytes are the UTF-8 byte order mark, which some editors put at the start of a file;
  // it must not hide the bracket behind it.
  EXPECT_TRUE(looksLikeProblemFile("\xEF\xBB\xBF["));
  // A data file starts with its title, which may well begin with a digit; a digit therefore does
  // not count as the start of JSON, although a bare number is valid JSON.
  EXPECT_FALSE(looksLikeProblemFile("3-LAYER DUAL TIRES  \r\n  3  2  3  4  \r\n"));
  // A text of blanks alone has no first character to judge by and does not count as a problem
  // file.
  EXPECT_FALSE(looksLikeProblemFile("  \n"));
}

}  // namespace
}  // namespace lamso5::problem
