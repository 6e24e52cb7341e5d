// The one parse of lamso5's JSON files: the document, or its first fault
// with its line and column or the path of a key given twice.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json_fwd.hpp>

namespace lamso5::problem {

// A JSON text that does not parse: its line and column (from 1), or a key
// given twice in one object, named by its path (elements from 1; when the
// document is an array, the path starts below its element `element`).
struct JsonFault {
  std::string path;  // empty for a syntax error
  std::string what;
  int line = 0, column = 0;
  int element = 0;  // from 1; 0 when the document is not an array
};

// The document, or its first fault: what every JSON file of lamso5 is read
// through, so that none keeps one of two values given for a key.
std::variant<nlohmann::json, JsonFault> parseJson(std::string_view text);

}  // namespace lamso5::problem
