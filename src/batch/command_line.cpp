// The command line on CLI11: one function adds each command and its
// options; the words are parsed into one request.
#include "batch/command_line.h"

#include <CLI/CLI.hpp>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace lamso5::batch {
namespace {

// Bounds --jobs for analyze, backcalc and damage. The range check takes both ends, so 1 and 1024
// pass while 0 and 1025 are usage errors; the default number is had by leaving the option out, not
// by giving 0.
constexpr int maxJobs = 1024;

constexpr std::string_view analyzeExitStatus =
    "Exit status: 0 every data set and problem analysed, 1 some were unreadable or\n"
    "rejected, a file held none or their results failed the classic engine's\n"
    "check (see standard error), 2 a file would not open, the output could not\n"
    "be written, or the arguments are wrong.";
constexpr std::string_view convertExitStatus =
    "Exit status: 0 converted, 1 the file held no data set, could not be read or\n"
    "a problem would not fit (see standard error; nothing is written), 2 the file\n"
    "would not open, the output could not be written, or the arguments are wrong.";
constexpr std::string_view backcalcExitStatus =
    "Exit status: 0 every drop fitted (whatever the flags say), 1 the structure or\n"
    "the drops file has a fault (named with its file, line or field; nothing is\n"
    "written), 2 a file would not open, the output could not be written, or the\n"
    "arguments are wrong.";

// Usage lines that name the program before a command's own name.
class Formatter : public CLI::Formatter {
 public:
  // The top program has no parent and keeps its name. A command's name gets the parent's in front
  // only while it is still the bare name, so "analyze" becomes "lamso5 analyze", and a name that
  // already arrives with the program in front is not given it twice.
  std::string make_usage(const CLI::App* app, std::string name) const override {
    if (app->get_parent() != nullptr && name == app->get_name()) name = app->get_parent()->get_name() + " " + name;
    return CLI::Formatter::make_usage(app, name);
  }
};

// The callback holds a reference to options and runs during the parse, so options has to live
// until then. The membership check comes first, so engineNamed sees one of the two listed names;
// without --engine the field keeps what it held.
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
  // A CLI11 check answers with an empty string to accept and with the error text to refuse. "nan"
  // converts to a number, but both comparisons with it are false, so it ends in the error text
  // like 1e-13 or 0.2 does; the bounds themselves are accepted.
  double value = 0;
  const bool isNumber = CLI::detail::lexical_cast(text, value);
  if (isNumber && value >= 1e-12 && value <= 0.1) return {};
  return "Value " + text + " not in range 1e-12 to 0.1";
}

// Called for the program itself and again for analyze, both times on the same EngineOptions, so
// "--tolerance 1e-8 analyze FILE" and "analyze FILE --tolerance 1e-8" store the value in the same
// place.
void addEngineOptions(CLI::App& app, EngineOptions& options) {
  addEngineOption(app, options);
  app.add_option("--tolerance", options.tolerance,
                 "the converged engine's tolerance, relative to\n"
                 "the largest load pressure and displacement\n"
                 "(default 1e-6)")
      ->check(toleranceRange);
}

// Read in both directions: from word to format when --format is parsed, and from format to word in
// formatName. A format missing here can be neither chosen through addFormatOption nor named.
const std::map<std::string, BatchFormat> formatNames = {
    {"report", BatchFormat::Report}, {"csv", BatchFormat::Csv}, {"json", BatchFormat::Json}};

}  // namespace

std::string_view formatName(BatchFormat format) {
  // The names are bound by reference on purpose: the view returned points into the map's own key,
  // which lives as long as the program. A copy of the pair would leave the view pointing at a
  // destroyed string.
  for (const auto& [name, named] : formatNames)
    if (named == format) return name;
  // A format without an entry in the map gives an empty view rather than an error.
  return {};
}

