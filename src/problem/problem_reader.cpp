// The problem file reader: nlohmann-json parses, a walk over the document
// takes each key it knows and refuses any other, then the values are checked.
#include "problem/problem_reader.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

#include <nlohmann/json.hpp>

#include "problem/axle_groups.h"
#include "problem/field_path.h"
#include "problem/json_parse.h"
#include "problem/json_walk.h"
#include "problem/problem_checks.h"
#include "text/control_characters.h"

namespace lamso5::problem {
namespace {

using nlohmann::json;

// ---------------------------------------------------------------------------
// The parts of a problem

void readFormat(const json& problem) {
  // The hint is added to the error for a missing key, so that the user sees the exact line to
  // write.
  const std::string hint = "; a problem file names its format: \"format\": \"" + std::string(formatVersion) + "\"";
  const std::string format = text(required(problem, "", "format", hint), "format");
  if (format != formatVersion)
    refuse("format", inQuotes(format) + " is not a format this program reads; it reads " + inQuotes(formatVersion));
}

Units readUnits(const json& problem) {
  const json& value = required(problem, "", "units",
                               "; give \"US\" (in, psi, lbf), \"SI\" (mm, MPa, kN) or an object naming "
                               "\"length\", \"stress\" and \"force\"");
  // word gives the position of the match in its list, so the order of the names decides which
  // units are meant.
  if (value.is_string()) return word(value, "units", {"US", "SI"}) == 0 ? usUnits : siUnits;
  if (!value.is_object()) wrongType("units", "\"US\", \"SI\" or an object", value);
  objectWith(value, "units", "units", {"length", "stress", "force"});
  // The lookup decides which names are accepted; the list of names serves only the error text, so
  // the two must be kept in step.
  auto unit = [&](std::string_view key, auto lookup, std::initializer_list<std::string_view> names) {
    const std::string path = memberPath("units", key);
    const std::string name = text(required(value, "units", key), path);
    const auto found = lookup(name);
    if (!found) refuse(path, inQuotes(name) + " is not one of " + keyList(names));
    return *found;
  };
  Units units;
  units.length = unit("length", lengthUnitNamed, {"mm", "m", "in"});
  units.stress = unit("stress", stressUnitNamed, {"kPa", "MPa", "psi"});
  units.force = unit("force", forceUnitNamed, {"N", "kN", "lbf"});
  return units;
}

// The keys of a fit's ranges, which only a structure read for
// backcalculation takes.
void refuseFitKeys(const json& object, const std::string& path, std::initializer_list<std::string_view> keys) {
  // A value of another type is passed over here, and the objectWith call that follows reports it.
  if (!object.is_object()) return;
  for (std::string_view key : keys)
    if (object.contains(key))
      refuse(memberPath(path, key), "used only by backcalculation (lamso5 backcalc), not by an analysis");
}


std::vector<LayerDescription> readLayers(const json& problem, Purpose purpose) {
  const json& list = array(required(problem, "", "layers"), "layers");
  std::vector<LayerDescription> layers;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string path = elementPath("layers", i);
    // This runs before objectWith, whose shorter key list would otherwise refuse these keys as
    // unknown, without saying where they do belong.
    if (purpose == Purpose::Analysis) refuseFitKeys(list[i], path, {"modulus_min", "modulus_max", "fixed"});
    const json& value =
        purpose == Purpose::Analysis
            ? objectWith(list[i], path, "a layer", {"thickness", "modulus", "poisson"})
            : objectWith(list[i], path, "a layer",
                         {"thickness", "modulus", "poisson", "modulus_min", "modulus_max", "fixed"});
    LayerDescription layer;
    // Any layer may lack a thickness at this stage; whether that fits its place in the structure
    // is left to the checks after reading.
    layer.thickness = optionalNumber(value, path, "thickness");
    layer.modulus = number(required(value, path, "modulus"), memberPath(path, "modulus"));
    layer.poisson = number(required(value, path, "poisson"), memberPath(path, "poisson"));
    layers.push_back(layer);
  }
  return layers;
}

std::optional<RigidBase> readBase(const json& problem, Purpose purpose) {
  const json* value = optional(problem, "base");
  if (!value) return std::nullopt;
  if (purpose == Purpose::Analysis) {
    refuseFitKeys(*value, "base", {"depth_fit", "depth_min", "depth_max"});
    // Called for its refusals alone; the members are then taken from the value itself.
    objectWith(*value, "base", "the base", {"rigid", "friction"});
  } else {
    objectWith(*value, "base", "the base", {"rigid", "friction", "depth_fit", "depth_min", "depth_max"});
  }
  const json& rigid = required(*value, "base", "rigid");
  if (!rigid.is_boolean()) wrongType("base.rigid", "true", rigid);
  // A base that is present is therefore a rigid one, and a semi-infinite last layer is expressed
  // only by leaving the key out.
  if (!rigid.get<bool>()) refuse("base.rigid", "false; leave out \"base\" for a semi-infinite last layer");
  const std::size_t friction = word(required(*value, "base", "friction"), "base.friction", {"full", "none"});
  return RigidBase{friction == 0 ? BaseFriction::Full : BaseFriction::None};
}

// The ranges of a structure for backcalculation, from keys the layers and
// the base were allowed to hold.
FitRanges readFit(const json& problem) {
  FitRanges fit;
  // The const operator[] of nlohmann-json must not be used with a missing key. readLayers has to
  // run first: it establishes that the key is there and holds an array of objects.
  const json& layers = problem["layers"];
  for (std::size_t i = 0; i < layers.size(); ++i) {
    const std::string path = elementPath("layers", i);
    LayerFit layer;
    layer.min = optionalNumber(layers[i], path, "modulus_min");
    layer.max = optionalNumber(layers[i], path, "modulus_max");
    if (const json* fixed = optional(layers[i], "fixed")) layer.fixed = flag(*fixed, memberPath(path, "fixed"));
    // One entry is added for each layer, even when it gives no ranges, so that the indexes match
    // those of the layers.
    fit.layers.push_back(layer);
  }
  const json* base = optional(problem, "base");
  if (!base) return fit;
  const json* depthFit = optional(*base, "depth_fit");
  // The bounds are optional once the fit is asked for. With "depth_fit" false or absent, a bound
  // is refused rather than ignored, and baseDepth stays unset.
  if (depthFit && flag(*depthFit, "base.depth_fit"))
    fit.baseDepth = BaseDepthFit{optionalNumber(*base, "base", "depth_min"), optionalNumber(*base, "base", "depth_max")};
  else if (base->contains("depth_min") || base->contains("depth_max"))
    refuse(base->contains("depth_min") ? "base.depth_min" : "base.depth_max",
           "given without \"depth_fit\": true");
  return fit;
}

std::vector<InterfaceDescription> readInterfaces(const json& problem) {
  const json* value = optional(problem, "interfaces");
  if (!value) return {};
  const json& list = array(*value, "interfaces");
  // An empty list is accepted for a single layer, which has no interface to describe. Reading
  // "layers" with at relies on readLayers having found it: a missing key would throw an exception
  // of the JSON library, which the callers here do not catch.
  if (list.empty() && problem.at("layers").size() > 1)
    refuse("interfaces", "empty; give one per pair of adjacent layers, or leave out \"interfaces\" for bonded layers");
  std::vector<InterfaceDescription> interfaces;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string path = elementPath("interfaces", i);
    const json& object = objectWith(list[i], path, "an interface", {"bond", "stiffness"});
    InterfaceDescription interface;
    // The position in the word list is cast straight to the enum, so the list must keep the order
    // of BondKind: "slip" is at position 2, as is BondKind::Slip.
    interface.bond = static_cast<BondKind>(
        word(required(object, path, "bond"), memberPath(path, "bond"), {"bonded", "frictionless", "slip"}));
    const std::optional<double> stiffness = optionalNumber(object, path, "stiffness");
    // Stiffness and bond are tested both ways: a slipping interface must give one, the others must
    // not. A value that has no effect is thus reported instead of dropped.
    if (interface.bond == BondKind::Slip && !stiffness)
      refuse(memberPath(path, "stiffness"), "missing; a slipping interface needs its stiffness");
    if (interface.bond != BondKind::Slip && stiffness)
      refuse(memberPath(path, "stiffness"), "given for an interface that is not \"slip\"");
    interface.stiffness = stiffness.value_or(0);
    interfaces.push_back(interface);
  }
  return interfaces;
}

