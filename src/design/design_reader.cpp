// The design file reader: the problem reader's structure and JSON walk, then
// the design's own keys, each checked as it is read.
#include "design/design_reader.h"

#include <cmath>
#include <nlohmann/json.hpp>

#include "problem/axle_groups.h"
#include "problem/field_path.h"
#include "problem/json_parse.h"
#include "problem/json_walk.h"
#include "results/converged_conversion.h"

namespace lamso5::design {
namespace {

using problem::elementPath;
using problem::Json;
using problem::memberPath;
using problem::numberText;
using problem::refuse;

// Builds a Design from a parsed document and a structure that has already been read, checking
// values as they are met. read() drives the steps, and the helper methods pass down the key path
// so that a refusal can name the place at fault. The code after a refuse call relies on it not
// returning; readDesignFile catches the problem::Refusal. Both constructor arguments are held by
// reference, so they must outlive the reader. Whether traffic was given is settled first, because
// the load groups and the thickness search depend on it.
class Reader {
 public:
  Reader(const Json& document, const problem::ProblemDescription& structure)
      : document_(document), structure_(structure) {}

  Design read() {
    Design d;
    d.title = structure_.title;
    d.units = structure_.units;
    d.structure = results::toConvergedProblem(structure_).problem.structure;
    // Traffic has to be read before the load groups: its presence decides whether their
    // repetitions are required or refused.
    if (const Json* traffic = problem::optional(document_, "traffic")) d.traffic = readTraffic(*traffic);
    d.loadGroups = readLoadGroups(d.traffic.has_value());
    d.seasons = readSeasons();
    d.criteria = readCriteria();
    if (const Json* thickness = problem::optional(document_, "thickness")) {
      // Without traffic an evaluation has no criterion totals, so governingDamage would return 0
      // at both ends of the range and there would be nothing to bracket.
      if (!d.traffic) refuse("thickness", "needs \"traffic\": the search is for the damage over the design period");
      d.thickness = readThickness(*thickness);
    }
    if (const std::optional<double> tolerance = problem::optionalNumber(document_, "", "tolerance")) {
      // Testing the negated range refuses a NaN as well, since its comparisons are false. When the
      // key is absent the Design's own default of 1e-6 stands.
      if (!(*tolerance >= 1e-12 && *tolerance <= 0.1)) refuse("tolerance", numberText(*tolerance) + " lies outside 1e-12 to 0.1");
      d.tolerance = *tolerance;
    }
    return d;
  }

 private:
  int layerCount() const { return static_cast<int>(structure_.layers.size()); }
  std::string length(double v) const { return problem::quantityText(v, problem::unitName(structure_.units.length)); }
  std::string stress(double v) const { return problem::quantityText(v, problem::unitName(structure_.units.stress)); }
  std::string force(double v) const { return problem::quantityText(v, problem::unitName(structure_.units.force)); }

  // Reads a required number above zero. The member pointer picks how the refused value is worded:
  // length, stress and force add the file's unit, plain gives the bare number. The negated test
  // turns away zero and NaN along with negative values.
  double positive(const Json& object, const std::string& path, std::string_view key,
                  std::string (Reader::*shown)(double) const) const {
    const std::string at = memberPath(path, key);
    const double v = problem::number(problem::required(object, path, key), at);
    if (!(v > 0)) refuse(at, (this->*shown)(v) + " is not positive");
    return v;
  }
  // An absent key gives nullopt, which leaves the default to the caller; a key that is present
  // must pass the same check as a required one.
  std::optional<double> optionalPositive(const Json& object, const std::string& path, std::string_view key,
                                         std::string (Reader::*shown)(double) const) const {
    if (!problem::optional(object, key)) return std::nullopt;
    return positive(object, path, key, shown);
  }
  std::string plain(double v) const { return numberText(v); }

  // The output names seasons, load groups and criteria: the last one read
  // may not take the name of another.
  template <typename Named>
  static void uniqueName(const std::vector<Named>& list, std::string_view key) {
    // Compares the newest entry with those before it, so calling this after each push_back covers
    // every pair. Default names take part too: if the first load group is named "group 2" and the
    // second has no name, the second becomes "group 2" and is refused.
    for (std::size_t i = 0; i + 1 < list.size(); ++i)
      if (list[i].name == list.back().name)
        refuse(memberPath(elementPath(key, list.size() - 1), "name"),
               problem::inQuotes(list.back().name) + " is the name of " + elementPath(key, i) + " too; give each its own");
  }

