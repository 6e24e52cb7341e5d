// The paths that name a field of a problem in messages: "layers[2].modulus",
// elements counted from 1 as layers and loads are numbered everywhere.
#pragma once

#include <string>
#include <string_view>

namespace lamso5::problem {

std::string elementPath(std::string_view list, std::size_t index);  // index from 0
std::string memberPath(std::string_view path, std::string_view key);  // "key" when path is empty
std::string inQuotes(std::string_view text);

}  // namespace lamso5::problem