// Force, pressure and radius are each optional here, and their number is not counted.
// completeLoads later works out the third where two are positive.
std::vector<LoadDescription> readLoads(const json& problem) {
  const json& list = array(required(problem, "", "loads"), "loads");
  std::vector<LoadDescription> loads;
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string path = elementPath("loads", i);
    const json& object = objectWith(list[i], path, "a load", {"x", "y", "force", "pressure", "radius"});
    LoadDescription load;
    load.x = number(required(object, path, "x"), memberPath(path, "x"));
    load.y = number(required(object, path, "y"), memberPath(path, "y"));
    load.force = optionalNumber(object, path, "force");
    load.pressure = optionalNumber(object, path, "pressure");
    load.radius = optionalNumber(object, path, "radius");
    loads.push_back(load);
  }
  return loads;
}

// The tyres of each axle group, after the loads given one by one.
void addAxleLoads(const json& problem, ProblemDescription& description) {
  // The caller has made sure that the key exists. The units must have been read already, since
  // both the group and its tyres are worked out in them.
  const json& list = array(problem.at("axles"), "axles");
  if (list.empty()) refuse("axles", "empty; give at least one axle group, or leave out \"axles\"");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string path = elementPath("axles", i);
    objectWith(list[i], path, "an axle group",
               {"axles", "wheels", "load", "axle_spacing", "dual_spacing", "pressure", "radius", "track", "x", "y"});
    AxleGroup group = readAxleGroup(list[i], path, description.units);
    // A group that gives no position is placed at the origin.
    group.x = optionalNumber(list[i], path, "x").value_or(0);
    group.y = optionalNumber(list[i], path, "y").value_or(0);
    for (const Tyre& tyre : tyresOf(group, description.units)) {
      // A tyre brings pressure and radius but no force. The force is filled in by completeLoads,
      // which must therefore run after this.
      LoadDescription load;
      load.x = tyre.x;
      load.y = tyre.y;
      load.pressure = tyre.pressure;
      load.radius = tyre.radius;
      description.loads.push_back(load);
    }
  }
}