  // A layer counted from 1 in the file, 0-based in the design.
  int layer(const Json& object, const std::string& path) const {
    const std::string at = memberPath(path, "layer");
    const double k = problem::number(problem::required(object, path, "layer"), at);
    // The number is kept as a double until it is checked, so that 2.5 is refused instead of being
    // cut to 2.
    if (k != std::trunc(k) || k < 1)
      refuse(at, numberText(k) + " is not a layer: layers are counted from 1, the top layer");
    // This bound is tested before the cast to int, because casting a double too large for an int
    // is undefined. With 3 layers, a 3 in the file becomes index 2 and a 4 is refused.
    if (k > layerCount()) refuse(at, numberText(k) + ", but the structure has " + std::to_string(layerCount()) + " layers");
    return static_cast<int>(k) - 1;
  }
  // A layer without a thickness is the semi-infinite one. The index is used unchecked, so it must
  // be one that layer() returned.
  bool semiInfinite(int layer) const { return !structure_.layers[layer].thickness.has_value(); }

  Traffic readTraffic(const Json& value) const {
    problem::objectWith(value, "traffic", "the traffic", {"growth_rate", "design_period", "years_in_service"});
    Traffic t;
    t.growthRate = problem::optionalNumber(value, "traffic", "growth_rate").value_or(0);
    // The rate is a fraction, so a 3 meant as 3 % is refused here. The bound -1 is excluded
    // because the growth factor takes log1p of the rate, which is minus infinity there.
    if (!(t.growthRate > -1 && t.growthRate <= 1))
      refuse("traffic.growth_rate", numberText(t.growthRate) + " lies outside -1 (excluded) to 1; give 0.03 for 3 % a year");
    t.designPeriod = positive(value, "traffic", "design_period", &Reader::plain);
    t.yearsInService = problem::optionalNumber(value, "traffic", "years_in_service").value_or(0);
    if (!(t.yearsInService >= 0)) refuse("traffic.years_in_service", numberText(t.yearsInService) + " is negative");
    return t;
  }

  std::vector<LoadGroup> readLoadGroups(bool traffic) const {
    const Json& list = problem::array(problem::required(document_, "", "load_groups", "; give the axle groups"), "load_groups");
    if (list.empty()) refuse("load_groups", "empty; give at least one axle group");
    std::vector<LoadGroup> groups;
    for (std::size_t i = 0; i < list.size(); ++i) {
      // The group is appended before its name is checked, since uniqueName looks at the last
      // element of the list.
      groups.push_back(readLoadGroup(list[i], elementPath("load_groups", i), i, traffic));
      uniqueName(groups, "load_groups");
    }
    return groups;
  }

  LoadGroup readLoadGroup(const Json& value, const std::string& path, std::size_t index, bool traffic) const {
    problem::objectWith(value, path, "a load group",
                        {"name", "axles", "wheels", "load", "axle_spacing", "dual_spacing", "pressure", "radius", "track",
                         "repetitions"});
    LoadGroup g;
    g.name = problem::optional(value, "name") ? problem::text(value["name"], memberPath(path, "name"))
                                              : "group " + std::to_string(index + 1);
    g.axle = problem::readAxleGroup(value, path, structure_.units);
    const bool repetitions = problem::optional(value, "repetitions") != nullptr;
    // Repetitions and traffic must be given together or not at all. As a given value must also be
    // positive, repetitionsPerYear stays 0 exactly when the design has no traffic.
    if (traffic && !repetitions) refuse(memberPath(path, "repetitions"), "missing; give the repetitions in the first year");
    if (!traffic && repetitions)
      refuse(memberPath(path, "repetitions"), "given without \"traffic\" (its growth rate and design period)");
    if (repetitions) g.repetitionsPerYear = positive(value, path, "repetitions", &Reader::plain);
    return g;
  }

