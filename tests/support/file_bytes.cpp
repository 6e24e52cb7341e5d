// Whole-file reads and writes and CR LF lines for the tests.
#include "support/file_bytes.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <utility>

namespace lamso5::testsupport {

void writeFile(const std::filesystem::path& path, std::string_view bytes) {
  // Binary mode keeps Windows from turning each LF into CR LF, which would spoil tests that
  // compare bytes.
  std::ofstream(path, std::ios::binary) << bytes;
}

std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string crlfLines(const std::vector<std::string>& lines) {
  std::string bytes;
  for (const std::string& line : lines) bytes += line + "\r\n";
  return bytes;
}

// Only a full CR LF ends a line; a lone CR or LF stays in the text. "a\r\nb" gives the line "a"
// and "b" as unfinished, and empty input gives no lines.
CrlfSplit splitCrlf(std::string_view bytes) {
  CrlfSplit split;
  std::size_t at = 0;
  for (std::size_t end; (end = bytes.find("\r\n", at)) != std::string_view::npos; at = end + 2)
    split.lines.emplace_back(bytes.substr(at, end - at));
  split.unfinished = bytes.substr(at);
  return split;
}

std::vector<std::string> wholeCrlfLines(std::string_view bytes, std::string_view message) {
  CrlfSplit split = splitCrlf(bytes);
  EXPECT_EQ(split.unfinished, "") << message;
  // A member of a local is not moved on return by itself, so std::move saves copying all the
  // lines.
  return std::move(split.lines);
}

// Any CR is a failure here, so CR LF text cannot pass as LF lines, and nothing may follow the last
// LF.
std::vector<std::string> wholeLfLines(std::string_view bytes, std::string_view message) {
  EXPECT_EQ(bytes.find('\r'), std::string_view::npos) << message;
  std::vector<std::string> lines;
  std::size_t at = 0;
  for (std::size_t end; (end = bytes.find('\n', at)) != std::string_view::npos; at = end + 1)
    lines.emplace_back(bytes.substr(at, end - at));
  EXPECT_EQ(bytes.substr(at), "") << message;
  return lines;
}

}  // namespace lamso5::testsupport
