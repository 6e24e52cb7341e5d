// The words of the engine's self-check warnings.
#include "reports/result_warning.h"

#include <cmath>
#include <cstdio>

#include "reports/depth_report.h"
#include "text/record.h"

namespace lamso5::reports {
namespace {

// Turns the two checks stored in a results record, the classic engine's self-check and the
// optional referee's comparison, into warning text. For one depth, a function builds the lines and
// a writer puts them out as records after an empty one, or writes nothing when there are none. For
// a whole run, two summaries give one string each, empty when there is nothing to report. The
// surface reasons belong to the run and so repeat at each depth, while non-finite values and
// referee flags belong to single depths.
constexpr std::string_view warningLead = "RESULTS MAY BE INACCURATE: ";
constexpr std::string_view advice = "USE THE CONVERGED ENGINE FOR THIS STRUCTURE (--engine converged).";

// A value in five significant digits.
std::string numberText(float value) {
  // Infinities end up here as well as NaN, so the printf spellings "inf" and "nan" never reach a
  // warning.
  if (!std::isfinite(value)) return "NOT A NUMBER";
  char text[32];
  std::snprintf(text, sizeof text, "%.5g", double(value));
  return text;
}

// "WHAT IS value, NOT expected PSI", or "WHAT IS NOT A NUMBER".
std::string departure(std::string_view what, float value, float expected) {
  std::string text = std::string(what) + " IS " + numberText(value);
  // The unit is a fixed word, not taken from results.units: convertResultUnits leaves the
  // self-check's values as they are, so the two stay in step.
  if (std::isfinite(value)) text += ", NOT " + numberText(expected) + " PSI";
  return text;
}

std::string surfaceStressReason(const results::SelfCheck& check) {
  // Compression is negative in SZZ, hence the minus: a contact pressure of 80 with a computed
  // stress of -75 reads "IS -75, NOT -80 PSI".
  return departure("SZZ UNDER A LOAD AT Z=0", check.verticalStress, -check.contactPressure);
}

std::string surfaceShearReason(const results::SelfCheck& check) {
  return departure("SHEAR UNDER THE LOAD AT Z=0", check.shearStress, 0.0f);
}

constexpr std::string_view notFiniteReason = "SOME VALUES AT THIS DEPTH ARE NOT NUMBERS";

}  // namespace

std::vector<std::string> resultWarningLines(const results::AnalysisResults& results, int depthIndex) {
  const results::SelfCheck& check = results.selfCheck;
  std::vector<std::string> lines;
  if (check.surfaceStress) lines.push_back(std::string(warningLead) + surfaceStressReason(check));
  if (check.surfaceShear) lines.push_back(std::string(warningLead) + surfaceShearReason(check));
  // depthIndex is used unchecked and must be a valid index into results.depths, unlike in
  // refereeLines, which tests its range against the flags.
  if (results.depths[depthIndex].notFinite) lines.push_back(std::string(warningLead) + std::string(notFiniteReason));
  // The advice comes once, after the last reason. An empty vector therefore means no warning,
  // which writeRefereeWarning relies on to decide whether the advice is still to be given.
  if (!lines.empty()) lines.emplace_back(advice);
  return lines;
}

void writeResultWarning(text::RecordWriter& out, const results::AnalysisResults& results, int depthIndex) {
  const std::vector<std::string> lines = resultWarningLines(results, depthIndex);
  if (lines.empty()) return;
  out.emptyRecord();
  for (const std::string& line : lines) out.write(text::Record().x(1).text(line));
}

void writeCheckedDepthReport(text::RecordWriter& out, const results::AnalysisResults& results, int depthIndex) {
  // The referee's warning has to come last, because it leaves out the advice when the self-check's
  // warning has printed it above.
  writeDepthReport(out, results, depthIndex);
  writeResultWarning(out, results, depthIndex);
  if (results.referee) writeRefereeWarning(out, *results.referee, results, depthIndex);
}

std::string resultWarningSummary(const results::AnalysisResults& results) {
  const results::SelfCheck& check = results.selfCheck;
  std::string reasons;
  const auto add = [&](const std::string& reason) { reasons += (reasons.empty() ? "" : "; ") + reason; };
  if (check.surfaceStress) add(surfaceStressReason(check));
  if (check.surfaceShear) add(surfaceShearReason(check));
  std::string depths;
  for (const float z : check.notFiniteDepths) depths += (depths.empty() ? "" : ", ") + numberText(z);
  // The depths share one reason: 0 and 5 give "VALUES THAT ARE NOT NUMBERS AT Z = 0, 5 IN".
  if (!depths.empty()) add("VALUES THAT ARE NOT NUMBERS AT Z = " + depths + " IN");
  if (reasons.empty()) return {};
  return std::string(warningLead) + reasons + ". " + std::string(advice);
}

namespace {

// Only ASCII letters change, whatever the locale; other bytes pass through.
std::string upper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}

// Unlike numberText, this takes a double and writes a capital exponent: 123456 becomes 1.2346E+05.
std::string valueText(double value) {
  if (!std::isfinite(value)) return "NOT A NUMBER";
  char text[32];
  std::snprintf(text, sizeof text, "%.5G", value);
  return text;
}

// " IN", " PSI", or nothing for a strain.
std::string unitText(results::Quantity quantity, const problem::Units& units) {
  switch (results::infoOf(quantity).unit) {
    case results::UnitKind::Stress: return " " + upper(std::string(problem::unitName(units.stress)));
    case results::UnitKind::Length: return " " + upper(std::string(problem::unitName(units.length)));
    case results::UnitKind::None: break;
  }
  // The blank before a unit is part of the returned text, so callers append it directly and a
  // strain leaves no stray blank.
  return "";
}

std::string kindText(results::Quantity quantity) {
  switch (results::infoOf(quantity).kind) {
    case results::QuantityKind::Stress: return "STRESS";
    case results::QuantityKind::Displacement: return "DISPLACEMENT";
    case results::QuantityKind::Strain: return "STRAIN";
  }
  return "";
}

}  // namespace

