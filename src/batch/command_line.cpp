// The parser of the batch command's words, and its help text.
#include "batch/command_line.h"

#include <algorithm>
#include <charconv>
#include <optional>
#include <set>

namespace lamso5::batch {

const std::string_view batchHelp =
    "Analyses every data set of the data files without the keyboard.\n"
    "\n"
    "  --analyze FILE...  the data files, each holding one or more data sets\n"
    "  --output OUT       write to OUT (complete or not at all) instead of standard output\n"
    "  --format FORMAT    report: the results file of the interactive analysis (default)\n"
    "                     csv: one row per data set, depth and position\n"
    "                     json: one object per data set with its completed input\n"
    "  --jobs N           analyse N data sets at a time (default: one per processor)\n"
    "  --help, --version\n"
    "\n"
    "Exit status: 0 every data set analysed, 1 some were unreadable or rejected by\n"
    "the input check (see standard error), 2 a file would not open, the output\n"
    "could not be written, or the arguments are wrong.\n"
    "Without options lamso5 is the interactive program.\n";

namespace {

constexpr int maxJobs = 1024;

bool isOption(std::string_view word) { return word.size() >= 2 && word.substr(0, 2) == "--"; }

std::optional<BatchFormat> formatNamed(std::string_view name) {
  if (name == "report") return BatchFormat::Report;
  if (name == "csv") return BatchFormat::Csv;
  if (name == "json") return BatchFormat::Json;
  return std::nullopt;
}

std::optional<int> jobCount(std::string_view text) {
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || value < 1 || value > maxJobs)
    return std::nullopt;
  return value;
}

// Walks the words; options take their value as the next word or after "=".
class CommandParser {
 public:
  explicit CommandParser(const std::vector<std::string>& words) : words_(words) {}

  BatchCommand parse() {
    BatchCommand command{BatchRequest::Analyze, {}, {}};
    for (at_ = 0; at_ < words_.size(); ++at_) {
      const std::string& word = words_[at_];
      if (!isOption(word)) return invalid("unexpected argument \"" + word + "\"");
      const std::size_t equals = word.find('=');
      const std::string name = word.substr(0, equals);
      inlineValue_ = equals == std::string::npos ? std::nullopt : std::optional(word.substr(equals + 1));
      if (name == "--help" || name == "--version") {
        if (inlineValue_) return invalid(name + " takes no value");
        return {name == "--help" ? BatchRequest::Help : BatchRequest::Version, {}, {}};
      }
      if (!seen_.insert(name).second) return invalid(name + " given twice");
      if (const std::string error = takeOption(name, command.options); !error.empty()) return invalid(error);
    }
    if (seen_.count("--analyze") == 0) return invalid("--analyze FILE... is required");
    return command;
  }

 private:
  static BatchCommand invalid(std::string error) { return {BatchRequest::Invalid, {}, std::move(error)}; }

  // One option and its value into options; what is wrong with it, or empty.
  std::string takeOption(const std::string& name, BatchOptions& options) {
    if (name == "--analyze") {
      if (inlineValue_) options.inputFiles.push_back(*inlineValue_);
      while (at_ + 1 < words_.size() && !isOption(words_[at_ + 1])) options.inputFiles.push_back(words_[++at_]);
      return options.inputFiles.empty() ? "--analyze needs at least one file" : "";
    }
    if (name != "--output" && name != "--format" && name != "--jobs") return "unknown option \"" + name + "\"";
    const std::optional<std::string> value = takeValue();
    if (name == "--output") {
      if (!value || value->empty()) return "--output needs one file name";
      options.outputFile = *value;
    } else if (name == "--format") {
      const std::optional<BatchFormat> format = value ? formatNamed(*value) : std::nullopt;
      if (!format) return "--format needs one of report, csv, json";
      options.format = *format;
    } else {
      const std::optional<int> jobs = value ? jobCount(*value) : std::nullopt;
      if (!jobs) return "--jobs needs one whole number from 1 to " + std::to_string(maxJobs);
      options.jobs = *jobs;
    }
    return "";
  }

  std::optional<std::string> takeValue() {
    if (inlineValue_) return inlineValue_;
    if (at_ + 1 < words_.size() && !isOption(words_[at_ + 1])) return words_[++at_];
    return std::nullopt;
  }

  const std::vector<std::string>& words_;
  std::size_t at_ = 0;
  std::optional<std::string> inlineValue_;
  std::set<std::string> seen_;
};

}  // namespace

bool isBatchCommandLine(const std::vector<std::string>& words) {
  return std::any_of(words.begin(), words.end(), [](const std::string& w) { return isOption(w); });
}

BatchCommand parseBatchCommand(const std::vector<std::string>& words) { return CommandParser(words).parse(); }

}  // namespace lamso5::batch
