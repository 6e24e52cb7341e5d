// A simulation's summary and samples as the damage command writes them:
// the report's reliability section, the JSON object, and the samples' CSV.
#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "reliability/reliability_settings.h"
#include "reliability/reliability_summary.h"
#include "reliability/sample_table.h"

namespace lamso5::reliability {

// What a simulation is, beside its summary: the settings and the design
// period and length unit the report states.
struct SimulationHeading {
  const ReliabilitySettings& settings;
  double designPeriod = 0;      // years
  std::string_view lengthUnit;  // of the thicknesses
};

// The report's section: the inputs drawn, a table of damage and life per
// criterion and governing (mean, CV, percentiles), the reliability with its
// interval, the sensitivities. Lines end with CR LF.
std::string reliabilityReport(const SimulationHeading& heading, const ReliabilitySummary& summary);

// Everything of the summary, numbers in full; nan as null.
nlohmann::json reliabilityJson(const SimulationHeading& heading, const ReliabilitySummary& summary);

// One row per sample: its index, the random inputs, each criterion's damage
// and life, the governing damage and life; units in the header.
std::string samplesCsv(const SampleTable& table, std::string_view lengthUnit);

// The words of the inputs the settings draw ("E1 lognormal, CV 0.25").
std::string drawnInputs(const ReliabilitySettings& settings, std::string_view lengthUnit);

}  // namespace lamso5::reliability