namespace {

// An empty file name is refused because an empty outputFile is how the options say standard
// output. "--output -" is the way to ask for that, and standardStreams turns it into the empty
// name after the parse.
void addOutputOption(CLI::App& app, std::string& outputFile) {
  app.add_option("--output", outputFile, "write to OUT (complete or not at all) instead\nof standard output")
      ->type_name("OUT")
      ->check([](const std::string& name) { return name.empty() ? std::string("needs a file name") : std::string(); });
}

// --format, taking the named formats only.
void addFormatOption(CLI::App& app, BatchFormat& format, const std::string& description,
                     const std::vector<std::string>& names) {
  // Each entry of names has to be a key of formatNames, since at() throws for any other word. The
  // check against names runs before the callback, so a format the map knows but this command does
  // not offer, such as report for backcalc, is refused as a usage error.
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

// Values no pavement has in the file's units (a modulus above steel's, a
// tyre pressure above 5 MPa, a wheel load above 1000 kN, a deflection above
// 10 mm) are warnings; --strict makes them faults.
void addStrictOption(CLI::App& app, bool& strict) {
  app.add_flag("--strict", strict, "refuse implausible values (a modulus above\nsteel's, ...) instead of warning of them");
}

// The options write straight into command.analyze while the words are parsed, except the engine's:
// those go to command.engine, shared with the program's own options, and parseCommandLine copies
// them into command.analyze afterwards.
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
  addOutputOption(*analyze, options.outputFile);
  std::vector<std::string> formats;
  // The accepted names come from the reports' own list, so a format added there is taken here at
  // once. The description below is fixed text and has to be extended by hand.
  for (const reports::OutputFormat& format : reports::outputFormats()) formats.emplace_back(format.name);
  analyze
      ->add_option_function<std::string>(
          "--format", [&options](const std::string& name) { options.format = reports::outputFormatNamed(name); },
          "report: the results file of the interactive\n"
          "analysis (default); csv: one row per data set,\n"
          "depth and position; json: one object per data\n"
          "set with its completed input")
      ->check(CLI::IsMember(formats));
  addJobsOption(*analyze, options.jobs, "analyse N data sets at a time (default: one\nper processor)");
  addStrictOption(*analyze, options.strict);
  addEngineOptions(*analyze, command.engine);
  analyze->footer(std::string(analyzeExitStatus));
  return analyze;
}

CLI::App* addConvertCommand(CLI::App& app, Command& command) {
  CLI::App* convert = app.add_subcommand(
      "convert",
      "convert a data file to a problem file, or back");
  // The two positional words are filled in the order they are added, so IN has to be added before
  // OUT.
  convert->add_option("IN", command.convert.inputFile, "the data file or problem file to read")->required();
  convert->add_option("OUT", command.convert.outputFile, "the file to write (complete or not at all)")->required();
  convert->footer("A data file (every data set) becomes a problem file; a problem file becomes\n"
                  "a data file where each of its problems fits the classic layout (at most\n"
                  "five layers, bonded interfaces, identical loads, values that fit F12.3,\n"
                  "converted to US units), else nothing is written. A deflectometer survey\n"
                  "(F25 or PDDX) becomes the drops CSV that backcalc reads, in mm and kN.\n\n" +
                  std::string(convertExitStatus));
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
  // The result of dropChoiceNamed is dereferenced without a test. This relies on the membership
  // check below, so a name may be added to that list only if dropChoiceNamed knows it.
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
        // std::stod throws for text that is no number and for one too large for a double, such as
        // 1e999; both end in the message below. It reads "inf" without complaint, and infinity is
        // above 0, hence the separate test for a finite value.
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
  addStrictOption(*backcalc, options.strict);
  backcalc->footer("Each drop's row gives the station and the fields the file gives it\n"
                   "(chainage, lane, temperatures, ...), the moduli, the RMS of the relative\n"
                   "deflection errors, the iterations, the flags (a modulus at a bound,\n"
                   "poorly determined, no convergence) and each sensor's measured and\n"
                   "computed deflection. An unknown F25 record is a warning naming its\n"
                   "line; it leaves the exit status as it is.\n\n" +
                   std::string(backcalcExitStatus));
  return backcalc;
}

// The output goes through the same helpers as backcalc's, but with report among the formats. There
// is no --strict and no engine option here, so either one after the command's name is a usage
// error.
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
  damage->add_option("--samples", options.samplesFile,
                     "write the reliability samples to FILE as CSV, a\n"
                     "row each (complete or not at all)")
      ->type_name("FILE");
  damage->footer("Strains in microstrain, tension positive; N from each criterion's transfer\n"
                 "function, n from the traffic, damage n/N summed by Miner's rule; the life\n"
                 "in years with the traffic's growth. See docs/damage.md.\n\n"
                 "Exit status: 0 analysed, 1 the design file has a fault or the engine\n"
                 "refused its structure (see standard error), 2 a file would not open, the\n"
                 "output could not be written, the arguments are wrong, or Ctrl-C stopped\n"
                 "the reliability samples (nothing is written).");
  return damage;
}

