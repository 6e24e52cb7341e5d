// The parse of a JSON text: nlohmann-json with a watch for keys given twice,
// and the line and column of a fault.
#include "problem/json_parse.h"

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>

#include <nlohmann/json.hpp>

#include "problem/field_path.h"

namespace lamso5::problem {
namespace {

using nlohmann::json;

// Watches the parser for a key given twice in one object, which the
// document would otherwise keep only once, and notes its path.
class DuplicateKeyWatch {
 public:
  bool operator()(int, json::parse_event_t event, json& parsed) {
    using Event = json::parse_event_t;
    switch (event) {
      case Event::object_start: frames_.emplace_back().isArray = false; break;
      case Event::array_start: frames_.emplace_back().isArray = true; break;
      case Event::object_end:
      case Event::array_end:
        frames_.pop_back();
        countElement();
        break;
      case Event::key: noteKey(parsed.get<std::string>()); break;
      case Event::value: countElement(); break;
    }
    return true;
  }

  bool found() const { return found_; }
  int problemIndex() const { return problemIndex_; }  // from 1; 0 when the file is one object
  const std::string& path() const { return path_; }

 private:
  struct Frame {
    bool isArray = false;
    std::size_t index = 0;
    std::string key;
    std::set<std::string> keys;
  };

  void countElement() {
    if (!frames_.empty() && frames_.back().isArray) ++frames_.back().index;
  }

  void noteKey(const std::string& key) {
    Frame& top = frames_.back();
    top.key = key;
    if (top.keys.insert(key).second || found_) return;
    found_ = true;
    std::size_t first = 0;
    if (frames_.front().isArray) {
      problemIndex_ = static_cast<int>(frames_.front().index) + 1;
      first = 1;
    }
    for (std::size_t i = first; i < frames_.size(); ++i)
      path_ = frames_[i].isArray ? elementPath(path_, frames_[i].index) : memberPath(path_, frames_[i].key);
  }

  std::vector<Frame> frames_;
  bool found_ = false;
  int problemIndex_ = 0;
  std::string path_;
};

// Line and column (from 1) of the character before byte position `byte`
// (nlohmann counts the bytes read, the first being 1).
std::pair<int, int> lineAndColumn(std::string_view text, std::size_t byte) {
  const std::size_t offset = std::min(byte > 0 ? byte - 1 : 0, text.size());
  int line = 1;
  std::size_t lineStart = 0;
  for (std::size_t i = 0; i < offset; ++i)
    if (text[i] == '\n') {
      ++line;
      lineStart = i + 1;
    }
  return {line, static_cast<int>(offset - lineStart) + 1};
}

// The byte at which the parser gives up, found by parsing again without
// building anything: a number too large for a double is reported without
// its position otherwise.
class FailurePosition : public json::json_sax_t {
 public:
  std::size_t byte = 0;

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(json::number_integer_t) override { return true; }
  bool number_unsigned(json::number_unsigned_t) override { return true; }
  bool number_float(json::number_float_t, const json::string_t&) override { return true; }
  bool string(json::string_t&) override { return true; }
  bool binary(json::binary_t&) override { return true; }
  bool start_object(std::size_t) override { return true; }
  bool key(json::string_t&) override { return true; }
  bool end_object() override { return true; }
  bool start_array(std::size_t) override { return true; }
  bool end_array() override { return true; }
  bool parse_error(std::size_t position, const std::string&, const json::exception&) override {
    byte = position;
    return false;
  }
};

// nlohmann's description of a parse error without its prefix and position.
std::string parseErrorWords(const json::parse_error& error) {
  const std::string what = error.what();
  const std::size_t column = what.find(", column ");
  const std::size_t colon = what.find(": ", column == std::string::npos ? 0 : column);
  return colon == std::string::npos ? what : what.substr(colon + 2);
}

}  // namespace

std::variant<json, JsonFault> parseJson(std::string_view text) {
  JsonFault fault;
  DuplicateKeyWatch duplicates;
  json document;
  try {
    document = json::parse(text.begin(), text.end(), std::ref(duplicates));
  } catch (const json::parse_error& failure) {
    std::tie(fault.line, fault.column) = lineAndColumn(text, failure.byte);
    fault.what = parseErrorWords(failure);
    return fault;
  } catch (const json::exception& failure) {  // a number beyond the range of a double
    const std::string what = failure.what();
    fault.what = what.substr(what.find("] ") + 2);
    FailurePosition position;
    json::sax_parse(text.begin(), text.end(), &position);
    if (position.byte > 0) std::tie(fault.line, fault.column) = lineAndColumn(text, position.byte);
    return fault;
  }
  if (duplicates.found()) {
    fault.element = duplicates.problemIndex();
    fault.path = duplicates.path();
    fault.what = "given twice";
    return fault;
  }
  return document;
}

}  // namespace lamso5::problem
