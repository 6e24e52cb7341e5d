// The report, CSV and JSON of a design analysis.
#include "design/damage_report.h"

#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "problem/axle_groups.h"
#include "design/traffic.h"
#include "design/transfer_functions.h"

namespace lamso5::design {
namespace {

using nlohmann::json;

// Writes a finished design analysis three ways: an aligned text report, a CSV with one row per
// cell, and a JSON tree. The three public writers read the same Design and DesignOutcome and
// compute no strains or damage themselves. Cells carry indices of season, load group and
// criterion, which are looked up in the design's lists, so the outcome must come from that same
// design. Layers are counted from 0 inside and from 1 in the output, and strains are multiplied by
// 1e6 into microstrain. Totals and life appear when the design has traffic, the thickness part
// when the outcome holds a search.
template <typename... Args>
std::string format(const char* pattern, Args... args) {
  // One call yields at most 511 characters; snprintf cuts what goes beyond. Long lines are
  // therefore built from several calls. The arguments reach a C variadic function, so strings must
  // be passed as c_str().
  char text[512];
  std::snprintf(text, sizeof text, pattern, args...);
  return text;
}

std::string lengthUnit(const Design& d) { return std::string(problem::unitName(d.units.length)); }
std::string stressUnit(const Design& d) { return std::string(problem::unitName(d.units.stress)); }
std::string forceUnit(const Design& d) { return std::string(problem::unitName(d.units.force)); }

// A value to four significant figures, or "inf".
std::string figures(double v) { return std::isinf(v) ? "inf" : format("%.4g", v); }

std::string axleName(AxleCount a) { return a == AxleCount::Single ? "single" : a == AxleCount::Tandem ? "tandem" : "tridem"; }
std::string wheelName(WheelsPerEnd w) { return w == WheelsPerEnd::Single ? "single" : "dual"; }

// The modulus a season gives for the layer, or the structure's own when the season's list is too
// short or has no value there. With two season moduli and three layers, the third layer keeps its
// structural modulus.
double modulusOf(const Design& d, const Season& s, int layer) {
  return layer < static_cast<int>(s.moduli.size()) && s.moduli[layer] ? *s.moduli[layer] : d.structure.layers[layer].modulus;
}

// Follows the mode of the transfer function: fatigue is read at the bottom of the layer, the other
// mode at its top. The stored layer 0 is printed as layer 1.
std::string placeWords(const Criterion& c) {
  return (modeOf(c.model) == Mode::Fatigue ? "the bottom of layer " : "the top of layer ") + std::to_string(c.layer + 1);
}

// True for the last layer alone, and there only when the structure does not end on a rigid base.
// The structure table then prints words in place of the stored thickness.
bool semiInfinite(const Design& d, int layer) {
  return layer + 1 == static_cast<int>(d.structure.layers.size()) && d.structure.bottom == converged::Bottom::SemiInfinite;
}

void structureSection(const Design& d, std::string& out) {
  out += "Structure\n";
  out += format("  %-6s %16s %14s %8s\n", "layer", ("thickness [" + lengthUnit(d) + "]").c_str(),
                ("modulus [" + stressUnit(d) + "]").c_str(), "Poisson");
  for (std::size_t i = 0; i < d.structure.layers.size(); ++i) {
    const converged::Layer& l = d.structure.layers[i];
    const std::string h = semiInfinite(d, static_cast<int>(i)) ? "semi-infinite" : figures(l.thickness);
    // The widths here repeat those of the heading above; change both together or the columns drift
    // apart.
    out += format("  %-6zu %16s %14s %8.3g\n", i + 1, h.c_str(), figures(l.modulus).c_str(), l.poisson);
  }
  if (d.structure.bottom != converged::Bottom::SemiInfinite) out += "  on a rigid base\n";
}

void loadSection(const Design& d, std::string& out) {
  const bool traffic = d.traffic.has_value();
  out += "\nLoad groups (x across the road, y along it; one end of the axles unless a track is given)\n";
  out += format("  %-18s %-7s %-6s %11s %6s %14s %15s %12s%s\n", "group", "axles", "wheels",
                ("load [" + forceUnit(d) + "]").c_str(), "tyres", ("tyre load [" + forceUnit(d) + "]").c_str(),
                ("pressure [" + stressUnit(d) + "]").c_str(), ("radius [" + lengthUnit(d) + "]").c_str(),
                traffic ? "  repetitions/year" : "");
  for (const LoadGroup& g : d.loadGroups) {
    // The first tyre stands for the group in the pressure and radius columns; the evaluation also
    // takes the group's radius from its first tyre.
    const Tyre t = tyresOf(g.axle, d.units).front();
    out += format("  %-18s %-7s %-6s %11s %6d %14s %15s %12s", g.name.c_str(), axleName(g.axle.axles).c_str(),
                  wheelName(g.axle.wheels).c_str(), figures(g.axle.load).c_str(), tyreCount(g.axle),
                  figures(tyreLoad(g.axle)).c_str(), figures(t.pressure).c_str(), figures(t.radius).c_str());
    // Ten significant figures keep a count such as 1234567 whole, where figures() would print
    // 1.235e+06. Two blanks and 16 places match the 18 characters of the heading.
    if (traffic) out += format("  %16.10g", g.repetitionsPerYear);
    out += "\n";
    // Collects the spacings that apply to this axle, with a comma only between two of them. A
    // tandem with dual wheels gives "axle spacing 1300, dual spacing 340" and then the length
    // unit; a single axle with single wheels and no track gets no line.
    std::string spacing;
    if (g.axle.axles != AxleCount::Single) spacing += "axle spacing " + figures(g.axle.axleSpacing);
    if (g.axle.wheels == WheelsPerEnd::Dual) spacing += (spacing.empty() ? "" : ", ") + std::string("dual spacing ") + figures(g.axle.dualSpacing);
    if (g.axle.track) spacing += (spacing.empty() ? "" : ", ") + std::string("track ") + figures(*g.axle.track);
    if (!spacing.empty()) out += "    " + spacing + " " + lengthUnit(d) + "\n";
  }
  if (traffic) {
    const Traffic& t = *d.traffic;
    // The growth rate is held as a fraction, so 0.04 prints as 4 %. The factor in brackets is the
    // one that turns a year's repetitions into those of the design period in the cells.
    out += format("Traffic: growth %.4g %% a year, design period %.4g years (the first year's traffic times %.4g), %.4g years in service\n",
                  t.growthRate * 100, t.designPeriod, cumulativeTrafficFactor(t.growthRate, t.designPeriod), t.yearsInService);
  }
}

void seasonSection(const Design& d, std::string& out) {
  out += "\nSeasons (moduli in " + stressUnit(d) + ")\n";
  out += format("  %-12s %6s", "season", "share");
  for (std::size_t i = 0; i < d.structure.layers.size(); ++i) out += format(" %9s", ("E" + std::to_string(i + 1)).c_str());
  out += "\n";
  for (const Season& s : d.seasons) {
    out += format("  %-12s %6.4g", s.name.c_str(), s.share);
    // Goes through modulusOf so that a layer the season leaves out still shows the modulus used
    // for it.
    for (std::size_t i = 0; i < d.structure.layers.size(); ++i)
      out += format(" %9s", figures(modulusOf(d, s, static_cast<int>(i))).c_str());
    out += "\n";
  }
}

void criteriaSection(const Design& d, std::string& out) {
  out += "\nCriteria (e: the strain as a magnitude in m/m; E: the layer's modulus in the season)\n";
  for (const Criterion& c : d.criteria)
    out += "  " + c.name + ": " + modelName(c.model.kind) + " at " + placeWords(c) + ", " + strainWords(c.strain) +
           "\n    " + modelCoefficients(c.model) + "\n";
}

void cellTable(const Design& d, const DesignOutcome& o, std::string& out) {
  const bool traffic = d.traffic.has_value();
  // Without traffic the cells still have strains and allowable repetitions N, but n and damage
  // stay at zero, so the title, the heading and the rows all leave those two out.
  out += "\nCritical strains" + std::string(traffic ? " and damage" : "") +
         " (microstrain, tension positive; x, y from the group's centre, z down, in " + lengthUnit(d) +
         "; the search covers one quarter, the group being symmetric)\n";
  out += format("  %-10s %-18s %-10s %11s %8s %8s %8s %5s %11s", "season", "group", "criterion", "strain", "x", "y", "z",
                "layer", "N");
  if (traffic) out += format(" %11s %10s", "n", "damage");
  out += "  flag\n";
  for (const Cell& c : o.evaluation.cells) {
    const CriticalStrain& s = c.critical;
    // A strain of -0.00025 prints as -250.00. N goes through figures(), as it is infinite for a
    // strain whose sign does no damage and then reads "inf".
    out += format("  %-10s %-18s %-10s %11.2f %8.1f %8.1f %8.1f %5d %11s", d.seasons[c.season].name.c_str(),
                  d.loadGroups[c.group].name.c_str(), d.criteria[c.criterion].name.c_str(), s.value * 1e6, s.x, s.y, s.z,
                  s.layer + 1, figures(c.allowable).c_str());
    if (traffic) out += format(" %11s %10s", figures(c.applied).c_str(), figures(c.damage).c_str());
    out += (c.flag.empty() ? "" : "  " + c.flag) + "\n";
  }
}

// Needs a design with traffic: it dereferences the traffic and reads per-criterion totals that
// evaluateDesign fills only then. damageReport checks this before the call.
void totalsSection(const Design& d, const DesignOutcome& o, std::string& out) {
  const Evaluation& e = o.evaluation;
  out += format("\nDamage over the design period (Miner's sum, n/N)\n  %-10s", "criterion");
  for (const Season& s : d.seasons) out += format(" %10s", s.name.c_str());
  out += format(" %10s %13s\n", "total", "life [years]");
  for (std::size_t c = 0; c < d.criteria.size(); ++c) {
    out += format("  %-10s", d.criteria[c].name.c_str());
    // The season columns follow the order of d.seasons, since bySeason is indexed by season
    // number. Their sum is the total beside them, up to rounding.
    for (double v : e.criteria[c].bySeason) out += format(" %10s", figures(v).c_str());
    out += format(" %10s %13s\n", figures(e.criteria[c].damage).c_str(), figures(e.criteria[c].life).c_str());
  }
  // The same damage split the other way, by load group instead of season; the two tables are not
  // to be added.
  out += format("  by load group:\n  %-10s", "criterion");
  for (const LoadGroup& g : d.loadGroups) out += format(" %18s", g.name.c_str());
  out += "\n";
  for (std::size_t c = 0; c < d.criteria.size(); ++c) {
    out += format("  %-10s", d.criteria[c].name.c_str());
    for (double v : e.criteria[c].byGroup) out += format(" %18s", figures(v).c_str());
    out += "\n";
  }
  // The governing index is set once the totals have been compared, which takes at least one
  // criterion. It marks the shortest life.
  out += "\nGoverning: " + d.criteria[e.governing].name + ", damage " + figures(e.criteria[e.governing].damage) +
         " over " + figures(d.traffic->designPeriod) + " years, life " + figures(e.life) + " years";
  // With no years in service the remaining life equals the life just printed, so it is left out.
  out += d.traffic->yearsInService > 0
             ? ", remaining " + figures(e.remainingLife) + " years after " + figures(d.traffic->yearsInService) + " in service\n"
             : "\n";
}

void thicknessSection(const Design& d, const DesignOutcome& o, std::string& out) {
  // An outcome with a thickness must belong to a design that asks for the search, because the
  // limits and the target are read from d.thickness.
  if (!o.thickness) return;
  const ThicknessSearch& s = *d.thickness;
  out += "\nThickness of layer " + std::to_string(s.layer + 1) + " for a governing damage of " + figures(s.targetDamage) +
         " (searched from " + figures(s.min) + " to " + figures(s.max) + " " + lengthUnit(d) + "): ";
  // A search without a result ends the sentence already begun with "none" and its reason.
  if (!o.thickness->found) {
    out += "none; " + o.thickness->error + "\n";
    return;
  }
  const ThicknessFound& f = *o.thickness->found;
  // Damage and life come from the evaluation at the thickness found, not from the one tabulated
  // above, which is o.evaluation.
  out += format("%.1f %s", f.thickness, lengthUnit(d).c_str()) + ", damage " +
         figures(governingDamage(f.evaluation)) + ", life " + figures(f.evaluation.life) + " years (" +
         std::to_string(f.evaluations) + " evaluations)\n";
}

// JSON has no infinity or NaN, so an unlimited life or N becomes null. Readers must take null as
// "not finite", not as zero.
json number(double v) { return std::isfinite(v) ? json(v) : json(nullptr); }

}  // namespace

// Wording for people, used in the report's criteria. The switch has no default, which lets a
// compiler warn when a new kind is not handled; the empty string is for a value outside the
// enumeration.
std::string strainWords(StrainKind kind) {
  switch (kind) {
    case StrainKind::HorizontalPrincipal: return "the larger horizontal principal strain";
    case StrainKind::Exx: return "EXX (across the road)";
    case StrainKind::Eyy: return "EYY (along the road)";
    case StrainKind::LargestPrincipal: return "the largest principal strain PE1";
    case StrainKind::Vertical: return "EZZ, the vertical strain (compression)";
  }
  return "";
}

// Short fixed names for programs, written to the CSV and the JSON. Changing one changes both
// formats for their readers.
std::string strainName(StrainKind kind) {
  switch (kind) {
    case StrainKind::HorizontalPrincipal: return "horizontal-principal";
    case StrainKind::Exx: return "exx";
    case StrainKind::Eyy: return "eyy";
    case StrainKind::LargestPrincipal: return "largest-principal";
    case StrainKind::Vertical: return "ezz";
  }
  return "";
}

std::string damageReport(const Design& d, const DesignOutcome& o) {
  std::string out = "lamso5 design analysis" + (d.title.empty() ? std::string() : ": " + d.title) + "\n";
  out += "Units: lengths in " + lengthUnit(d) + ", stresses in " + stressUnit(d) + ", forces in " + forceUnit(d) +
         "; strains in microstrain, tension positive, compression negative\n\n";
  structureSection(d, out);
  loadSection(d, out);
  seasonSection(d, out);
  criteriaSection(d, out);
  cellTable(d, o, out);
  // Guards the dereferences of the traffic inside totalsSection.
  if (d.traffic) totalsSection(d, o, out);
  thicknessSection(d, o, out);
  // Counts the computations of the tabulated evaluation; the thickness search reports its own
  // number of evaluations.
  out += format("\n(%d engine computations of the single-tyre fields, one per season)\n", o.evaluation.engineCalls);
  return out;
}

std::string damageCsv(const Design& d, const DesignOutcome& o) {
  const std::string l = lengthUnit(d), s = stressUnit(d);
  // The names here and the fields of the row below must keep the same order and number, sixteen
  // each.
  std::string out = "season,share,group,criterion,model,quantity,strain [microstrain],x [" + l + "],y [" + l + "],z [" + l +
                    "],layer,modulus [" + s + "],N,n,damage,flag\n";
  // CSV quoting: the field is wrapped in quotes and a quote inside it is doubled, so that commas
  // and line breaks in a name stay within one field. The text 9" plate becomes "9"" plate".
  auto quoted = [](const std::string& t) {
    std::string q = "\"";
    for (char c : t) q += c == '"' ? std::string("\"\"") : std::string(1, c);
    return q + "\"";
  };
  for (const Cell& c : o.evaluation.cells) {
    const Season& season = d.seasons[c.season];
    const Criterion& criterion = d.criteria[c.criterion];
    // Seventeen significant digits let a double be read back exactly. An infinite N is written as
    // inf here, unlike the null of the JSON.
    out += quoted(season.name) + format(",%.17g,", season.share) + quoted(d.loadGroups[c.group].name) + "," +
           quoted(criterion.name) + "," + modelName(criterion.model.kind) + "," + strainName(criterion.strain) +
           format(",%.17g,%.17g,%.17g,%.17g,%d,%.17g,%.17g,%.17g,%.17g,", c.critical.value * 1e6, c.critical.x,
                  c.critical.y, c.critical.z, c.critical.layer + 1, modulusOf(d, season, criterion.layer), c.allowable,
                  c.applied, c.damage) +
           quoted(c.flag) + "\n";
  }
  return out;
}

// Builds the tree in the design's units, with strains in microstrain. The keys for traffic,
// totals, governing and life are absent without traffic, as is the thickness key without a search,
// so readers must test for them.
json damageJson(const Design& d, const DesignOutcome& o) {
  const Evaluation& e = o.evaluation;
  json out;
  out["title"] = d.title;
  out["units"] = {{"length", lengthUnit(d)}, {"stress", stressUnit(d)}, {"force", forceUnit(d)}, {"strain", "microstrain"}};
  out["conventions"] = "tension positive, compression negative; x across the road, y along it, z down from the surface";
  // Starting from json::array() makes an empty list come out as [] rather than null.
  json groups = json::array();
  for (const LoadGroup& g : d.loadGroups) {
    json tyres = json::array();
    for (const Tyre& t : tyresOf(g.axle, d.units))
      tyres.push_back({{"x", t.x}, {"y", t.y}, {"pressure", t.pressure}, {"radius", t.radius}});
    groups.push_back({{"name", g.name}, {"axles", axleName(g.axle.axles)}, {"wheels", wheelName(g.axle.wheels)},
                      {"load", g.axle.load}, {"tyre_load", tyreLoad(g.axle)}, {"tyres", tyres},
                      {"repetitions", g.repetitionsPerYear}});
  }
  out["load_groups"] = groups;
  json seasons = json::array();
  for (const Season& s : d.seasons) {
    json moduli = json::array();
    // One modulus per layer of the structure, whatever the length of the season's own list.
    for (std::size_t i = 0; i < d.structure.layers.size(); ++i) moduli.push_back(modulusOf(d, s, static_cast<int>(i)));
    seasons.push_back({{"name", s.name}, {"share", s.share}, {"moduli", moduli}});
  }
  out["seasons"] = seasons;
  json criteria = json::array();
  for (const Criterion& c : d.criteria)
    criteria.push_back({{"name", c.name}, {"layer", c.layer + 1}, {"model", modelName(c.model.kind)},
                        {"at", modeOf(c.model) == Mode::Fatigue ? "bottom" : "top"}, {"quantity", strainName(c.strain)},
                        {"formula", modelCoefficients(c.model)}, {"mix_factor", mixFactor(c.model)}});
  out["criteria"] = criteria;
  json cells = json::array();
  // The cells are joined to the lists above by name, not by index. N may be infinite and passes
  // through number(); damage is then n divided by infinity, which is zero.
  for (const Cell& c : e.cells)
    cells.push_back({{"season", d.seasons[c.season].name}, {"group", d.loadGroups[c.group].name},
                     {"criterion", d.criteria[c.criterion].name}, {"strain", c.critical.value * 1e6},
                     {"x", c.critical.x}, {"y", c.critical.y}, {"z", c.critical.z}, {"layer", c.critical.layer + 1},
                     {"N", number(c.allowable)}, {"n", c.applied}, {"damage", c.damage}, {"flag", c.flag}});
  out["cells"] = cells;
  out["engine_calls"] = e.engineCalls;
  if (d.traffic) {
    out["traffic"] = {{"growth_rate", d.traffic->growthRate}, {"design_period", d.traffic->designPeriod},
                      {"years_in_service", d.traffic->yearsInService},
                      {"cumulative_factor", cumulativeTrafficFactor(d.traffic->growthRate, d.traffic->designPeriod)}};
    json totals = json::array();
    for (std::size_t c = 0; c < d.criteria.size(); ++c) {
      const CriterionTotals& t = e.criteria[c];
      // The damage covers the design period, first_year_damage the first year alone; the life is
      // derived from the latter and the growth rate.
      totals.push_back({{"criterion", d.criteria[c].name}, {"damage", t.damage}, {"first_year_damage", t.firstYearDamage},
                        {"by_season", t.bySeason}, {"by_group", t.byGroup}, {"life", number(t.life)}});
    }
    out["totals"] = totals;
    out["governing"] = d.criteria[e.governing].name;
    out["life"] = number(e.life);
    out["remaining_life"] = number(e.remainingLife);
  }
  if (o.thickness) {
    // A braced list whose elements are pairs starting with a string becomes a JSON object, to
    // which the result or the error is added below.
    json t = {{"layer", d.thickness->layer + 1}, {"min", d.thickness->min}, {"max", d.thickness->max},
              {"target", d.thickness->targetDamage}};
    if (o.thickness->found) {
      t["thickness"] = o.thickness->found->thickness;
      t["damage"] = governingDamage(o.thickness->found->evaluation);
      t["life"] = number(o.thickness->found->evaluation.life);
      t["evaluations"] = o.thickness->found->evaluations;
    } else {
      t["error"] = o.thickness->error;
    }
    out["thickness"] = t;
  }
  return out;
}

}  // namespace lamso5::design