// `help COMMAND`: that command's help.
CLI::App* addHelpCommand(CLI::App& app, std::string& topic) {
  // The topic is optional and is only stored here. It is looked up after the parse, when
  // parseCommandLine can compare it with the commands and their aliases.
  CLI::App* help = app.add_subcommand("help", "show the help of a command");
  help->add_option("COMMAND", topic, "analyze, convert, backcalc or damage");
  return help;
}

// `--analyze FILE...` as `analyze FILE...`, wherever it stands, so that
// scripts written for it keep working.
std::vector<std::string> withAnalyzeCommand(const std::vector<std::string>& words) {
  // Only the first such word is replaced. With none, the words go back unchanged.
  const auto synonym = std::find_if(words.begin(), words.end(), [](const std::string& word) {
    return word == "--analyze" || word.rfind("--analyze=", 0) == 0;
  });
  if (synonym == words.end()) return words;
  // The command is put in front of everything, so options that stood before the synonym become
  // analyze's own: "--jobs 2 --analyze a.dat" turns into "analyze --jobs 2 a.dat". Left in their
  // place they would be read as the program's options, and it has no --jobs.
  std::vector<std::string> out{"analyze"};
  for (auto word = words.begin(); word != words.end(); ++word) {
    if (word != synonym) {
      out.push_back(*word);
    } else if (*word != "--analyze") {
      // "--analyze=a.dat" leaves "a.dat" at the same position, so the order of the files is kept.
      out.push_back(word->substr(std::string_view("--analyze=").size()));
    }
  }
  return out;
}

// Written by hand, apart from the help CLI11 builds: an option added to a command has to be added
// here too. It accompanies each Invalid command.
const std::string usageText =
    "usage: lamso5 [--engine classic|converged] [--tolerance T] [NAME...]\n"
    "       lamso5 analyze FILE... [--output OUT] [--format report|csv|json] [--jobs N]\n"
    "                      [--engine classic|converged] [--tolerance T] [--strict]\n"
    "       lamso5 convert IN OUT\n"
    "       lamso5 backcalc STRUCTURE TESTS [--output OUT] [--format csv|json]\n"
    "                       [--jobs N] [--drops all|last|mean] [--normalize-load F]\n"
    "                       [--strict]\n"
    "       lamso5 damage DESIGN [--output OUT] [--format report|csv|json] [--jobs N]\n"
    "                     [--samples FILE]\n"
    "       lamso5 help [COMMAND] | --help | --version";

// The commands' names, the alias too, as a mistyped word is compared with them.
constexpr std::array<std::string_view, 6> commandNames = {"analyze", "analyse", "convert", "backcalc", "damage", "help"};

// Optimal string alignment distance (an exchange of neighbours counts once),
// letters compared without regard to case.
std::size_t editDistance(std::string_view a, std::string_view b) {
  // std::tolower is undefined for negative values other than EOF, which a plain char above 127 can
  // be, so both characters go through unsigned char first.
  const auto same = [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  };
  // d[i][j] is the distance between the first i letters of a and the first j of b. The extra row
  // and column stand for the empty beginning, from which each letter costs one step, so empty
  // words need no special case.
  std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
  for (std::size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
  for (std::size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
  for (std::size_t i = 1; i <= a.size(); ++i)
    for (std::size_t j = 1; j <= b.size(); ++j) {
      // The cheapest of dropping a letter, adding one, or replacing one, the last being free where
      // the letters agree.
      d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + (same(a[i - 1], b[j - 1]) ? 0 : 1)});
      // Two neighbours exchanged cost one step instead of two replacements. For "hepl" against
      // "help" the last cell takes d[2][2] + 1 = 1, which keeps it within the single slip allowed
      // for "help".
      if (i > 1 && j > 1 && same(a[i - 1], b[j - 2]) && same(a[i - 2], b[j - 1]))
        d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
    }
  return d[a.size()][b.size()];
}

