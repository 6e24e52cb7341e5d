// Problem descriptions to and from the classic data set, keeping every value
// of a data set exactly so that data file -> problem file -> data file gives
// the same bytes.
#include "problem/classic_conversion.h"

#include <charconv>

#include <nlohmann/json.hpp>

#include "problem/field_path.h"
#include "problem/problem_checks.h"
#include "text/number_format.h"

namespace lamso5::problem {
namespace {


// ---------------------------------------------------------------------------
// To the data set

// The first bytes of text, at most `size`, not cutting a UTF-8 character.
std::string_view leadingBytes(std::string_view text, std::size_t size) {
  // This return also keeps text[size] in the loop below within the text. That byte is the first
  // one dropped: if it continues a character, the cut moves back to the character's start. With
  // size 20 and a two-byte character at bytes 19 and 20, 19 bytes are kept.
  if (text.size() <= size) return text;
  while (size > 0 && (static_cast<unsigned char>(text[size]) & 0xC0) == 0x80) --size;
  return text.substr(0, size);
}

// The values of a data set with their paths in the problem, for the check
// that a data file can hold them.
class DataFileValues {
 public:
  // Records the value under its path and hands back the float to store, so a field filled through
  // here is also covered by unfit. The double is kept so that a message shows the value before
  // rounding to a float.
  float add(std::string path, double value, std::string_view unit) {
    values_.push_back({std::move(path), value, std::string(unit)});
    return static_cast<float>(value);
  }

  // Why a value cannot be written in 12 columns with three decimals; empty
  // when all can.
  std::string unfit() const {
    for (const Value& v : values_) {
      // Formats the float, not the double, because the float is what the data set holds.
      const std::string text = text::formatF(static_cast<float>(v.value), 12, 3);
      const std::string shown = quantityText(v.value, v.unit);
      // Asterisks mark a number too wide for its column: 100000000.000 takes 13 characters.
      if (text.find('*') != std::string::npos)
        return v.path + ": " + shown + " does not fit the data file's F12.3 column";
      // A nonzero value without a nonzero digit would be lost: 0.0004 prints as 0.000 and is
      // refused, while a true 0 passes.
      if (v.value != 0 && text.find_first_of("123456789") == std::string::npos)
        return v.path + ": " + shown + " is 0 in the data file's three decimals";
    }
    return "";
  }

