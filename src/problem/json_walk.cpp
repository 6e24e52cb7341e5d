// The shared JSON walk's steps.
#include "problem/json_walk.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "problem/field_path.h"

namespace lamso5::problem {

using json = nlohmann::json;

// Takes values out of parsed JSON in steps that either return what was asked for or throw. A
// reader narrows an object with objectWith, fetches a key with required or optional, and turns the
// result into a C++ value with number, text, flag or word, passing the path along for messages.
// Faults found here leave as a Refusal thrown by refuse, so no step returns an error to test for.
[[noreturn]] void refuse(std::string path, std::string what) { throw Refusal{{std::move(path), std::move(what)}}; }

std::string typeWords(const json& value) {
  const std::string name = value.is_number() ? "number" : value.type_name();
  const bool vowel = name[0] == 'a' || name[0] == 'o';
  return (vowel ? "an " : "a ") + name;
}

[[noreturn]] void wrongType(const std::string& path, std::string_view expected, const json& value) {
  refuse(path, std::string(expected) + " is expected, not " + typeWords(value));
}

// One key stands alone in quotes, two are joined by "and", and no keys give an empty string.
std::string keyList(std::initializer_list<std::string_view> keys) {
  std::string list;
  std::size_t i = 0;
  for (std::string_view key : keys) {
    if (i > 0) list += i + 1 == keys.size() ? " and " : ", ";
    list += inQuotes(key);
    ++i;
  }
  return list;
}

// Returns the same value it was given, so the check can wrap an expression; the result lives no
// longer than that value.
const json& objectWith(const json& value, const std::string& path, std::string_view what,
                       std::initializer_list<std::string_view> allowed) {
  if (!value.is_object()) wrongType(path, "an object", value);
  for (const auto& [key, unused] : value.items()) {
    (void)unused;
    if (std::find(allowed.begin(), allowed.end(), key) == allowed.end())
      refuse(memberPath(path, key), "unknown key; " + std::string(what) + " has the keys " + keyList(allowed));
  }
  return value;
}

const json& required(const json& object, const std::string& path, std::string_view key, std::string_view hint) {
  const auto found = object.find(key);
  if (found == object.end()) refuse(memberPath(path, key), "missing" + std::string(hint));
  return *found;
}

// Null means the key is absent. A key holding a JSON null gives a pointer to that value, which
// number then refuses as the wrong type.
const json* optional(const json& object, std::string_view key) {
  const auto found = object.find(key);
  return found == object.end() ? nullptr : &*found;
}

double number(const json& value, const std::string& path) {
  if (!value.is_number()) wrongType(path, "a number", value);
  return value.get<double>();
}

std::string text(const json& value, const std::string& path) {
  if (!value.is_string()) wrongType(path, "a string", value);
  return value.get<std::string>();
}

const json& array(const json& value, const std::string& path) {
  if (!value.is_array()) wrongType(path, "an array", value);
  return value;
}

// The index follows the order of the words in the call, so reordering them changes what a caller
// gets.
std::size_t word(const json& value, const std::string& path, std::initializer_list<std::string_view> words) {
  const std::string given = text(value, path);
  const auto found = std::find(words.begin(), words.end(), given);
  if (found == words.end()) refuse(path, inQuotes(given) + " is not one of " + keyList(words));
  return static_cast<std::size_t>(found - words.begin());
}

std::optional<double> optionalNumber(const json& object, const std::string& path, std::string_view key) {
  const json* value = optional(object, key);
  if (!value) return std::nullopt;
  return number(*value, memberPath(path, key));
}

bool flag(const json& value, const std::string& path) {
  if (!value.is_boolean()) wrongType(path, "true or false", value);
  return value.get<bool>();
}

}  // namespace lamso5::problem