  std::vector<Season> readSeasons() const {
    const Json* value = problem::optional(document_, "seasons");
    if (!value) return {{"all year", 1, {}}};
    const Json& list = problem::array(*value, "seasons");
    if (list.empty()) refuse("seasons", "empty; give at least one season, or leave out \"seasons\" for one all year");
    std::vector<Season> seasons;
    double sum = 0;
    for (std::size_t i = 0; i < list.size(); ++i) {
      const std::string path = elementPath("seasons", i);
      problem::objectWith(list[i], path, "a season", {"name", "share", "moduli"});
      Season s;
      s.name = problem::optional(list[i], "name") ? problem::text(list[i]["name"], memberPath(path, "name"))
                                                  : "season " + std::to_string(i + 1);
      s.share = positive(list[i], path, "share", &Reader::plain);
      sum += s.share;
      if (const Json* moduli = problem::optional(list[i], "moduli")) {
        const std::string at = memberPath(path, "moduli");
        problem::array(*moduli, at);
        // The count is checked before the entries, because position alone ties a modulus to its
        // layer.
        if (moduli->size() != structure_.layers.size())
          refuse(at, std::to_string(moduli->size()) + " moduli for " + std::to_string(layerCount()) +
                         " layers; give one per layer, null where the structure's holds");
        for (std::size_t k = 0; k < moduli->size(); ++k) {
          const Json& e = (*moduli)[k];
          // A null still takes a slot, which keeps the later entries aligned with their layers:
          // [null, 200, null] changes the second layer alone.
          if (e.is_null()) {
            s.moduli.push_back(std::nullopt);
            continue;
          }
          const double v = problem::number(e, elementPath(at, k));
          if (!(v > 0)) refuse(elementPath(at, k), stress(v) + " is not positive");
          s.moduli.push_back(v);
        }
      }
      // After the move s is spent, so the name check reads the copy in the list.
      seasons.push_back(std::move(s));
      uniqueName(seasons, "seasons");
    }
    // The margin absorbs rounding: ten shares of 0.1 add up to slightly less than 1 in binary and
    // pass. Three shares of 0.333 sum to 0.999 and are refused.
    if (std::fabs(sum - 1) > 1e-9)
      refuse("seasons", "the shares sum to " + numberText(sum) + ", not 1; give each season's share of the year");
    return seasons;
  }

  std::vector<Criterion> readCriteria() const {
    const Json& list = problem::array(problem::required(document_, "", "criteria", "; give the fatigue and rutting criteria"), "criteria");
    if (list.empty()) refuse("criteria", "empty; give at least one criterion");
    std::vector<Criterion> criteria;
    for (std::size_t i = 0; i < list.size(); ++i) {
      criteria.push_back(readCriterion(list[i], elementPath("criteria", i), i));
      uniqueName(criteria, "criteria");
    }
    return criteria;
  }

  Criterion readCriterion(const Json& value, const std::string& path, std::size_t index) const {
    // The permitted keys depend on the model, so just the object type is checked here;
    // readModelKeys checks the keys once the model is known.
    if (!value.is_object()) problem::wrongType(path, "an object", value);
    Criterion c;
    const std::string modelPath = memberPath(path, "model");
    // word gives the position of the match in this list, and that position is cast straight to
    // ModelKind. The words must therefore stay in the enum's order: "shell-subgrade" is at
    // position 2, as is ShellSubgrade. A new model has to be added at the same place in both.
    const std::size_t kind = problem::word(problem::required(value, path, "model"), modelPath,
                                           {"asphalt-institute-fatigue", "asphalt-institute-rutting", "shell-subgrade",
                                            "irc37-fatigue", "irc37-rutting", "mepdg-fatigue", "generic"});
    c.model.kind = static_cast<ModelKind>(kind);
    // This must come before modeOf, because a generic model's mode is itself one of the keys read
    // here.
    readModelKeys(value, path, c.model);
    c.name = problem::optional(value, "name") ? problem::text(value["name"], memberPath(path, "name"))
                                              : "criterion " + std::to_string(index + 1);
    c.layer = layer(value, path);
    const Mode mode = modeOf(c.model);
    // Fatigue is read at the bottom of the layer, so the layer needs a thickness. Rutting is read
    // at the top, so the last layer is allowed for it.
    if (mode == Mode::Fatigue && semiInfinite(c.layer))
      refuse(memberPath(path, "layer"), std::to_string(c.layer + 1) +
                                            " is the semi-infinite last layer, which has no bottom; a fatigue criterion "
                                            "reads the tension at the bottom of a bound layer");
    const std::string strainPath = memberPath(path, "strain");
    // Rutting fixes the strain as vertical. A "strain" key may still be written, but its value is
    // only checked to be "ezz".
    if (mode == Mode::Rutting) {
      c.strain = StrainKind::Vertical;
      if (const Json* strain = problem::optional(value, "strain")) problem::word(*strain, strainPath, {"ezz"});
    } else if (const Json* strain = problem::optional(value, "strain")) {
      // This table and the word list below it are matched by position, so they must change
      // together. When the key is absent, the Criterion's default of HorizontalPrincipal remains.
      const StrainKind kinds[] = {StrainKind::HorizontalPrincipal, StrainKind::Exx, StrainKind::Eyy, StrainKind::LargestPrincipal};
      c.strain = kinds[problem::word(*strain, strainPath, {"horizontal-principal", "exx", "eyy", "largest-principal"})];
    }
    return c;
  }