// Each element is read under its own path, so an error names the one value at fault and not the
// whole list.
std::vector<double> numbers(const json& value, const std::string& path) {
  std::vector<double> values;
  const json& list = array(value, path);
  for (std::size_t i = 0; i < list.size(); ++i) values.push_back(number(list[i], elementPath(path, i)));
  return values;
}

void readPoints(const json& problem, ProblemDescription& description) {
  const json* points = optional(problem, "points");
  const json* grid = optional(problem, "grid");
  // Exactly one of the two is taken. Giving both is refused because expandedPoints would silently
  // drop the list.
  if (points && grid) refuse("grid", "given beside \"points\"; give one of the two");
  if (!points && !grid)
    refuse("points", "missing; give \"points\" (a list of {\"x\", \"y\"}) or \"grid\" ({\"x\": [...], \"y\": [...]})");
  if (grid) {
    objectWith(*grid, "grid", "the grid", {"x", "y"});
    // The grid is stored as its two axes and the point list stays empty; expandedPoints forms the
    // combinations when they are needed.
    description.grid = GridDescription{numbers(required(*grid, "grid", "x"), "grid.x"), numbers(required(*grid, "grid", "y"), "grid.y")};
    return;
  }
  const json& list = array(*points, "points");
  for (std::size_t i = 0; i < list.size(); ++i) {
    const std::string path = elementPath("points", i);
    const json& object = objectWith(list[i], path, "a point", {"x", "y"});
    description.points.push_back(
        {number(required(object, path, "x"), memberPath(path, "x")), number(required(object, path, "y"), memberPath(path, "y"))});
  }
}

DepthDescription readDepth(const json& value, const std::string& path, std::size_t layers) {
  // A plain number is a depth below the surface, and an object names a layer and one of its ends.
  if (value.is_number()) return number(value, path);
  if (!value.is_object()) wrongType(path, "a number or {\"layer\": k, \"at\": \"top\" or \"bottom\"}", value);
  objectWith(value, path, "a layer depth", {"layer", "at"});
  const json& layer = required(value, path, "layer");
  if (!layer.is_number()) wrongType(memberPath(path, "layer"), "a whole number", layer);
  // The number is held as a double until its range is known. 2.0 passes as layer 2 and 2.5 is
  // refused, while a value such as 1e300 is caught by the comparison with the layer count before
  // the cast to int, which could not hold it.
  const double k = layer.get<double>();
  if (k != std::trunc(k)) refuse(memberPath(path, "layer"), numberText(k) + " is not a whole number");
  if (k < 1) refuse(memberPath(path, "layer"), numberText(k) + ": layers are counted from 1, the top layer");
  // Named here, while its value is at hand: a selector holds no number
  // beyond the layers.
  if (k > static_cast<double>(layers))
    refuse(memberPath(path, "layer"), numberText(k) + ", but " + structureLayersText(layers));
  LayerSelector selector;
  selector.layer = static_cast<int>(k);
  selector.at = word(required(value, path, "at"), memberPath(path, "at"), {"top", "bottom"}) == 0 ? LayerEnd::Top
                                                                                              : LayerEnd::Bottom;
  return selector;
}

