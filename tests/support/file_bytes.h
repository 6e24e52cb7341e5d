// Files as bytes for tests: write and read a whole file, the CR LF lines
// that the program's disk-file records are made of, and the LF lines of CSV
// and JSON.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace lamso5::testsupport {

// Writes bytes as the whole of the file at path (made or replaced).
void writeFile(const std::filesystem::path& path, std::string_view bytes);
// The whole file at path; empty when it cannot be read.
std::string readFile(const std::filesystem::path& path);

// The lines joined into text, each ended by CR LF.
std::string crlfLines(const std::vector<std::string>& lines);

// Text split at its CR LFs: the lines before each, and what follows the
// last one (empty when the text ends with a whole line).
struct CrlfSplit {
  std::vector<std::string> lines;
  std::string unfinished;
};
CrlfSplit splitCrlf(std::string_view bytes);

// The lines of output in which every record ends with CR LF; a test failure
// with message when the output ends in the middle of a record.
std::vector<std::string> wholeCrlfLines(std::string_view bytes, std::string_view message);

// The lines of CSV or JSON output, each ended by LF; a test failure with
// message when a line holds a CR or the output ends inside a line.
std::vector<std::string> wholeLfLines(std::string_view bytes, std::string_view message);

}  // namespace lamso5::testsupport