  // Checks the criterion's keys against those its model takes and fills in the model's parameters.
  // m.kind must be set beforehand. Parameters that are not given keep the TransferFunction
  // defaults, such as 50 percent for the Shell reliability.
  void readModelKeys(const Json& value, const std::string& path, TransferFunction& m) const {
    switch (m.kind) {
      case ModelKind::AsphaltInstituteFatigue:
        problem::objectWith(value, path, "an asphalt-institute-fatigue criterion",
                            {"name", "layer", "model", "strain", "binder_volume", "air_voids"});
        break;
      case ModelKind::AsphaltInstituteRutting:
      case ModelKind::IrcRutting:
        problem::objectWith(value, path, "a rutting criterion", {"name", "layer", "model", "strain"});
        break;
      case ModelKind::ShellSubgrade: {
        problem::objectWith(value, path, "a shell-subgrade criterion", {"name", "layer", "model", "strain", "shell_reliability"});
        if (const Json* r = problem::optional(value, "shell_reliability")) {
          const std::string at = memberPath(path, "shell_reliability");
          const double percent = problem::number(*r, at);
          // Exact comparison of doubles works here, as these small whole numbers are represented
          // exactly.
          if (percent == 50) m.shell = ShellReliability::Percent50;
          else if (percent == 85) m.shell = ShellReliability::Percent85;
          else if (percent == 95) m.shell = ShellReliability::Percent95;
          else refuse(at, numberText(percent) + " is not one of 50, 85 and 95 (percent)");
        }
        break;
      }
      case ModelKind::IrcFatigue:
        problem::objectWith(value, path, "an irc37-fatigue criterion", {"name", "layer", "model", "strain"});
        break;
      case ModelKind::MepdgFatigue:
        problem::objectWith(value, path, "a mepdg-fatigue criterion",
                            {"name", "layer", "model", "strain", "binder_volume", "air_voids", "beta1", "beta2", "beta3"});
        m.beta1 = optionalPositive(value, path, "beta1", &Reader::plain).value_or(1);
        m.beta2 = optionalPositive(value, path, "beta2", &Reader::plain).value_or(1);
        m.beta3 = optionalPositive(value, path, "beta3", &Reader::plain).value_or(1);
        break;
      case ModelKind::Generic: {
        problem::objectWith(value, path, "a generic criterion",
                            {"name", "layer", "model", "strain", "mode", "k1", "k2", "k3", "strain_unit", "modulus_unit",
                             "binder_volume", "air_voids"});
        const std::string hint = "; the generic form N = k1 C (1/e)^k2 (1/E)^k3 needs it";
        // word returns 0 for the first entry, "fatigue"; a match on the second gives Rutting. The
        // strain unit below is chosen in the same way.
        m.genericMode = problem::word(problem::required(value, path, "mode", hint), memberPath(path, "mode"),
                                      {"fatigue", "rutting"}) == 0
                            ? Mode::Fatigue
                            : Mode::Rutting;
        m.k1 = problem::number(problem::required(value, path, "k1", hint), memberPath(path, "k1"));
        if (!(m.k1 > 0)) refuse(memberPath(path, "k1"), numberText(m.k1) + " is not positive");
        m.k2 = problem::number(problem::required(value, path, "k2", hint), memberPath(path, "k2"));
        m.k3 = problem::optionalNumber(value, path, "k3").value_or(0);
        m.strainUnit = problem::word(problem::required(value, path, "strain_unit", hint), memberPath(path, "strain_unit"),
                                     {"m/m", "microstrain"}) == 0
                           ? StrainUnit::PerUnit
                           : StrainUnit::Microstrain;
        // With k3 at 0 the factor (1/E)^k3 is 1 whatever the unit, so the modulus unit may be left
        // out. Once k3 is nonzero it is required, and if written without need it is still checked.
        if (m.k3 != 0 || problem::optional(value, "modulus_unit")) {
          const ModulusUnit units[] = {ModulusUnit::Psi, ModulusUnit::Kilopascal, ModulusUnit::Megapascal};
          m.modulusUnit = units[problem::word(problem::required(value, path, "modulus_unit", hint),
                                              memberPath(path, "modulus_unit"), {"psi", "kPa", "MPa"})];
        }
        break;
      }
    }
    const bool binder = problem::optional(value, "binder_volume"), voids = problem::optional(value, "air_voids");
    // C depends on both volumes, so one alone is refused and the path names the one that is
    // absent. With 11 percent binder and 5 percent voids, M = 4.84 (11/16 - 0.69) = -0.0121 and C
    // is about 0.97.
    if (binder != voids)
      refuse(memberPath(path, binder ? "air_voids" : "binder_volume"),
             "missing; the mix factor C needs both the effective binder volume and the air voids (percent)");
    if (binder) {
      m.binderVolume = positive(value, path, "binder_volume", &Reader::plain);
      m.airVoids = positive(value, path, "air_voids", &Reader::plain);
    }
  }

