// The command line: the commands and their options in both forms, the
// interactive program's words, help and version, and every mistake named
// with the option and what it accepts.
#include "batch/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lamso5::batch {
namespace {

using results::Engine;

// Checks that a list of words, as typed after the program's name, is parsed into the right
// command. Each row of the big table pairs the words with the kind expected and the values that
// kind should carry. One test walks the rows, demands the kind first and then compares just the
// fields that belong to it, so a row's other fields count for nothing. Two smaller tests with
// tables of their own cover the exit statuses in the help texts and the options found on backcalc
// alone. Rows are filled in field order, so a new field belongs at the end, with a default.
struct Case {
  std::vector<std::string> words;
  CommandKind kind;
  // Looked for as a substring, so a row pins the words that matter and leaves the rest of the
  // message free to change.
  std::string textPart = "";  // Help: part of the text; Invalid: part of the message
  // Analyze and Interactive compare the whole list, order and length included. Convert and
  // Backcalc read the first two entries with at(), so their rows must give both or the test
  // throws.
  std::vector<std::string> files = {};  // Analyze: the inputs; Interactive: the fallback names; Convert: in, out;
                                        // Backcalc: structure, tests; Damage: the design
  std::string format = "report";  // the format's name
  // 0 stands for no --jobs on the line. It cannot be typed, since the option accepts 1 to 1024 and
  // a row below has "--jobs 0" refused.
  int jobs = 0;
  // Empty both when --output is absent and when it is "-", standard output. An empty name typed as
  // "--output=" is refused, so it cannot be mistaken for either.
  std::string output = "";
  // nullopt means no engine was named, which the parser keeps apart from an explicit "--engine
  // classic".
  std::optional<Engine> engine = std::nullopt;
  // Compared exactly and for Analyze alone. That works because the row's literal 1e-8 and the
  // typed "1e-8" should round to the same double.
  double tolerance = results::defaultTolerance;
};

// Fields a row leaves out take the defaults in Case. The plain backcalc row must therefore spell
// out "csv", because that command's default format differs from the "report" in Case. As an
// example, the second row mixes the "=" form with a free word: "--analyze=a.dat" followed by
// "b.dat" gives two inputs, "--format=json" gives json and "--jobs=12" gives 12, while output
// stays empty and engine stays nullopt. Interactive rows that name an engine write "report", 0 and
// "" just to reach that field.
const Case cases[] = {
    {{"--analyze", "a.dat", "b.dat", "--format", "csv", "--jobs", "3", "--output", "o.csv"}, CommandKind::Analyze, "",
     {"a.dat", "b.dat"}, "csv", 3, "o.csv"},
    {{"--format=json", "--analyze=a.dat", "b.dat", "--jobs=12"}, CommandKind::Analyze, "", {"a.dat", "b.dat"},
     "json", 12},
    {{"analyze", "a.dat", "p.json", "--engine", "converged", "--tolerance", "1e-8"}, CommandKind::Analyze, "",
     {"a.dat", "p.json"}, "report", 0, "", Engine::Converged, 1e-8},
    {{"--engine=classic", "analyze", "p.json"}, CommandKind::Analyze, "", {"p.json"}, "report", 0, "",
     Engine::Classic},
    {{}, CommandKind::Interactive},
    {{"IN.DAT", "OUT.DAT"}, CommandKind::Interactive, "", {"IN.DAT", "OUT.DAT"}},
    {{"--engine", "converged", "IN.DAT"}, CommandKind::Interactive, "", {"IN.DAT"}, "report", 0, "",
     Engine::Converged},
    {{"convert", "a.dat", "a.json"}, CommandKind::Convert, "", {"a.dat", "a.json"}},
    {{"backcalc", "s.json", "t.csv", "--format", "json", "--jobs", "4", "--output", "o.json"}, CommandKind::Backcalc,
     "", {"s.json", "t.csv"}, "json", 4, "o.json"},
    {{"backcalc", "s.json", "t.csv"}, CommandKind::Backcalc, "", {"s.json", "t.csv"}, "csv"},
    {{"damage", "d.json"}, CommandKind::Damage, "", {"d.json"}, "report"},
    {{"damage", "d.json", "--format", "csv", "--jobs", "2", "--output", "d.csv"}, CommandKind::Damage, "", {"d.json"},
     "csv", 2, "d.csv"},
    {{"help", "damage"}, CommandKind::Help, "DESIGN"},
    {{"damage"}, CommandKind::Invalid, "DESIGN is required"},
    {{"damage", "d.json", "--format", "xml"}, CommandKind::Invalid, "--format: xml not in {report,csv,json}"},
    {{"help", "backcalc"}, CommandKind::Help, "STRUCTURE"},
    {{"--help"}, CommandKind::Help, "analyze"},
    {{"help"}, CommandKind::Help, "analyze, analyse"},
    {{"help", "help"}, CommandKind::Help, "analyze, analyse"},
    {{"analyse", "a.dat", "--format", "csv"}, CommandKind::Analyze, "", {"a.dat"}, "csv"},
    {{"help", "analyse"}, CommandKind::Help, "--format"},
    {{"help", "analyze"}, CommandKind::Help, "--format"},
    {{"analyze", "--help"}, CommandKind::Help, "lamso5 analyze"},
    {{"help", "convert"}, CommandKind::Help, "IN"},
    {{"--version"}, CommandKind::Version},
    {{"--analyze", "a.dat", "--version"}, CommandKind::Version},
    // Mistakes, each naming the option and, where it has them, the accepted values.
    {{"--format", "csv"}, CommandKind::Invalid, "--format"},
    {{"--analyze"}, CommandKind::Invalid, "FILE is required"},
    {{"--analyze", "a.dat", "--format", "xml"}, CommandKind::Invalid, "--format: xml not in {report,csv,json}"},
    {{"--analyze", "a.dat", "--format"}, CommandKind::Invalid, "--format"},
    {{"analyze", "a.dat", "--engine", "fast"}, CommandKind::Invalid, "--engine: fast not in {classic,converged}"},
    {{"--engine", "fast"}, CommandKind::Invalid, "--engine: fast not in {classic,converged}"},
    {{"analyze", "a.dat", "--tolerance", "1"}, CommandKind::Invalid, "--tolerance: Value 1 not in range 1e-12 to 0.1"},
    {{"analyze", "a.dat", "--tolerance", "1e-13"}, CommandKind::Invalid, "--tolerance: Value 1e-13 not in range"},
    {{"analyze", "a.dat", "--tolerance", "nan"}, CommandKind::Invalid, "--tolerance: Value nan not in range"},
    {{"--tolerance", "inf"}, CommandKind::Invalid, "--tolerance: Value inf not in range"},
    {{"analyze", "a.dat", "--tolerance", "1e-3x"}, CommandKind::Invalid, "--tolerance: Value 1e-3x not in range"},
    {{"analyze", "a.dat", "--tolerance", "0.1"}, CommandKind::Analyze, "", {"a.dat"}, "report", 0, "",
     std::nullopt, 0.1},
    {{"--analyze", "a.dat", "--jobs", "0"}, CommandKind::Invalid, "--jobs: Value 0 not in range 1 to 1024"},
    {{"--analyze", "a.dat", "--jobs", "2x"}, CommandKind::Invalid, "--jobs"},
    {{"--analyze", "a.dat", "--jobs"}, CommandKind::Invalid, "--jobs"},
    {{"--analyze", "a.dat", "--output"}, CommandKind::Invalid, "--output"},
    {{"--analyze", "a.dat", "--output="}, CommandKind::Invalid, "--output"},
    {{"--analyze", "a.dat", "--output", "x", "--output", "y"}, CommandKind::Invalid, "--output"},
    {{"--analyze", "a.dat", "--colour"}, CommandKind::Invalid, "--colour"},
    {{"--analyze", "a.dat", "--analyze", "b.dat"}, CommandKind::Invalid, "--analyze"},
    {{"convert", "a.dat"}, CommandKind::Invalid, "OUT is required"},
    {{"backcalc", "s.json"}, CommandKind::Invalid, "TESTS is required"},
    {{"backcalc", "s.json", "t.csv", "--format", "report"}, CommandKind::Invalid, "--format: report not in {csv,json}"},
    {{"help", "frobnicate"}, CommandKind::Invalid, "help: no command \"frobnicate\""},
    {{"A.DAT", "analyze", "b.dat"}, CommandKind::Invalid, "A.DAT"},
    // -h is --help everywhere.
    {{"-h"}, CommandKind::Help, "analyze, analyse"},
    {{"analyze", "-h"}, CommandKind::Help, "lamso5 analyze"},
    {{"convert", "a.dat", "-h"}, CommandKind::Help, "lamso5 convert"},
    {{"backcalc", "-h"}, CommandKind::Help, "lamso5 backcalc"},
    // Words meant for a command are refused, never the full-screen program:
    // a misspelt command (slips, case, an exchange of neighbours) ...
    {{"analyz", "x.json"}, CommandKind::Invalid, "'analyz' is not a command; did you mean 'analyze'?"},
    {{"anlayse", "x.json", "--format", "csv"}, CommandKind::Invalid, "'anlayse' is not a command; did you mean 'analyze'?"},
    {{"Convert", "a.dat", "a.json"}, CommandKind::Invalid, "did you mean 'convert'?"},
    {{"bakcalc", "s.json", "t.csv"}, CommandKind::Invalid, "did you mean 'backcalc'?"},
    {{"hlep"}, CommandKind::Invalid, "'hlep' is not a command; did you mean 'help'?"},
    {{"help", "convrt"}, CommandKind::Invalid, "help: 'convrt' is not a command; did you mean 'convert'?"},
    // ... or a command's option.
    {{"x.json", "--format", "csv"}, CommandKind::Invalid,
     "'--format' is an option of analyze, backcalc and damage, not of the interactive program; name the command first"},
    {{"s.json", "--drops=mean"}, CommandKind::Invalid, "'--drops' is an option of backcalc, not of"},
    // File names that are no near miss stay the interactive program's.
    {{"ANALYSIS.DAT", "HELPER", "CONVERTS.DAT"}, CommandKind::Interactive, "", {"ANALYSIS.DAT", "HELPER", "CONVERTS.DAT"}},
    // "-" is standard input, once; "--output -" and convert's OUT "-" standard output.
    {{"analyze", "-", "--output", "-"}, CommandKind::Analyze, "", {"-"}},
    {{"analyze", "a.dat", "-", "--format", "csv"}, CommandKind::Analyze, "", {"a.dat", "-"}, "csv"},
    {{"analyze", "-", "a.dat", "-"}, CommandKind::Invalid, "'-' (standard input) is named more than once"},
    {{"convert", "-", "-"}, CommandKind::Convert, "", {"-", ""}},
    {{"backcalc", "s.json", "-", "--output=-"}, CommandKind::Backcalc, "", {"s.json", "-"}, "csv"},
    {{"backcalc", "-", "-"}, CommandKind::Invalid, "'-' (standard input) is named more than once"},
};

// All rows share the same few assertions, so a new command line needs a new row and no new code,
// unless it brings a new kind or field.
TEST(CommandLine, CommandsOptionsAndMistakes) {
  for (const Case& c : cases) {
    // Adds the row's words to any failure message; without them a failure would give the same
    // source line for every row.
    SCOPED_TRACE(::testing::PrintToString(c.words));
    const Command command = parseCommandLine(c.words);
    // The kind must be right before its fields mean anything. ASSERT returns from the whole test,
    // so the first wrong kind also keeps the later rows from running.
    ASSERT_EQ(command.kind, c.kind) << command.text;
    // There is no default label, so a compiler that warns about unhandled enumerators can point
    // here when a CommandKind is added.
    switch (c.kind) {
      case CommandKind::Invalid:
        EXPECT_NE(command.text.find(c.textPart), std::string::npos) << command.text;
        // The usage line travels in a field of its own, apart from the message, and is demanded
        // for every mistake.
        EXPECT_NE(command.usage.find("usage: lamso5"), std::string::npos);
        break;
      case CommandKind::Help: EXPECT_NE(command.text.find(c.textPart), std::string::npos) << command.text; break;
      case CommandKind::Analyze:
        EXPECT_EQ(command.analyze.inputFiles, c.files);
        // The analyze options point to an output format object that has a name, whereas backcalc
        // and damage hold a value that formatName turns into text.
        EXPECT_EQ(command.analyze.format->name, c.format);
        EXPECT_EQ(command.analyze.jobs, c.jobs);
        EXPECT_EQ(command.analyze.outputFile, c.output);
        // Both sides are optional, so a row without an engine fails if the parser fills in a
        // default one.
        EXPECT_EQ(command.analyze.engine.engine, c.engine);
        EXPECT_EQ(command.analyze.engine.tolerance, c.tolerance);
        break;
      case CommandKind::Interactive:
        // Tolerance is not compared for this kind, so a row that sets one here would prove nothing
        // about it.
        EXPECT_EQ(command.fallbackNames, c.files);
        EXPECT_EQ(command.engine.engine, c.engine);
        break;
      case CommandKind::Convert:
        EXPECT_EQ(command.convert.inputFile, c.files.at(0));
        // An OUT of "-" is expected as an empty name, the same convention as outputFile, while an
        // IN of "-" is kept as typed.
        EXPECT_EQ(command.convert.outputFile, c.files.at(1));
        break;
      case CommandKind::Backcalc:
        EXPECT_EQ(command.backcalc.structureFile, c.files.at(0));
        EXPECT_EQ(command.backcalc.testsFile, c.files.at(1));
        EXPECT_EQ(formatName(command.backcalc.format), c.format);
        EXPECT_EQ(command.backcalc.jobs, c.jobs);
        EXPECT_EQ(command.backcalc.outputFile, c.output);
        break;
      case CommandKind::Damage:
        EXPECT_EQ(command.damage.designFile, c.files.at(0));
        EXPECT_EQ(formatName(command.damage.format), c.format);
        EXPECT_EQ(command.damage.jobs, c.jobs);
        EXPECT_EQ(command.damage.outputFile, c.output);
        break;
      case CommandKind::Version: break;
    }
  }
}

// Each command's help ends with its own exit statuses.
TEST(CommandLine, EachCommandsHelpGivesItsOwnExitStatus) {
  // Each text in own must be a phrase that no other command's help contains, or the cross check
  // below fails.
  const struct {
    std::string command;
    std::string own;
  } cases[] = {
      {"analyze", "Exit status: 0 every data set and problem analysed"},
      {"convert", "Exit status: 0 converted, 1 the file held no data set"},
      {"backcalc", "Exit status: 0 every drop fitted (whatever the flags say)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.command);
    const Command help = parseCommandLine({c.command, "--help"});
    ASSERT_EQ(help.kind, CommandKind::Help);
    // Every help text is searched for all three phrases and must hold its own and neither of the
    // others, nine checks in all. The help of convert, for instance, must contain "0 converted"
    // and lack the analyze and backcalc phrases. Comparing addresses tells which row is its own,
    // so both loops must bind by reference; a copied row would have another address and never
    // match.
    for (const auto& other : cases)
      EXPECT_EQ(help.text.find(other.own) != std::string::npos, &other == &c) << other.command << "\n" << help.text;
  }
}

// Covers both option forms, the defaults when neither option is given, and loads that are refused:
// zero, not a number, and a number with a unit attached.
TEST(CommandLine, BackcalcDropChoiceAndLoadNormalisation) {
  const struct {
    std::vector<std::string> words;
    // In rows with a fault this is just a filler, since the loop moves on before comparing it.
    survey::DropChoice drops;
    // 40 and 9000.5 are both exact in binary, so the plain equality below holds without a
    // tolerance.
    std::optional<double> load;
    const char* fault;  // empty: accepted
  } cases[] = {
      {{"backcalc", "s.json", "t.F25"}, survey::DropChoice::All, std::nullopt, ""},
      {{"backcalc", "s.json", "t.F25", "--drops", "mean", "--normalize-load", "40"}, survey::DropChoice::Mean, 40.0, ""},
      {{"backcalc", "s.json", "t.F25", "--drops=last", "--normalize-load=9000.5"}, survey::DropChoice::Last, 9000.5, ""},
      {{"backcalc", "s.json", "t.F25", "--drops", "first"}, survey::DropChoice::All, std::nullopt, "--drops: first not in {all,last,mean}"},
      {{"backcalc", "s.json", "t.F25", "--normalize-load", "0"}, survey::DropChoice::All, std::nullopt, "a force above 0 is expected"},
      {{"backcalc", "s.json", "t.F25", "--normalize-load", "nan"}, survey::DropChoice::All, std::nullopt, "a force above 0 is expected"},
      {{"backcalc", "s.json", "t.F25", "--normalize-load", "40kN"}, survey::DropChoice::All, std::nullopt, "--normalize-load"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.words));
    const Command command = parseCommandLine(c.words);
    // Tests the first character of the text: an empty string starts with its terminator and counts
    // as accepted, while "--normalize-load" starts with a dash and counts as a fault. A row must
    // therefore never hold a null pointer.
    if (*c.fault) {
      ASSERT_EQ(command.kind, CommandKind::Invalid);
      EXPECT_NE(command.text.find(c.fault), std::string::npos) << command.text;
      // A refused command has no backcalc options worth comparing.
      continue;
    }
    ASSERT_EQ(command.kind, CommandKind::Backcalc) << command.text;
    EXPECT_EQ(command.backcalc.drops, c.drops);
    EXPECT_EQ(command.backcalc.normalizeLoad, c.load);
  }
}

}  // namespace
}  // namespace lamso5::batch