// The number of layers comes from the layers already read, so depths must be read after them.
std::vector<DepthDescription> readDepths(const json& problem, std::size_t layers) {
  const json& list = array(required(problem, "", "depths"), "depths");
  std::vector<DepthDescription> depths;
  for (std::size_t i = 0; i < list.size(); ++i) depths.push_back(readDepth(list[i], elementPath("depths", i), layers));
  return depths;
}

EngineChoice readEngine(const json& problem) {
  const json* value = optional(problem, "engine");
  if (!value) return EngineChoice::NotGiven;
  return word(*value, "engine", {"classic", "converged"}) == 0 ? EngineChoice::Classic : EngineChoice::Converged;
}

// The order of the steps decides which error is reported first, and later steps lean on earlier
// ones: the fit and interfaces on the layers, axles on the units, depths on the number of layers.
ProblemDescription readProblem(const json& problem, Purpose purpose) {
  if (!problem.is_object()) wrongType("", "a problem object", problem);
  ProblemDescription description;
  // The format is tested before the keys, so a file in another format is told so instead of being
  // faulted for a key unknown to this one.
  readFormat(problem);
  objectWith(problem, "", "a problem",
             {"format", "title", "units", "layers", "base", "interfaces", "loads", "axles", "points", "grid", "depths",
              "engine"});
  if (const json* title = optional(problem, "title")) description.title = text(*title, "title");
  description.units = readUnits(problem);
  description.layers = readLayers(problem, purpose);
  description.base = readBase(problem, purpose);
  // The fit's keys are read in a second pass over the same layers and base, after readLayers and
  // readBase have checked their shape.
  if (purpose == Purpose::Backcalculation) description.fit = readFit(problem);
  description.interfaces = readInterfaces(problem);
  // A structure for backcalculation needs no loads, points or depths, but
  // those it gives are read and checked.
  const bool analysis = purpose == Purpose::Analysis;
  const bool axles = problem.contains("axles");
  // An analysis with neither "loads" nor "axles" still goes into readLoads, which then reports
  // "loads" as missing. With "axles" alone it is skipped, and with both the single loads come
  // first in the list.
  if (problem.contains("loads") || (analysis && !axles)) description.loads = readLoads(problem);
  if (axles) addAxleLoads(problem, description);
  // For an analysis the call is made even when both keys are absent, because readPoints holds the
  // error for that case.
  if (analysis || problem.contains("points") || problem.contains("grid")) readPoints(problem, description);
  if (analysis || problem.contains("depths")) description.depths = readDepths(problem, description.layers.size());
  description.engine = readEngine(problem);
  // The check expects completed loads, so this stands before it and after both sources of loads.
  completeLoads(description);
  // The error is thrown as a Refusal, so that faults in values and faults in form reach the caller
  // by the same way.
  if (auto error = checkDescription(description)) throw Refusal{*error};
  return description;
}

// An element of the analyze command's JSON output (a results record, with
// its "input" and "results") stands for the problem it was analysed from:
// its "input", a problem object; the paths of its faults start there.
const json& problemOf(const json& element, std::string& pathPrefix) {
  // The prefix is set only when the "input" object is returned. The result refers into the element
  // passed in and is valid only as long as that is.
  pathPrefix.clear();
  if (!element.is_object() || !element.contains("results")) return element;
  const auto input = element.find("input");
  // A record whose "input" is absent or no object is handed back whole; readProblem then refuses
  // it like any other malformed problem.
  if (input == element.end() || !input->is_object()) return element;
  pathPrefix = "input";
  return *input;
}

std::string titleOf(const json& problem) {
  // This is used while an error is being reported, so a missing title or one of the wrong type
  // gives an empty string and not a second error.
  if (!problem.is_object()) return "";
  const auto title = problem.find("title");
  return title != problem.end() && title->is_string() ? title->get<std::string>() : "";
}

}  // namespace

std::string ProblemError::message() const {
  // The local variable does not hide the namespace of the same name in the last line: before ::
  // only namespaces and types are looked up.
  std::string text = fileName;
  if (line > 0) return text + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + what;
  text += ": ";
  // Index 0 marks an error of the whole file and leaves this part out. The second of three
  // problems without a title gives "problem 2 of 3 (untitled): "; a lone problem drops the "of"
  // part.
  if (problemIndex > 0) {
    text += "problem " + std::to_string(problemIndex);
    if (problemCount > 1) text += " of " + std::to_string(problemCount);
    text += title.empty() ? std::string(" (untitled)") : " " + inQuotes(title);
    text += ": ";
  }
  if (!path.empty()) text += path + ": ";
  // A title, key or value from the file may hold control characters that
  // would act on the terminal the message is shown on.
  return text::escapedControls(text + what);
}

