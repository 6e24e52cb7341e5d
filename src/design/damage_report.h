// A design analysis written out: the report a reader takes on its own
// (inputs, the table per season and load group, totals, life, the sign
// convention), the CSV of one row per season, load group and criterion,
// and the JSON of everything.
#pragma once

#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

#include "design/design_evaluation.h"
#include "design/design_model.h"
#include "design/thickness_search.h"

namespace lamso5::design {

struct DesignOutcome {
  Evaluation evaluation;
  std::optional<ThicknessOutcome> thickness;  // when the design asks for the search
};

// Lines end with '\n'.
std::string damageReport(const Design& design, const DesignOutcome& outcome);
std::string damageCsv(const Design& design, const DesignOutcome& outcome);
nlohmann::json damageJson(const Design& design, const DesignOutcome& outcome);

// The words of a criterion's strain ("the larger horizontal principal strain").
std::string strainWords(StrainKind kind);
std::string strainName(StrainKind kind);  // "horizontal-principal", "exx", ...

}  // namespace lamso5::design
