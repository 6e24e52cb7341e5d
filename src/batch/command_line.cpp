// The command line on CLI11: one function adds each command and its
// options; the words are parsed into one request.
#include "batch/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace lamso5::batch {
namespace {

constexpr int maxJobs = 1024;

constexpr std::string_view exitStatusText =
    "Exit status: 0 every data set and problem analysed (or converted), 1 some were\n"
    "unreadable, rejected or would not fit (see standard error), 2 a file would not\n"
    "open, the output could not be written, or the arguments are wrong.";

// Usage lines that name the program before a command's own name.
class Formatter : public CLI::Formatter {
 public:
  std::string make_usage(const CLI::App* app, std::string name) const override {
    if (app->get_parent() != nullptr && name == app->get_name()) name = app->get_parent()->get_name() + " " + name;
    return CLI::Formatter::make_usage(app, name);
  }
};

CLI::Option* addEngineOption(CLI::App& app, EngineOptions& options) {
  return app
      .add_option_function<std::string>(
          "--engine", [&options](const std::string& name) { options.engine = results::engineNamed(name); },
          "classic (the default for data files) or\n"
          "converged (for problem files, unless the file\n"
          "names its engine)")
      ->check(CLI::IsMember({"classic", "converged"}));
}

// CLI::Range would print its bounds as 0.000000 and 0.100000 and let "nan"
// through, which every data set would then be refused for.
std::string toleranceRange(const std::string& text) {
  double value = 0;
  const bool isNumber = CLI::detail::lexical_cast(text, value);
  if (isNumber && value >= 1e-12 && value <= 0.1) return {};
  return "Value " + text + " not in range 1e-12 to 0.1";
}

void addEngineOptions(CLI::App& app, EngineOptions& options) {
  addEngineOption(app, options);
  app.add_option("--tolerance", options.tolerance,
                 "the converged engine's tolerance, relative to\n"
                 "the largest load pressure and displacement\n"
                 "(default 1e-6)")
      ->check(toleranceRange);
}

const std::map<std::string, BatchFormat> formatNames = {
    {"report", BatchFormat::Report}, {"csv", BatchFormat::Csv}, {"json", BatchFormat::Json}};

void addOutputOption(CLI::App& app, std::string& outputFile) {
  app.add_option("--output", outputFile, "write to OUT (complete or not at all) instead\nof standard output")
      ->type_name("OUT")
      ->check([](const std::string& name) { return name.empty() ? std::string("needs a file name") : std::string(); });
}

// --format, taking the named formats only.
void addFormatOption(CLI::App& app, BatchFormat& format, const std::string& description,
                     const std::vector<std::string>& names) {
  app.add_option_function<std::string>(
         "--format", [&format](const std::string& name) { format = formatNames.at(name); }, description)
      ->check(CLI::IsMember(names));
}

// Where the results go and in which form: what every command that
// writes results takes.
void addOutputOptions(CLI::App& app, std::string& outputFile, BatchFormat& format, const std::string& description,
                      const std::vector<std::string>& names) {
  addOutputOption(app, outputFile);
  addFormatOption(app, format, description, names);
}

void addJobsOption(CLI::App& app, int& jobs, const std::string& description) {
  app.add_option("--jobs", jobs, description)->type_name("N")->check(CLI::Range(1, maxJobs));
}

CLI::App* addAnalyzeCommand(CLI::App& app, Command& command) {
  BatchOptions& options = command.analyze;
  CLI::App* analyze = app.add_subcommand(
      "analyze", "analyse data files and problem files, no keyboard");
  // The spelling the help text itself uses.
  analyze->alias("analyse");
  analyze->add_option("FILE", options.inputFiles,
                      "data files and problem files, mixed freely;\n"
                      "a problem file starts with { or [")
      ->required();
  addOutputOptions(*analyze, options.outputFile, options.format,
                  "report: the results file of the interactive\n"
                  "analysis (default); csv: one row per data set,\n"
                  "depth and position; json: one object per data\n"
                  "set with its completed input",
                  {"report", "csv", "json"});
  addJobsOption(*analyze, options.jobs, "analyse N data sets at a time (default: one\nper processor)");
  addEngineOptions(*analyze, command.engine);
  analyze->footer(std::string(exitStatusText));
  return analyze;
}

CLI::App* addConvertCommand(CLI::App& app, Command& command) {
  CLI::App* convert = app.add_subcommand(
      "convert",
      "convert a data file to a problem file, or back");
  convert->add_option("IN", command.convert.inputFile, "the data file or problem file to read")->required();
  convert->add_option("OUT", command.convert.outputFile, "the file to write (complete or not at all)")->required();
  convert->footer("A data file (every data set) becomes a problem file; a problem file becomes\n"
                  "a data file where each of its problems fits the classic layout (at most\n"
                  "five layers, bonded interfaces, identical loads, values that fit F12.3,\n"
                  "converted to US units), else nothing is written. A deflectometer survey\n"
                  "(F25 or PDDX) becomes the drops CSV that backcalc reads, in mm and kN.\n\n" +
                  std::string(exitStatusText));
  return convert;
}

CLI::App* addBackcalcCommand(CLI::App& app, Command& command) {
  BackcalcOptions& options = command.backcalc;
  CLI::App* backcalc = app.add_subcommand(
      "backcalc", "fit layer moduli to deflection basins");
  backcalc->add_option("STRUCTURE", options.structureFile,
                       "a problem file giving the layers (each\n"
                       "modulus the seed, with optional modulus_min,\n"
                       "modulus_max or fixed), interfaces and base")
      ->required();
  backcalc->add_option("TESTS", options.testsFile,
                       "the drops: a Dynatest F25 file, a PDDX file,\n"
                       "or CSV, one row per drop: station, force or\n"
                       "pressure, radius, then the deflections under\n"
                       "columns named by their offsets (d0, d200, ...)")
      ->required();
  backcalc->add_option_function<std::string>(
              "--drops", [&options](const std::string& name) { options.drops = *survey::dropChoiceNamed(name); },
              "all: fit every drop (default); last: the last\n"
              "drop at each station; mean: the mean of each\n"
              "station's drops at its highest load level")
      ->check(CLI::IsMember({"all", "last", "mean"}));
  backcalc->add_option_function<double>(
              "--normalize-load", [&options](double force) { options.normalizeLoad = force; },
              "scale each drop's deflections to the force F\n"
              "(in the structure's force unit) before the fit")
      ->type_name("F")
      ->check([](const std::string& text) {
        try {
          const double value = std::stod(text);
          if (std::isfinite(value) && value > 0) return std::string();
        } catch (const std::exception&) {
        }
        return std::string("a force above 0 is expected");
      });
  addOutputOptions(*backcalc, options.outputFile, options.format,
                  "csv: one row per drop (default); json: one\n"
                  "object per drop",
                  {"csv", "json"});
  addJobsOption(*backcalc, options.jobs, "fit N drops at a time (default: one per\nprocessor)");
  backcalc->footer("Each drop's row gives the moduli, the RMS of the relative deflection\n"
                   "errors, the iterations, the flags (a modulus at a bound, poorly\n"
                   "determined, no convergence) and each sensor's measured and computed\n"
                   "deflection.\n\n" +
                   std::string(exitStatusText));
  return backcalc;
}

CLI::App* addDamageCommand(CLI::App& app, Command& command) {
  DamageOptions& options = command.damage;
  CLI::App* damage = app.add_subcommand("damage", "design analysis: critical strains, damage, life, thickness");
  damage->add_option("DESIGN", options.designFile,
                     "a design file: the structure as in a problem\n"
                     "file, the load groups, traffic, seasons,\n"
                     "criteria and the optional thickness search")
      ->required();
  addOutputOptions(*damage, options.outputFile, options.format,
                  "report: inputs, the table per season and load\n"
                  "group, totals, life (default); csv: one row per\n"
                  "season, load group and criterion; json: all",
                  {"report", "csv", "json"});
  addJobsOption(*damage, options.jobs,
                "analyse N seasons (and reliability samples) at\n"
                "a time (default: one per processor)");
  damage->footer("Strains in microstrain, tension positive; N from each criterion's transfer\n"
                 "function, n from the traffic, damage n/N summed by Miner's rule; the life\n"
                 "in years with the traffic's growth. See docs/damage.md.\n\n"
                 "Exit status: 0 analysed, 1 the design file has a fault or the engine\n"
                 "refused its structure (see standard error), 2 a file would not open, the\n"
                 "output could not be written, or the arguments are wrong.");
  return damage;
}

// `help COMMAND`: that command's help.
CLI::App* addHelpCommand(CLI::App& app, std::string& topic) {
  CLI::App* help = app.add_subcommand("help", "show the help of a command");
  help->add_option("COMMAND", topic, "analyze, convert, backcalc or damage");
  return help;
}

// `--analyze FILE...` as `analyze FILE...`, wherever it stands, so that
// scripts written for it keep working.
std::vector<std::string> withAnalyzeCommand(const std::vector<std::string>& words) {
  const auto synonym = std::find_if(words.begin(), words.end(), [](const std::string& word) {
    return word == "--analyze" || word.rfind("--analyze=", 0) == 0;
  });
  if (synonym == words.end()) return words;
  std::vector<std::string> out{"analyze"};
  for (auto word = words.begin(); word != words.end(); ++word) {
    if (word != synonym) {
      out.push_back(*word);
    } else if (*word != "--analyze") {
      out.push_back(word->substr(std::string_view("--analyze=").size()));
    }
  }
  return out;
}

const std::string usageText =
    "usage: lamso5 [--engine classic|converged] [--tolerance T] [NAME...]\n"
    "       lamso5 analyze FILE... [--output OUT] [--format report|csv|json] [--jobs N]\n"
    "                      [--engine classic|converged] [--tolerance T]\n"
    "       lamso5 convert IN OUT\n"
    "       lamso5 backcalc STRUCTURE TESTS [--output OUT] [--format csv|json]\n"
    "                       [--jobs N] [--drops all|last|mean] [--normalize-load F]\n"
    "       lamso5 damage DESIGN [--output OUT] [--format report|csv|json] [--jobs N]\n"
    "       lamso5 help [COMMAND] | --help | --version";

Command invalid(std::string what) {
  Command command;
  command.kind = CommandKind::Invalid;
  command.text = std::move(what);
  command.usage = usageText;
  return command;
}

}  // namespace

