// The words of the engine's self-check warnings.
#include "reports/result_warning.h"

#include <cmath>
#include <cstdio>

#include "reports/depth_report.h"
#include "textio/record.h"

namespace lamso5::reports {
namespace {

constexpr std::string_view warningLead = "RESULTS MAY BE INACCURATE: ";
constexpr std::string_view advice = "USE THE CONVERGED ENGINE FOR THIS STRUCTURE (--engine converged).";

// A value in five significant digits.
std::string numberText(float value) {
  if (!std::isfinite(value)) return "NOT A NUMBER";
  char text[32];
  std::snprintf(text, sizeof text, "%.5g", double(value));
  return text;
}

// "WHAT IS value, NOT expected PSI", or "WHAT IS NOT A NUMBER".
std::string departure(std::string_view what, float value, float expected) {
  std::string text = std::string(what) + " IS " + numberText(value);
  if (std::isfinite(value)) text += ", NOT " + numberText(expected) + " PSI";
  return text;
}

std::string surfaceStressReason(const results::SelfCheck& check) {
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
  if (results.depths[depthIndex].notFinite) lines.push_back(std::string(warningLead) + std::string(notFiniteReason));
  if (!lines.empty()) lines.emplace_back(advice);
  return lines;
}

void writeResultWarning(textio::RecordWriter& out, const results::AnalysisResults& results, int depthIndex) {
  const std::vector<std::string> lines = resultWarningLines(results, depthIndex);
  if (lines.empty()) return;
  out.emptyRecord();
  for (const std::string& line : lines) out.write(textio::Record().x(1).text(line));
}

void writeCheckedDepthReport(textio::RecordWriter& out, const results::AnalysisResults& results, int depthIndex) {
  writeDepthReport(out, results, depthIndex);
  writeResultWarning(out, results, depthIndex);
}

std::string resultWarningSummary(const results::AnalysisResults& results) {
  const results::SelfCheck& check = results.selfCheck;
  std::string reasons;
  const auto add = [&](const std::string& reason) { reasons += (reasons.empty() ? "" : "; ") + reason; };
  if (check.surfaceStress) add(surfaceStressReason(check));
  if (check.surfaceShear) add(surfaceShearReason(check));
  std::string depths;
  for (const float z : check.notFiniteDepths) depths += (depths.empty() ? "" : ", ") + numberText(z);
  if (!depths.empty()) add("VALUES THAT ARE NOT NUMBERS AT Z = " + depths + " IN");
  if (reasons.empty()) return {};
  return std::string(warningLead) + reasons + ". " + std::string(advice);
}

}  // namespace lamso5::reports
