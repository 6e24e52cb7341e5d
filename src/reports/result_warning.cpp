// The words of the engine's self-check warnings.
#include "reports/result_warning.h"

#include <cmath>
#include <cstdio>

#include "classic/result_check.h"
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

std::string surfaceStressReason(const classic::AnalysisWorkArea& work) {
  return departure("SZZ UNDER A LOAD AT Z=0", work.surfaceCheck.verticalStress, -work.contactPressure);
}

std::string surfaceShearReason(const classic::AnalysisWorkArea& work) {
  return departure("SHEAR UNDER THE LOAD AT Z=0", work.surfaceCheck.shearStress, 0.0f);
}

constexpr std::string_view notFiniteReason = "SOME VALUES AT THIS DEPTH ARE NOT NUMBERS";

}  // namespace

std::vector<std::string> resultWarningLines(const classic::AnalysisWorkArea& work, int depthIndex) {
  const classic::ResultDoubts doubts = classic::resultDoubts(work, depthIndex);
  std::vector<std::string> lines;
  if (doubts.surfaceStress) lines.push_back(std::string(warningLead) + surfaceStressReason(work));
  if (doubts.surfaceShear) lines.push_back(std::string(warningLead) + surfaceShearReason(work));
  if (doubts.notFinite) lines.push_back(std::string(warningLead) + std::string(notFiniteReason));
  if (!lines.empty()) lines.emplace_back(advice);
  return lines;
}

void writeResultWarning(textio::RecordWriter& out, const classic::AnalysisWorkArea& work, int depthIndex) {
  const std::vector<std::string> lines = resultWarningLines(work, depthIndex);
  if (lines.empty()) return;
  out.emptyRecord();
  for (const std::string& line : lines) out.write(textio::Record().x(1).text(line));
}

void writeCheckedDepthReport(textio::RecordWriter& out, const classic::AnalysisWorkArea& work, int depthIndex) {
  writeDepthReport(out, work, depthIndex);
  writeResultWarning(out, work, depthIndex);
}

std::string resultWarningSummary(const classic::AnalysisWorkArea& work) {
  const classic::ResultDoubts surface = classic::resultDoubts(work, -1);
  std::string reasons;
  const auto add = [&](const std::string& reason) { reasons += (reasons.empty() ? "" : "; ") + reason; };
  if (surface.surfaceStress) add(surfaceStressReason(work));
  if (surface.surfaceShear) add(surfaceShearReason(work));
  std::string depths;
  for (int d = 0; d < clampCount(work.depthCount, MaxDepths); ++d)
    if (classic::resultDoubts(work, d).notFinite) depths += (depths.empty() ? "" : ", ") + numberText(work.depthZ[d]);
  if (!depths.empty()) add("VALUES THAT ARE NOT NUMBERS AT Z = " + depths + " IN");
  if (reasons.empty()) return {};
  return std::string(warningLead) + reasons + ". " + std::string(advice);
}

}  // namespace lamso5::reports
