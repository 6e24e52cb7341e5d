// The CSV and JSON reports of fitted drops.
#include "backcalc/fit_report.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "text/control_characters.h"

namespace lamso5::backcalc {
namespace {

// Fixed-point text with `digits` significant digits, never an exponent.
std::string significant(double value, int digits) {
  // Zero has no logarithm and a value that is not finite has no magnitude, so both leave before
  // the log10 below; std::to_string gives "nan" or "inf" for the latter.
  if (value == 0 || !std::isfinite(value)) return value == 0 ? "0" : std::to_string(value);
  // The power of ten of the first digit: 3 for 1234.5, -2 for 0.0123.
  const int magnitude = static_cast<int>(std::floor(std::log10(std::fabs(value))));
  // With 5 digits, 1234.56 has magnitude 3 and gets 1 decimal, and 0.0123456 has magnitude -2 and
  // gets 6. From 100000 up the count would be negative, so it is held at 0 and the whole part is
  // written in full; tiny values stop at 15 decimals.
  const int decimals = std::clamp(digits - 1 - magnitude, 0, 15);
  char text[64];
  std::snprintf(text, sizeof text, "%.*f", decimals, value);
  return text;
}

// Control characters, which CSV cannot quote away from a terminal, are
// escaped as JSON escapes them.
std::string csvField(const std::string& field) {
  // Escaping comes first, so a raw line break cannot split the row, and only commas and quotes are
  // left to call for quoting.
  const std::string text = text::escapedControls(field);
  if (text.find_first_of(",\"") == std::string::npos) return text;
  std::string out = "\"";
  // A quote inside a quoted field is doubled: a "b" becomes "a ""b""".
  for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
  return out + "\"";
}

// "d300", "d1500.5": the offset in its shortest form, as test files name it.
std::string offsetName(double offset) {
  char text[40];
  std::snprintf(text, sizeof text, "d%.10g", offset);
  return text;
}

// The unit is joined on before csvField, so that a comma in either part quotes the whole heading.
std::string stationHeader(const StationValue& value) {
  return csvField(value.unit.empty() ? value.name : value.name + " [" + value.unit + "]");
}

// A missing number gives an empty cell rather than no cell, which keeps the columns after it in
// place.
std::string stationCell(const StationValue& value) {
  if (!value.isNumber) return csvField(value.text);
  if (!value.number) return "";
  char text[40];
  std::snprintf(text, sizeof text, "%.10g", *value.number);
  return text;
}

// Applied to the keys under "units" and to those in each drop, so that the two match: "normalized
// load" is "normalized_load" in both.
std::string jsonName(std::string name) {
  for (char& c : name)
    if (c == ' ') c = '_';
  return name;
}

}  // namespace

std::string joinedFlags(const Fit& fit) {
  std::string text;
  for (const Flag& flag : fit.flags) {
    if (!text.empty()) text += "; ";
    text += flagText(flag);
  }
  return text;
}

// The header is shaped by the first drop, the first fit and the first entry of besides, while each
// row is filled from its own. The columns line up only while all drops share the same sensors,
// layers and station values.
std::string fitsCsv(const std::vector<Drop>& drops, const std::vector<Fit>& fits, const problem::Units& units,
                    const std::vector<StationValues>& besides) {
  const std::string stress = " [" + std::string(problem::unitName(units.stress)) + "]";
  const std::string length = " [" + std::string(problem::unitName(units.length)) + "]";
  const bool baseDepth = !fits.empty() && fits.front().baseDepth;
  std::string out = "station";
  if (!besides.empty())
    for (const StationValue& value : besides.front()) out += "," + stationHeader(value);
  if (!fits.empty())
    for (std::size_t i = 0; i < fits.front().moduli.size(); ++i) out += ",E" + std::to_string(i + 1) + stress;
  if (baseDepth) out += ",base depth" + length;
  out += ",rms [%],iterations,flags";
  if (!drops.empty())
    for (double offset : drops.front().offsets) {
      const std::string name = offsetName(offset);
      out += "," + name + " measured" + length + "," + name + " computed" + length;
    }
  out += "\n";
  for (std::size_t d = 0; d < drops.size() && d < fits.size(); ++d) {
    const Fit& fit = fits[d];
    out += csvField(drops[d].station);
    if (d < besides.size())
      for (const StationValue& value : besides[d]) out += "," + stationCell(value);
    for (double modulus : fit.moduli) out += "," + significant(modulus, 5);
    // The column exists because the first fit has a depth; a fit without one writes 0 here, so
    // that its row keeps its length.
    if (baseDepth) out += "," + significant(fit.baseDepth.value_or(0), 5);
    char rms[32];
    std::snprintf(rms, sizeof rms, "%.3f", fit.rms);
    out += std::string(",") + rms + "," + std::to_string(fit.iterations) + "," + csvField(joinedFlags(fit));
    // The computed deflections are read at the same index as the measured ones, so a fit needs one
    // for each sensor.
    for (std::size_t s = 0; s < drops[d].deflections.size(); ++s)
      out += "," + significant(drops[d].deflections[s], 5) + "," + significant(fit.computed[s], 5);
    out += "\n";
  }
  return out;
}

// The ordered JSON type keeps keys in the order they are added here. Numbers go in unrounded,
// unlike the CSV's five digits.
std::string fitsJson(const std::vector<Drop>& drops, const std::vector<Fit>& fits, const problem::Units& units,
                     const std::vector<StationValues>& besides) {
  nlohmann::ordered_json document;
  document["units"] = {{"length", problem::unitName(units.length)}, {"stress", problem::unitName(units.stress)}};
  if (!besides.empty())
    for (const StationValue& value : besides.front())
      if (!value.unit.empty()) document["units"][jsonName(value.name)] = value.unit;
  nlohmann::ordered_json list = nlohmann::ordered_json::array();
  for (std::size_t d = 0; d < drops.size() && d < fits.size(); ++d) {
    const Fit& fit = fits[d];
    nlohmann::ordered_json drop;
    drop["station"] = drops[d].station;
    if (d < besides.size())
      for (const StationValue& value : besides[d]) {
        // Asking for the key adds it as null, and a missing number leaves it so; the key is there
        // for every drop. The reference is used before the next key is added, which may move the
        // stored members.
        nlohmann::ordered_json& field = drop[jsonName(value.name)];
        if (!value.isNumber) field = value.text;
        else if (value.number) field = *value.number;
      }
    drop["moduli"] = fit.moduli;
    // Without a fitted depth the key is left out, where the CSV decides on the column once for all
    // rows.
    if (fit.baseDepth) drop["base_depth"] = *fit.baseDepth;
    drop["rms"] = fit.rms;
    drop["iterations"] = fit.iterations;
    drop["evaluations"] = fit.evaluations;
    nlohmann::ordered_json flags = nlohmann::ordered_json::array();
    for (const Flag& flag : fit.flags) flags.push_back(flagText(flag));
    drop["flags"] = flags;
    nlohmann::ordered_json sensors = nlohmann::ordered_json::array();
    for (std::size_t s = 0; s < drops[d].offsets.size(); ++s)
      sensors.push_back({{"offset", drops[d].offsets[s]},
                         {"measured", drops[d].deflections[s]},
                         {"computed", fit.computed[s]}});
    drop["sensors"] = sensors;
    list.push_back(drop);
  }
  document["drops"] = list;
  // The library writes numbers that are not finite as null, so a failed fit's rms still gives
  // valid JSON.
  return document.dump(2) + "\n";
}

}  // namespace lamso5::backcalc