// Refusals thrown by the shared readers are turned into a returned value here. The object's own
// keys are not held against a list, which leaves the others to the caller.
std::variant<ProblemDescription, FieldError> readStructure(const json& object) {
  try {
    if (!object.is_object()) wrongType("", "an object", object);
    ProblemDescription description;
    if (const json* title = optional(object, "title")) description.title = text(*title, "title");
    description.units = readUnits(object);
    // Reading as for an analysis makes the fit's keys an error here.
    description.layers = readLayers(object, Purpose::Analysis);
    description.base = readBase(object, Purpose::Analysis);
    description.interfaces = readInterfaces(object);
    if (auto error = checkStructure(description)) return *error;
    return description;
  } catch (const Refusal& refusal) {
    return refusal.error;
  }
}

bool looksLikeProblemFile(std::string_view text) {
  // A UTF-8 byte order mark may stand before the text and is not counted as its first character.
  // On a shorter text substr just gives what there is.
  if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
  const std::size_t first = text.find_first_not_of(" \t\r\n");
  // An empty or blank text has no first character and gives false; the test for npos must come
  // before the indexing.
  return first != std::string_view::npos && (text[first] == '{' || text[first] == '[');
}

ReadResult readProblemFile(std::string_view text, std::string_view fileName, Purpose purpose) {
  ReadResult result;
  ProblemError error;
  error.fileName = std::string(fileName);
  std::variant<json, JsonFault> parsed = parseJson(text);
  // A fault without a path is a syntax error and ends the reading with a line and column. One with
  // a path is a key given twice in a text that otherwise parses.
  if (const JsonFault* fault = std::get_if<JsonFault>(&parsed); fault && fault->path.empty()) {
    error.line = fault->line;
    error.column = fault->column;
    error.what = fault->what;
    result.error = error;
    return result;
  }
  // Syntax errors have returned by now, so any fault still held is a duplicate key.
  const JsonFault* duplicate = std::get_if<JsonFault>(&parsed);
  json document;
  if (!duplicate) document = std::move(std::get<json>(parsed));
  // A key given twice is named with the title of the problem holding it:
  // the document is wanted all the same (it parses; one of the two values kept).
  if (duplicate) document = json::parse(text.begin(), text.end(), nullptr, false);
  // One object and an array of them take the same way from here; a lone object counts as problem 1
  // of 1.
  const bool many = document.is_array();
  if (!many && !document.is_object()) {
    error.what = "a problem file holds one problem object or an array of them, not " + typeWords(document);
  } else if (many && document.empty()) {
    error.what = "the array holds no problem";
  }
  // The problem index is still 0 here, so the message speaks of the file as a whole.
  if (!error.what.empty()) {
    result.error = error;
    return result;
  }
  const std::size_t count = many ? document.size() : 1;
  error.problemCount = static_cast<int>(count);
  // A duplicate key is reported before any problem is read, even when an earlier problem of the
  // array has another fault.
  if (duplicate) {
    // The element is counted from 1, like the problem index, hence the 1 taken off for the array
    // access.
    error.problemIndex = many ? duplicate->element : 1;
    error.title = titleOf(many ? document[error.problemIndex - 1] : document);
    error.path = duplicate->path;
    error.what = duplicate->what;
    result.error = error;
    return result;
  }
  for (std::size_t i = 0; i < count; ++i) {
    // The prefix is declared outside the try block because the handler needs it to build the path.
    std::string pathPrefix;
    const json& problem = problemOf(many ? document[i] : document, pathPrefix);
    try {
      ProblemDescription description = readProblem(problem, purpose);
      description.position = {std::string(fileName), static_cast<int>(i) + 1, static_cast<int>(count)};
      result.problems.push_back(std::move(description));
    } catch (const Refusal& refusal) {
      error.problemIndex = static_cast<int>(i) + 1;
      error.title = titleOf(problem);
      // For a results record the path starts at its input: "layers[2].modulus" becomes
      // "input.layers[2].modulus", and a fault of the whole problem becomes "input". Without a
      // prefix the path stays as it was.
      error.path = refusal.error.path.empty() ? pathPrefix
                   : pathPrefix.empty()         ? refusal.error.path
                                                : memberPath(pathPrefix, refusal.error.path);
      error.what = refusal.error.what;
      // Problems read before the faulty one are dropped, so a result holds either problems or an
      // error, not both.
      result.problems.clear();
      result.error = error;
      return result;
    }
  }
  return result;
}

}  // namespace lamso5::problem