// The command a word is most likely a misspelling of: two slips in a long
// name, one in "help".
std::optional<std::string_view> nearestCommand(std::string_view word) {
  std::optional<std::string_view> nearest;
  // One more than the largest limit below, so the first name within its limit is taken. After that
  // only a strictly smaller distance replaces it, and on a tie the earlier name in commandNames
  // stays.
  std::size_t best = 3;
  for (std::string_view name : commandNames) {
    const std::size_t distance = editDistance(word, name);
    // Two slips are the most allowed: "converged", a value of --engine, is three steps from
    // "convert" and so is not mistaken for it. A distance of 0 is possible too, as "Convert"
    // differs only in case, and it is then suggested as "convert".
    if (distance <= (name.size() >= 5 ? 2u : 1u) && distance < best) {
      best = distance;
      nearest = name == "analyse" ? "analyze" : name;
    }
  }
  return nearest;
}

std::string didYouMean(std::string_view word, std::string_view command) {
  return "'" + std::string(word) + "' is not a command; did you mean '" + std::string(command) + "'?";
}

// Words meant for a command given without one (a misspelt command, or a
// command's option), which must not start the full-screen program; empty
// when a command is named or nothing is amiss.
std::string meantForACommand(const std::vector<std::string>& words, CLI::App& app,
                             const std::vector<CLI::App*>& commands) {
  // An exact name anywhere ends the check, and what else is wrong is left to CLI11. The caller has
  // already replaced --analyze, so that spelling counts as a command named.
  for (const std::string& word : words)
    if (std::find(commandNames.begin(), commandNames.end(), word) != commandNames.end()) return {};
  // Misspelt names are looked for before stray options, so "anlyze --jobs 4 a.dat" is answered
  // with the suggestion of analyze rather than with a remark on --jobs. Values of options are
  // compared as well, as they do not start with a dash.
  for (const std::string& word : words)
    if (!word.starts_with('-'))
      if (const auto command = nearestCommand(word)) return didYouMean(word, *command);
  for (const std::string& word : words) {
    if (!word.starts_with('-') || word == "-") continue;
    // Cuts "--jobs=4" to "--jobs"; without an equals sign the whole word is kept. Options the
    // program itself has, such as --engine, are passed over next.
    const std::string name = word.substr(0, word.find('='));
    if (app.get_option_no_throw(name) != nullptr) continue;
    std::vector<std::string> owners;
    for (CLI::App* command : commands)
      if (command->get_option_no_throw(name) != nullptr) owners.push_back(command->get_name());
    // An option no command has is not explained here; the parse reports it.
    if (owners.empty()) continue;
    std::string list = owners.front();
    // Joins the names as in a sentence: for --jobs, "analyze, backcalc and damage".
    for (std::size_t i = 1; i < owners.size(); ++i) list += (i + 1 == owners.size() ? " and " : ", ") + owners[i];
    return "'" + name + "' is an option of " + list + ", not of the interactive program; name the command first: " +
           "lamso5 " + owners.front() + " ... " + name;
  }
  return {};
}

// "-" is standard input, which can be read once, and "--output -" (or
// convert's OUT) standard output, which the options hold as no file name.
std::string standardStreams(Command& command) {
  const auto once = [](const std::vector<std::string>& names) {
    return std::count(names.begin(), names.end(), "-") <= 1
               ? std::string()
               : std::string("'-' (standard input) is named more than once; it can be read once");
  };
  const auto output = [](std::string& name) {
    if (name == "-") name.clear();
  };
  // Only analyze and backcalc read more than one file, so only they can name standard input twice.
  // The others just have their output name translated.
  switch (command.kind) {
    case CommandKind::Analyze: output(command.analyze.outputFile); return once(command.analyze.inputFiles);
    case CommandKind::Convert: output(command.convert.outputFile); return {};
    case CommandKind::Backcalc:
      output(command.backcalc.outputFile);
      return once({command.backcalc.structureFile, command.backcalc.testsFile});
    case CommandKind::Damage: output(command.damage.outputFile); return {};
    default: return {};
  }
}

