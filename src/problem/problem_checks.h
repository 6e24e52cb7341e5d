// The checks of a problem description: the classic input check's rules
// where they apply, the converged engine's wider limits otherwise, and what
// keeps a problem from the classic engine.
#pragma once

#include <optional>
#include <string>

#include "problem/problem_description.h"

namespace lamso5::problem {

// A wrong value: the path of its field ("layers[2].modulus", counted from 1
// as layers and loads are numbered everywhere) and what is wrong with it.
struct FieldError {
  std::string path;
  std::string what;
  bool operator==(const FieldError&) const = default;
};

// The first wrong value in file order, nullopt when every value is right.
// Expects completed loads (completeLoads). When the problem names its
// engine, also what keeps it from that engine (path "engine").
std::optional<FieldError> checkDescription(const ProblemDescription& description);

// The same for the structure alone (layers, base, interfaces), as a file
// of another kind (a design file) gives it.
std::optional<FieldError> checkStructure(const ProblemDescription& description);

// Why the classic engine cannot take a checked problem and what to use
// instead ("7 layers: the classic engine takes at most 5; use --engine
// converged"); nullopt when it can.
std::optional<std::string> classicCannotRepresent(const ProblemDescription& description);
// "the structure has 3 layers", for a selector beyond them.
std::string structureLayersText(std::size_t layers);

}  // namespace lamso5::problem