 private:
  struct Value {
    std::string path;
    double value;
    std::string unit;
  };
  std::vector<Value> values_;
};

// Writes into arrays of MaxLayers elements without a bound of its own, so classicCannotRepresent
// must have accepted the description first.
void fillLayers(const ProblemDescription& us, ProblemDataSet& d, DataFileValues& values) {
  d.layerCount = static_cast<std::int32_t>(us.layers.size());
  for (std::size_t i = 0; i < us.layers.size(); ++i) {
    const LayerDescription& layer = us.layers[i];
    const std::string path = elementPath("layers", i);
    // A layer without a thickness is stored as 0, which takeBottom reads back as a semi-infinite
    // last layer.
    d.thickness[i] = values.add(path + ".thickness", layer.thickness.value_or(0), "in");
    d.poissonRatio[i] = values.add(path + ".poisson", layer.poisson, "");
    d.modulus[i] = values.add(path + ".modulus", layer.modulus, "psi");
  }
  // Without a base the code stays two blanks, as FixedText initialises it.
  if (us.base) d.baseInterface.assign(us.base->friction == BaseFriction::Full ? "FF" : "NF");
}

void fillLoads(const ProblemDescription& us, ProblemDataSet& d, DataFileValues& values) {
  // The data set has one load description for all its loads, so the first load speaks for the
  // others; only the positions are stored per load.
  const LoadDescription& first = us.loads.front();
  // When all three are given, the force is left 0 and pressure and radius are stored, because the
  // data set marks the quantity to be derived by a 0.
  const bool allThree = first.force && first.pressure && first.radius;
  if (first.force && !allThree) d.totalLoad = values.add("loads[1].force", *first.force, "lbf");
  if (first.pressure) d.contactPressure = values.add("loads[1].pressure", *first.pressure, "psi");
  if (first.radius) d.loadRadius = values.add("loads[1].radius", *first.radius, "in");
  d.loadCount = static_cast<std::int32_t>(us.loads.size());
  for (std::size_t i = 0; i < us.loads.size(); ++i) {
    const std::string path = elementPath("loads", i);
    d.loadX[i] = values.add(path + ".x", us.loads[i].x, "in");
    d.loadY[i] = values.add(path + ".y", us.loads[i].y, "in");
  }
}

void fillLocations(const ProblemDescription& us, ProblemDataSet& d, DataFileValues& values) {
  const std::vector<PointDescription> points = expandedPoints(us);
  // Grid points are not written one by one in the problem, so a message about one names it as a
  // grid point rather than an entry of "points".
  const std::string list = us.grid ? "grid point" : "points";
  d.pointCount = static_cast<std::int32_t>(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    const std::string path = elementPath(list, i);
    d.pointX[i] = values.add(path + ".x", points[i].x, "in");
    d.pointY[i] = values.add(path + ".y", points[i].y, "in");
  }
  d.depthCount = static_cast<std::int32_t>(us.depths.size());
  for (std::size_t i = 0; i < us.depths.size(); ++i) {
    // A depth is either a plain number or a reference that resolveDepth turns into one. Only z is
    // kept, since the data set has no field for a side or a layer.
    const double* given = std::get_if<double>(&us.depths[i]);
    const double z = given ? *given : resolveDepth(us, us.depths[i]).z;
    d.depthZ[i] = values.add(elementPath("depths", i), z, "in");
  }
}

// ---------------------------------------------------------------------------
// From the data set

// The shortest decimal that reads back as the float, as a double.
double exactly(float value) {
  // Going through text avoids the digits a plain widening would bring in: 0.1f becomes 0.1, not
  // 0.10000000149.
  char text[32];
  const auto end = std::to_chars(text, text + sizeof text, value).ptr;
  double result = 0;
  std::from_chars(text, end, result);
  return result;
}

// Both limits are inclusive: 1 and 5 layers pass, 0 and 6 do not. An empty string means the count
// is acceptable.
std::string countOutside(std::int32_t count, std::string_view what, int most) {
  if (count >= 1 && count <= most) return "";
  return "the data set has " + std::to_string(count) + " " + std::string(what) + "; it may have 1 to " +
         std::to_string(most);
}

// Returns the first count that is out of range. The counts may hold any value read from a file and
// are used as loop bounds and indices afterwards, so this check has to precede every walk over the
// arrays.
std::string countsOutside(const ProblemDataSet& d) {
  for (const std::string& why : {countOutside(d.layerCount, "layers", MaxLayers),
                                 countOutside(d.loadCount, "loads", MaxLoads),
                                 countOutside(d.pointCount, "X-Y points", MaxPoints),
                                 countOutside(d.depthCount, "depths", MaxDepths)})
    if (!why.empty()) return why;
  return "";
}

// Lets the JSON library do the check: by default dump throws a type_error on a string that is not
// valid UTF-8. The text it produces is not used.
bool isUtf8(const std::string& text) {
  try {
    (void)nlohmann::json(text).dump();
    return true;
  } catch (const nlohmann::json::type_error&) {
    return false;
  }
}

std::string trimmedTitle(const ProblemDataSet& d) {
  std::string title(d.runTitle.view());
  // For an all-blank title the search gives npos, and npos + 1 wraps to 0, so the whole string is
  // erased.
  title.erase(title.find_last_not_of(' ') + 1);
  return title;
}

// The last layer and the base under it; the reason when the code is wrong.
std::string takeBottom(const ProblemDataSet& d, DescriptionConversion& out) {
  // Relies on countsOutside having ensured at least one layer, and on the description's layers
  // having been added already, as back() below needs one.
  const float thickness = d.thickness[d.layerCount - 1];
  const std::string_view code = d.baseInterface.view();
  // Zero thickness means a semi-infinite last layer, which has no base under it. A code other than
  // blanks is then dropped with a note instead of refusing the data set.
  if (thickness == 0) {
    if (code != "  ")
      out.notes.push_back("the rigid-base code \"" + std::string(code) +
                          "\" is dropped: the last layer is semi-infinite");
    return "";
  }
  out.description.layers.back().thickness = exactly(thickness);
  if (code == "FF") out.description.base = RigidBase{BaseFriction::Full};
  else if (code == "NF") out.description.base = RigidBase{BaseFriction::None};
  else return "the rigid-base code \"" + std::string(code) + "\" is neither \"FF\" (full friction) nor \"NF\" (no friction)";
  return "";
}

std::string takeLoads(const ProblemDataSet& d, ProblemDescription& description) {
  // A zero in the data set means "not given", so it becomes an empty optional rather than a
  // quantity of 0.
  auto given = [](float value) { return value != 0 ? std::optional<double>(exactly(value)) : std::nullopt; };
  LoadDescription load;
  load.force = given(d.totalLoad);
  load.pressure = given(d.contactPressure);
  load.radius = given(d.loadRadius);
  if (load.force && load.pressure && load.radius)
    return "the load gives all three of total load, pressure and radius; give two and leave the third 0";
  // The same load is added each time with only its position changed, so every load carries the
  // same given quantities.
  for (int i = 0; i < d.loadCount; ++i) {
    load.x = exactly(d.loadX[i]);
    load.y = exactly(d.loadY[i]);
    description.loads.push_back(load);
  }
  return "";
}

}  // namespace

DataSetConversion dataSetFromDescription(const ProblemDescription& description, ClassicTarget target) {
  DataSetConversion out;
  // Comes before any filling, because the fill functions trust the sizes of the lists and take the
  // first load.
  if (auto why = classicCannotRepresent(description)) {
    out.whyNot = *why;
    return out;
  }
  // Converted before the values are collected, so the column check and its messages refer to
  // inches, pounds and psi.
  const ProblemDescription us = convertUnits(description, usUnits);
  ProblemDataSet& d = out.dataSet;
  d.runTitle.assign(leadingBytes(us.title, d.runTitle.size()));
  DataFileValues values;
  fillLayers(us, d, values);
  fillLoads(us, d, values);
  fillLocations(us, d, values);
  // The column limits matter only to a file; the engine takes the floats directly. The data set is
  // filled in either case, so callers must look at ok() before using it.
  if (target == ClassicTarget::DataFile) out.whyNot = values.unfit();
  return out;
}

// Stops at the first reason for refusal, which can leave the description partly filled; it is
// meaningful only when ok() holds.
DescriptionConversion descriptionFromDataSet(const ProblemDataSet& d) {
  DescriptionConversion out;
  if ((out.whyNot = countsOutside(d)) != "") return out;
  ProblemDescription& description = out.description;
  description.units = usUnits;
  description.title = trimmedTitle(d);
  if (!isUtf8(description.title)) {
    out.whyNot = "title: not UTF-8 text, which a problem file holds";
    return out;
  }
  for (int i = 0; i < d.layerCount; ++i) {
    // The last layer's thickness is left empty here, and takeBottom fills it in when the layer
    // rests on a rigid base.
    const std::optional<double> thickness =
        i + 1 < d.layerCount ? std::optional<double>(exactly(d.thickness[i])) : std::nullopt;
    description.layers.push_back({thickness, exactly(d.modulus[i]), exactly(d.poissonRatio[i])});
  }
  if ((out.whyNot = takeBottom(d, out)) != "") return out;
  if ((out.whyNot = takeLoads(d, description)) != "") return out;
  for (int i = 0; i < d.pointCount; ++i) description.points.push_back({exactly(d.pointX[i]), exactly(d.pointY[i])});
  for (int i = 0; i < d.depthCount; ++i) description.depths.push_back(exactly(d.depthZ[i]));
  // The loads hold only their given quantities until this call, and the check that follows looks
  // at the whole description, so both come after everything has been copied.
  completeLoads(description);
  if (auto error = checkDescription(description)) out.whyNot = error->path + ": " + error->what;
  return out;
}

}  // namespace lamso5::problem