// Starts from a fresh Command, so nothing that was stored before the mistake was found reaches the
// caller.
Command invalid(std::string what) {
  Command command;
  command.kind = CommandKind::Invalid;
  command.text = std::move(what);
  command.usage = usageText;
  return command;
}

}  // namespace

Command parseCommandLine(const std::vector<std::string>& words) {
  // The options added below keep references into this object, so it has to outlive the parse and
  // is returned only afterwards.
  Command command;
  // Wherever it stands, as before there were commands.
  if (std::find(words.begin(), words.end(), "--version") != words.end()) {
    command.kind = CommandKind::Version;
    return command;
  }
  CLI::App app("lamso5: layered elastic analysis of pavements", "lamso5");
  // The formatter and the help flag are set before any command is added because CLI11 copies them
  // from the parent when a subcommand is created. Set later, they would not reach the commands'
  // own help.
  app.formatter(std::make_shared<Formatter>());
  app.set_help_flag("-h,--help", "show this help");
  // No command at all is allowed, which means the interactive program; more than one is not.
  app.require_subcommand(0, 1);
  // The plain word has already returned above. The flag puts --version into the help and catches a
  // form such as "--version=true".
  bool version = false;
  app.add_flag("--version", version, "show the program's version");
  addEngineOptions(app, command.engine);
  // Plain words before a command's name land here as well, which is how the loop at the end
  // recognises them as misplaced.
  app.add_option("NAME", command.fallbackNames,
                 "without a command: the interactive program;\n"
                 "plain words are the file names it uses where a\n"
                 "name it asks for is left empty");
  app.footer("Without a command lamso5 is the interactive program; \"-\" as a file\n"
             "name is standard input, \"--output -\" standard output.\n"
             "\"lamso5 help COMMAND\" shows a command's options and exit status; wrong\n"
             "arguments end with exit status 2.");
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
  std::vector<CLI::App*> subcommands;
  for (const auto& [subcommand, kind] : commands) subcommands.push_back(subcommand);
  // This has to come before the parse, which would take a misspelt command as a file name for the
  // interactive program and succeed.
  if (std::string mistake = meantForACommand(reversed, app, subcommands); !mistake.empty()) return invalid(std::move(mistake));
  std::reverse(reversed.begin(), reversed.end());  // CLI11 takes the words last first
  try {
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // CallForHelp derives from ParseError, so it has to be caught first, or a request for help
    // would become a usage error. CLI11 raises it before it looks for required arguments, so
    // "convert --help" works without IN and OUT.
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
    if (topic.empty() || topic == help->get_name()) {
      // app.help() would give the help of the help command, the one parsed;
      // "help help" asks for the same overview.
      command.text = app.get_formatter()->make_help(&app, app.get_name(), CLI::AppFormatMode::Normal);
      return command;
    }
    // check_name knows the aliases, so "help analyse" shows the help of analyze. An unknown topic
    // leaves the text empty, which the next test relies on.
    for (const auto& [subcommand, kind] : commands)
      if (subcommand->check_name(topic)) command.text = subcommand->help();
    if (command.text.empty()) {
      if (const auto near = nearestCommand(topic)) return invalid("help: " + didYouMean(topic, *near));
      return invalid("help: no command \"" + topic + "\"; the commands are analyze, convert, backcalc, damage");
    }
    return command;
  }
  for (const auto& [subcommand, kind] : commands) {
    if (subcommand->count() == 0) continue;
    // In "lamso5 a.dat analyze b.dat" the first file went to the program's own NAME, where analyze
    // would not see it; the command is refused and a.dat named.
    if (!command.fallbackNames.empty())
      return invalid("unexpected argument \"" + command.fallbackNames.front() + "\" before " + subcommand->get_name());
    command.kind = kind;
    command.analyze.engine = command.engine;
    // Done once the kind is set, since standardStreams chooses by it which names to look at.
    if (std::string mistake = standardStreams(command); !mistake.empty()) return invalid(std::move(mistake));
    return command;
  }
  // Neither a command nor a request for help or version was given: fallbackNames and engine go
  // along as parsed.
  command.kind = CommandKind::Interactive;
  return command;
}

}  // namespace lamso5::batch
