// The reliability section of the damage command's report, JSON and CSV.
#include "reliability/reliability_formats.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace lamso5::reliability {
namespace {

using nlohmann::json;

// The report keeps the batch report's CR LF; the samples CSV ends its lines
// with LF, as every CSV of the program does.
constexpr std::string_view lineEnd = "\r\n";
constexpr std::string_view csvLineEnd = "\n";

// The texts for nan and infinity are ten characters wide like the default format, so that they
// keep the table's columns aligned. A caller with an unpadded format such as %g gets the same
// padded words.
std::string number(double value, const char* format = "%10.4g") {
  if (std::isnan(value)) return "       n/a";
  if (std::isinf(value)) return value > 0 ? "  infinite" : " -infinite";
  char text[40];
  std::snprintf(text, sizeof text, format, value);
  return text;
}

// Seventeen significant digits give back the same double when read again, which the four digits of
// number() do not.
std::string exact(double value) {
  char text[40];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Pads the label to column 26, or cuts a longer one there, then appends ten characters a value;
// reliabilityReport builds its header to the same widths, so change both together.
std::string row(std::string_view label, const Distribution& d) {
  std::string line = "  ";
  line += label;
  line.resize(26, ' ');
  line += number(d.mean) + number(d.cv);
  for (double p : d.percentiles) line += number(p);
  return line + std::string(lineEnd);
}

json orNull(double value) { return std::isnan(value) ? json(nullptr) : json(value); }

json distributionJson(const Distribution& d) {
  json percentiles = json::object();
  // d.percentiles runs parallel to reportedPercentiles. The key is the percentile cut to a whole
  // number, so 5 gives "5"; two percentiles with the same whole part would share one key.
  for (std::size_t k = 0; k < reportedPercentiles.size(); ++k)
    percentiles[std::to_string(static_cast<int>(reportedPercentiles[k]))] = orNull(d.percentiles[k]);
  return {{"mean", orNull(d.mean)}, {"cv", orNull(d.cv)}, {"percentiles", percentiles}};
}

// The 0.95 and the interval's name are written out here and in interval(), while the ends come
// from proportion() at its default confidence; a change of that default has to reach all three
// places.
json criterionJson(const CriterionSummary& c) {
  const Proportion& r = c.reliability;
  return {{"name", c.name},
          {"damage", distributionJson(c.damage)},
          {"life_years", distributionJson(c.life)},
          {"reliability",
           {{"estimate", r.estimate}, {"low", r.low}, {"high", r.high}, {"samples_lasting", r.successes},
            {"confidence", 0.95}, {"interval", "Clopper-Pearson"}}}};
}

std::string interval(const Proportion& r) {
  return number(r.estimate, "%.4f") + " (95 % interval " + number(r.low, "%.4f") + " to " + number(r.high, "%.4f") +
         ", Clopper-Pearson; " + std::to_string(r.successes) + " of " + std::to_string(r.trials) + " samples)";
}

}  // namespace

std::string drawnInputs(const ReliabilitySettings& settings, std::string_view lengthUnit) {
  std::string words;
  // Joins the phrases with "; ", the mark at which reliabilityReport splits them again, so no
  // phrase may contain it.
  const auto add = [&](const std::string& text) { words += (words.empty() ? "" : "; ") + text; };
  for (const RandomInput& input : randomInputs(settings.variability)) {
    switch (input.kind) {
      case RandomInput::Kind::Modulus: {
        const LayerVariability& v = settings.variability.layers[input.layer];
        // Only a correlation of exactly 1 is worded as one draw; 0.99 already reads as seasons
        // correlated by 0.99.
        add(input.name + " lognormal, CV " + number(v.modulusCv, "%g") +
            (v.seasonCorrelation == 1 ? " (one draw for every season)"
                                      : " (seasons correlated by " + number(v.seasonCorrelation, "%g") + ")"));
        break;
      }
      case RandomInput::Kind::Thickness: {
        const LayerVariability& v = settings.variability.layers[input.layer];
        // A positive standard deviation takes precedence over a CV; the settings reader refuses an
        // entry that gives both.
        add(input.name + " normal above 0, " +
            (v.thicknessSd > 0 ? "SD " + number(v.thicknessSd, "%g") + " " + std::string(lengthUnit)
                               : "CV " + number(v.thicknessCv, "%g")));
        break;
      }
      case RandomInput::Kind::Traffic:
        add("traffic lognormal, CV " + number(settings.variability.trafficCv, "%g"));
        break;
    }
  }
  return words.empty() ? "nothing (every sample is the design itself)" : words;
}

std::string reliabilityReport(const SimulationHeading& heading, const ReliabilitySummary& summary) {
  std::string text = "RELIABILITY: " + std::to_string(summary.samples) + " samples, seed " +
                     std::to_string(heading.settings.seed) + std::string(lineEnd);
  // One drawn input a line.
  std::string drawn = drawnInputs(heading.settings, heading.lengthUnit) + "; ";
  text += "  drawn:" + std::string(lineEnd);
  // The "; " appended above ends the last phrase too, so the loop needs no case for it: "A; B; "
  // yields A at 0, B at 3, and the search from 6 finds nothing and stops.
  for (std::size_t at = 0, next; (next = drawn.find("; ", at)) != std::string::npos; at = next + 2)
    text += "    " + drawn.substr(at, next - at) + std::string(lineEnd);
  text += "  life in years; damage: Miner's sum over the design period of " + number(heading.designPeriod, "%g") +
          " years" + std::string(lineEnd);
  std::string header = "  ";
  header.resize(26, ' ');
  header += "      mean        CV";
  // Eight places, a space and the percent sign make the ten characters of a column.
  for (double p : reportedPercentiles) header += number(p, "%8.0f %%");
  text += header + std::string(lineEnd);
  const auto rows = [&](const CriterionSummary& c) {
    text += row(c.name + " damage", c.damage);
    text += row(c.name + " life", c.life);
  };
  for (const CriterionSummary& c : summary.criteria) rows(c);
  rows(summary.governing);
  text += "  reliability (damage at most 1 over the design period): " + interval(summary.governing.reliability) +
          std::string(lineEnd);
  // A sample lasts under the governing damage, the largest of its criteria, only when it lasts
  // under every criterion, so each share here is at least the governing one.
  for (const CriterionSummary& c : summary.criteria)
    text += "    " + c.name + " alone: " + interval(c.reliability) + std::string(lineEnd);
  // Without random inputs there is nothing to correlate, and the line is left out.
  if (!summary.sensitivities.empty()) {
    text += "  sensitivity (rank correlation of each input with the governing life):";
    for (const Sensitivity& s : summary.sensitivities) text += " " + s.input + " " + number(s.rankCorrelation, "%+.3f");
    text += std::string(lineEnd);
  }
  return text;
}

json reliabilityJson(const SimulationHeading& heading, const ReliabilitySummary& summary) {
  // Starting from json::array() makes an empty list come out as [] and not as null.
  json criteria = json::array();
  for (const CriterionSummary& c : summary.criteria) criteria.push_back(criterionJson(c));
  json sensitivities = json::array();
  for (const Sensitivity& s : summary.sensitivities)
    sensitivities.push_back({{"input", s.input}, {"rank_correlation", orNull(s.rankCorrelation)}});
  return {{"samples", summary.samples},
          {"seed", heading.settings.seed},
          {"drawn", drawnInputs(heading.settings, heading.lengthUnit)},
          {"design_period_years", heading.designPeriod},
          {"length_unit", heading.lengthUnit},
          {"criteria", criteria},
          {"governing", criterionJson(summary.governing)},
          {"sensitivities", sensitivities}};
}

std::string samplesCsv(const SampleTable& table, std::string_view lengthUnit) {
  std::string text = "sample";
  // The first letter decides the heading: with lengthUnit mm, h1 becomes "h1 [mm]", while any name
  // not starting with h, such as E1 or traffic, is headed as a factor.
  for (const std::string& name : table.inputNames)
    text += "," + name + (name[0] == 'h' ? " [" + std::string(lengthUnit) + "]" : " factor");
  for (const std::string& name : table.criterionNames) text += ",damage " + name + ",life " + name + " [years]";
  text += ",damage governing,life governing [years]" + std::string(csvLineEnd);
  const std::vector<double> damage = table.governingDamage(), life = table.governingLife();
  for (std::size_t i = 0; i < table.size(); ++i) {
    // The row carries the sample's index in the whole simulation, so a run with firstIndex 5000
    // starts its rows at 5000.
    text += std::to_string(table.firstIndex + i);
    for (const auto& column : table.inputs) text += "," + exact(column[i]);
    // Damage then life for each criterion, the order in which the header was written.
    for (std::size_t c = 0; c < table.criterionNames.size(); ++c)
      text += "," + exact(table.damage[c][i]) + "," + exact(table.life[c][i]);
    text += "," + exact(damage[i]) + "," + exact(life[i]) + std::string(csvLineEnd);
  }
  return text;
}

}  // namespace lamso5::reliability