std::vector<std::string> refereeLines(const results::Refereeing& referee, const results::AnalysisResults& results,
                                      int depthIndex) {
  // A reason for not refereeing takes precedence: the flags are then not looked at, and each depth
  // gets this same line.
  if (!referee.notRefereed.empty()) return {"NOT REFEREED BY THE CONVERGED ENGINE: " + referee.notRefereed};
  // A depth without an entry in flags counts as one with no disagreement.
  if (depthIndex < 0 || static_cast<std::size_t>(depthIndex) >= referee.flags.size()) return {};
  const std::optional<results::RefereeFlag>& flag = referee.flags[static_cast<std::size_t>(depthIndex)];
  if (!flag) return {};
  const std::string name(results::nameOf(flag->quantity));
  const std::string unit = unitText(flag->quantity, results.units);
  // The flag holds an index into results.points; at() throws if the record has no such point.
  const problem::PointDescription& point = results.points.at(flag->point);
  char share[16];
  // The share is a fraction, printed as a whole percentage: 0.256 gives "26".
  std::snprintf(share, sizeof share, "%.0f", 100 * flag->share);
  // The three lines form one sentence, so only the first carries the lead.
  return {std::string(warningLead) + "THE CONVERGED ENGINE GIVES " + name + " = " + valueText(flag->converged) + unit,
          "AT X = " + valueText(point.x) + ", Y = " + valueText(point.y) + " WHERE THESE RESULTS GIVE " +
              valueText(flag->classic) + unit + ",",
          "OFF BY " + std::string(share) + " % OF THE LARGEST " + kindText(flag->quantity) +
              (flag->ofDepth ? " AT THIS DEPTH." : ".")};
}

void writeRefereeWarning(text::RecordWriter& out, const results::Refereeing& referee,
                         const results::AnalysisResults& results, int depthIndex) {
  // When the structure was not refereed the advice is left out, since it would recommend the very
  // engine that could not take it.
  std::vector<std::string> lines = refereeLines(referee, results, depthIndex);
  if (lines.empty()) return;
  // The self-check's warning, when there is one, has given the advice.
  if (referee.notRefereed.empty() && resultWarningLines(results, depthIndex).empty()) lines.emplace_back(advice);
  out.emptyRecord();
  for (const std::string& line : lines) out.write(text::Record().x(1).text(line));
}

std::string refereeSummary(const results::AnalysisResults& results) {
  if (!results.referee || !results.referee->flagged()) return {};
  std::string depths;
  // Flags and depths are parallel vectors, so the index is kept within both.
  for (std::size_t d = 0; d < results.referee->flags.size() && d < results.depths.size(); ++d) {
    const std::optional<results::RefereeFlag>& flag = results.referee->flags[d];
    if (!flag) continue;
    // Each entry reads like "5 (SXX -75 WHERE IT GIVES -80)"; the length unit follows once, after
    // the last entry, and belongs to the z values.
    depths += (depths.empty() ? "" : ", ") + valueText(results.depths[d].z) + " (" +
              std::string(results::nameOf(flag->quantity)) + " " + valueText(flag->classic) + " WHERE IT GIVES " +
              valueText(flag->converged) + ")";
  }
  return std::string(warningLead) + "THE CONVERGED ENGINE DISAGREES AT Z = " + depths + " " +
         upper(std::string(problem::unitName(results.units.length))) + ". " + std::string(advice);
}

}  // namespace lamso5::reports