Command parseCommandLine(const std::vector<std::string>& words) {
  Command command;
  // Wherever it stands, as before there were commands.
  if (std::find(words.begin(), words.end(), "--version") != words.end()) {
    command.kind = CommandKind::Version;
    return command;
  }
  CLI::App app("lamso5: layered elastic analysis of pavements", "lamso5");
  app.formatter(std::make_shared<Formatter>());
  app.set_help_flag("--help", "show this help");
  app.require_subcommand(0, 1);
  bool version = false;
  app.add_flag("--version", version, "show the program's version");
  addEngineOptions(app, command.engine);
  app.add_option("NAME", command.fallbackNames,
                 "without a command: the interactive program;\n"
                 "plain words are the file names it uses where a\n"
                 "name it asks for is left empty");
  app.footer("Without a command lamso5 is the interactive program.\n"
             "\"lamso5 help COMMAND\" shows a command's options.\n\n" +
             std::string(exitStatusText));
  // Each command's options land in command; the one given says what to do.
  const std::vector<std::pair<CLI::App*, CommandKind>> commands = {
      {addAnalyzeCommand(app, command), CommandKind::Analyze},
      {addConvertCommand(app, command), CommandKind::Convert},
      {addBackcalcCommand(app, command), CommandKind::Backcalc},
      {addDamageCommand(app, command), CommandKind::Damage},
  };
  std::string topic;
  CLI::App* help = addHelpCommand(app, topic);

  std::vector<std::string> reversed = withAnalyzeCommand(words);
  std::reverse(reversed.begin(), reversed.end());  // CLI11 takes the words last first
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    command.kind = CommandKind::Help;
    command.text = app.help();
    for (const auto& [subcommand, kind] : commands)
      if (subcommand->count() > 0) command.text = subcommand->help();
    return command;
  } catch (const CLI::ParseError& error) {
    return invalid(error.what());
  }
  if (version) {
    command.kind = CommandKind::Version;
    return command;
  }
  if (help->count() > 0) {
    command.kind = CommandKind::Help;
    if (topic.empty()) {
      // app.help() would give the help of the help command, the one parsed.
      command.text = app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal);
      return command;
    }
    for (const auto& [subcommand, kind] : commands)
      if (subcommand->check_name(topic)) command.text = subcommand->help();
    if (command.text.empty()) return invalid("help: no command \"" + topic + "\"; the commands are analyze, convert, backcalc, damage");
    return command;
  }
  for (const auto& [subcommand, kind] : commands) {
    if (subcommand->count() == 0) continue;
    if (!command.fallbackNames.empty())
      return invalid("unexpected argument \"" + command.fallbackNames.front() + "\" before " + subcommand->get_name());
    command.kind = kind;
    command.analyze.engine = command.engine;
    return command;
  }
  command.kind = CommandKind::Interactive;
  return command;
}

}  // namespace lamso5::batch