  ThicknessSearch readThickness(const Json& value) const {
    problem::objectWith(value, "thickness", "the thickness search", {"layer", "min", "max", "target"});
    ThicknessSearch t;
    t.layer = layer(value, "thickness");
    // The search replaces a thickness, and the semi-infinite layer has none to replace.
    if (semiInfinite(t.layer))
      refuse("thickness.layer", std::to_string(t.layer + 1) + " is the semi-infinite last layer, which has no thickness");
    t.min = positive(value, "thickness", "min", &Reader::length);
    t.max = positive(value, "thickness", "max", &Reader::length);
    // Equal bounds are refused too, so the bisection starts from an interval of positive width.
    if (!(t.max > t.min)) refuse("thickness.max", length(t.max) + " is not above the minimum " + length(t.min) + ": the range is empty");
    t.targetDamage = optionalPositive(value, "thickness", "target", &Reader::plain).value_or(1);
    return t;
  }

  const Json& document_;
  const problem::ProblemDescription& structure_;
};

}  // namespace

// Returns either a design or an error. Syntax faults carry a line and column and return early;
// refusals of content carry a key path instead and are gathered in the one catch below.
DesignRead readDesignFile(std::string_view text, std::string_view fileName) {
  DesignRead out;
  problem::ProblemError error;
  error.fileName = std::string(fileName);
  std::variant<Json, problem::JsonFault> parsed = problem::parseJson(text);
  if (const problem::JsonFault* fault = std::get_if<problem::JsonFault>(&parsed)) {
    error.line = fault->line;
    error.column = fault->column;
    // The fault's element number is counted from 1, with 0 for none, while elementPath takes an
    // index from 0; hence the subtraction.
    error.path = fault->element > 0 ? elementPath("", fault->element - 1) + fault->path : fault->path;
    error.what = fault->what;
    out.error = error;
    return out;
  }
  const Json& document = std::get<Json>(parsed);
  try {
    if (!document.is_object()) problem::wrongType("", "a design object", document);
    const std::string hint = "; a design file names its format: \"format\": \"" + std::string(designFormat) + "\"";
    const std::string format = problem::text(problem::required(document, "", "format", hint), "format");
    // The format is settled before the other keys are looked at, so a file of another format is
    // refused for its format and not for some key unknown here.
    if (format != designFormat)
      refuse("format", problem::inQuotes(format) + " is not a format this program reads as a design; it reads " +
                           problem::inQuotes(designFormat));
    problem::objectWith(document, "", "a design",
                        {"format", "title", "units", "layers", "base", "interfaces", "load_groups", "traffic", "seasons",
                         "criteria", "thickness", "tolerance", "reliability"});
    std::variant<problem::ProblemDescription, problem::FieldError> structure = problem::readStructure(document);
    // readStructure returns its error as a value; throwing it as a Refusal sends it through the
    // same catch as the reader's own.
    if (const problem::FieldError* e = std::get_if<problem::FieldError>(&structure)) throw problem::Refusal{*e};
    out.design = Reader(document, std::get<problem::ProblemDescription>(structure)).read();
    // Set last, so a refusal further up leaves it empty. dump() writes the parsed block out again,
    // so the spacing may differ from the file's.
    if (const Json* reliability = problem::optional(document, "reliability")) out.reliability = reliability->dump();
  } catch (const problem::Refusal& refusal) {
    error.path = refusal.error.path;
    error.what = refusal.error.what;
    out.design.reset();
    out.error = error;
  }
  return out;
}

}  // namespace lamso5::design
