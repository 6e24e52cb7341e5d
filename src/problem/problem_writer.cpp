// The problem file writer: an ordered JSON document per problem, laid out
// by hand so that each layer, load and point takes one line.
#include "problem/problem_writer.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "problem/problem_reader.h"

namespace lamso5::problem {
namespace {

using Json = nlohmann::ordered_json;

// Whole numbers as integers, so that 6 is written "6", not "6.0".
Json numberValue(double value) {
  // The limit of 1e15 lies below 2^53, so the cast to an integer is exact. NaN fails the first
  // test and infinity the second, so neither reaches the cast, which would be undefined for them.
  // 2.5 stays a double.
  if (value == std::trunc(value) && std::fabs(value) < 1e15) return static_cast<long long>(value);
  return value;
}

// The short names stand for all three units at once. A mix such as mm, kPa and kN equals neither
// system and is spelled out unit by unit.
Json unitsValue(const Units& units) {
  if (units == usUnits) return "US";
  if (units == siUnits) return "SI";
  Json object;
  object["length"] = unitName(units.length);
  object["stress"] = unitName(units.stress);
  object["force"] = unitName(units.force);
  return object;
}

Json layerValue(const LayerDescription& layer) {
  Json object;
  // An absent thickness leaves the key out altogether, rather than writing a zero or a null.
  if (layer.thickness) object["thickness"] = numberValue(*layer.thickness);
  object["modulus"] = numberValue(layer.modulus);
  object["poisson"] = numberValue(layer.poisson);
  return object;
}

Json interfaceValue(const InterfaceDescription& interface) {
  // Indexed by the enumerator's integer value, so the order here must follow BondKind, and a new
  // kind needs its own entry.
  static constexpr const char* bonds[] = {"bonded", "frictionless", "slip"};
  Json object;
  object["bond"] = bonds[static_cast<int>(interface.bond)];
  if (interface.bond == BondKind::Slip) object["stiffness"] = numberValue(interface.stiffness);
  return object;
}

Json loadValue(const LoadDescription& load) {
  Json object;
  object["x"] = numberValue(load.x);
  object["y"] = numberValue(load.y);
  // Only the quantities the description holds are written. None is derived from the other two, so
  // the file states the load the way it was given.
  if (load.force) object["force"] = numberValue(*load.force);
  if (load.pressure) object["pressure"] = numberValue(*load.pressure);
  if (load.radius) object["radius"] = numberValue(*load.radius);
  return object;
}

Json numbersValue(const std::vector<double>& values) {
  // An explicit array, because a default Json is null and an empty list would then be written as
  // "null" instead of "[]".
  Json list = Json::array();
  for (double v : values) list.push_back(numberValue(v));
  return list;
}

Json depthValue(const DepthDescription& depth) {
  // A depth is either a plain number or a place in a layer, so one list can mix both forms, as in
  // [0, {"layer": 2, "at": "top"}].
  if (const double* z = std::get_if<double>(&depth)) return numberValue(*z);
  const LayerSelector& selector = std::get<LayerSelector>(depth);
  Json object;
  object["layer"] = selector.layer;
  object["at"] = selector.at == LayerEnd::Top ? "top" : "bottom";
  return object;
}

template <typename Item, typename Convert>
Json listOf(const std::vector<Item>& items, Convert convert) {
  Json list = Json::array();
  for (const Item& item : items) list.push_back(convert(item));
  return list;
}

// The order of the assignments is the order of the keys in the file, since ordered_json keeps
// insertion order. Moving a line here changes the text of every file that has the key.
Json problemValue(const ProblemDescription& description) {
  Json object;
  object["format"] = formatVersion;
  object["title"] = description.title;
  // Without a choice the key is left out, so the file does not turn an open choice into a fixed
  // one.
  if (description.engine != EngineChoice::NotGiven)
    object["engine"] = description.engine == EngineChoice::Classic ? "classic" : "converged";
  object["units"] = unitsValue(description.units);
  object["layers"] = listOf(description.layers, layerValue);
  if (description.base) {
    object["base"]["rigid"] = true;
    object["base"]["friction"] = description.base->friction == BaseFriction::Full ? "full" : "none";
  }
  if (!description.interfaces.empty()) object["interfaces"] = listOf(description.interfaces, interfaceValue);
  object["loads"] = listOf(description.loads, loadValue);
  // A grid takes precedence: when one is set, the single points are not written.
  if (description.grid) {
    object["grid"]["x"] = numbersValue(description.grid->x);
    object["grid"]["y"] = numbersValue(description.grid->y);
  } else {
    object["points"] = listOf(description.points, [](const PointDescription& p) {
      Json point;
      point["x"] = numberValue(p.x);
      point["y"] = numberValue(p.y);
      return point;
    });
  }
  object["depths"] = listOf(description.depths, depthValue);
  return object;
}

// A value on one line, with a blank after each comma and colon.
std::string inlineText(const Json& value) {
  // Built by recursion because a compact dump() puts no blanks after commas and colons: it would
  // give {"x":0,"y":5} where this gives {"x": 0, "y": 5}.
  if (value.is_object()) {
    std::string text = "{";
    for (auto it = value.begin(); it != value.end(); ++it) {
      if (it != value.begin()) text += ", ";
      text += Json(it.key()).dump() + ": " + inlineText(it.value());
    }
    return text + "}";
  }
  if (value.is_array()) {
    std::string text = "[";
    for (std::size_t i = 0; i < value.size(); ++i) text += (i ? ", " : "") + inlineText(value[i]);
    return text + "]";
  }
  // Invalid UTF-8, in a title for instance, becomes the replacement character. The default handler
  // would throw and no file would be written.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

// A list of objects as one element to a line; anything else on one line.
std::string memberText(const Json& value, const std::string& indent) {
  // The first element decides for the whole list, so depths that begin with a number stay on one
  // line even if an object follows. The test for an empty list must come before value[0].
  const bool listOfObjects = value.is_array() && !value.empty() && value[0].is_object();
  if (!listOfObjects) return inlineText(value);
  std::string text = "[\n";
  for (std::size_t i = 0; i < value.size(); ++i)
    text += indent + "  " + inlineText(value[i]) + (i + 1 < value.size() ? ",\n" : "\n");
  return text + indent + "]";
}

// Keys stand two blanks inside the indent and the elements of a list of objects four. Members that
// are objects themselves, such as the grid or the base, stay on one line.
std::string objectText(const Json& object, const std::string& indent) {
  std::string text = "{\n";
  for (auto it = object.begin(); it != object.end(); ++it) {
    text += indent + "  " + Json(it.key()).dump() + ": " + memberText(it.value(), indent + "  ");
    text += std::next(it) != object.end() ? ",\n" : "\n";
  }
  return text + indent + "}";
}

}  // namespace

std::string writeProblemFile(const std::vector<ProblemDescription>& problems) {
  // A single problem is a bare object with no array around it. An empty list falls through to the
  // array form and gives "[" and "]" on two lines, which is still valid JSON.
  if (problems.size() == 1) return objectText(problemValue(problems[0]), "") + "\n";
  std::string text = "[\n";
  for (std::size_t i = 0; i < problems.size(); ++i)
    text += "  " + objectText(problemValue(problems[i]), "  ") + (i + 1 < problems.size() ? ",\n" : "\n");
  return text + "]\n";
}

}  // namespace lamso5::problem
