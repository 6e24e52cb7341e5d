// The walk over a parsed JSON file that every lamso5 reader shares: take
// each key it knows, refuse any other, check each value's type, and stop at
// the first fault with its key path and what is wrong.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "problem/problem_checks.h"

namespace lamso5::problem {

using Json = nlohmann::json;

// Thrown by the walk at the first field it cannot take.
struct Refusal {
  FieldError error;
};

[[noreturn]] void refuse(std::string path, std::string what);

// "a string", "an object", ... as nlohmann names the type.
std::string typeWords(const Json& value);
[[noreturn]] void wrongType(const std::string& path, std::string_view expected, const Json& value);
// "\"a\", \"b\" and \"c\"".
std::string keyList(std::initializer_list<std::string_view> keys);

// An object whose keys are all among the allowed ones.
const Json& objectWith(const Json& value, const std::string& path, std::string_view what,
                       std::initializer_list<std::string_view> allowed);
const Json& required(const Json& object, const std::string& path, std::string_view key, std::string_view hint = "");
const Json* optional(const Json& object, std::string_view key);
double number(const Json& value, const std::string& path);
std::string text(const Json& value, const std::string& path);
const Json& array(const Json& value, const std::string& path);
bool flag(const Json& value, const std::string& path);
// One of the named words; the choice's index.
std::size_t word(const Json& value, const std::string& path, std::initializer_list<std::string_view> words);
std::optional<double> optionalNumber(const Json& object, const std::string& path, std::string_view key);

}  // namespace lamso5::problem
