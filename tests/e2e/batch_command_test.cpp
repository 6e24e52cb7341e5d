// The batch command as a user runs it: exit statuses and messages on
// standard error, the output file written whole or not at all (also when a
// signal ends the run, a file size limit is reached or threads cannot be
// started), outputs that would overwrite an input, a closed standard
// error, and the progress line on a terminal.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "support/file_bytes.h"
#include "support/program_paths.h"
#include "support/pty_runner.h"
#include "support/temp_dir.h"

namespace lamso5::testsupport {
namespace {

namespace fs = std::filesystem;

// One data set in the file layout: three layers with the given moduli and
// thicknesses on a semi-infinite subgrade, dual tires, `points` positions
// and `depths` depths.
std::string dataSetText(int number, int points, int depths) {
  std::string text;
  char line[64];
  const auto add = [&](const char* format, auto... values) {
    std::snprintf(line, sizeof line, format, values...);
    text += line;
    text += "\r\n";
  };
  add("%-20s", ("STRUCTURE " + std::to_string(number)).c_str());
  add("%3d%3d%3d%3d  ", 3, 2, points, depths);
  add("%12.3f%12.3f%12.3f", 3.0 + number % 4, 0.35, 200000.0 + 100.0 * (number % 50));
  add("%12.3f%12.3f%12.3f", 6.0 + number % 6, 0.40, 20000.0 + 50.0 * (number % 30));
  add("%12.3f%12.3f%12.3f", 0.0, 0.45, 7500.0);
  add("%12.3f%12.3f%12.3f", 4500.0, 80.0, 0.0);
  add("%12.3f%12.3f", 0.0, 0.0);
  add("%12.3f%12.3f", 13.5, 0.0);
  for (int p = 0; p < points; ++p) add("%12.3f%12.3f", 1.5 * p, 0.0);
  for (int z = 0; z < depths; ++z) add("%12.3f", 3.0 * z);
  return text;
}

// Two layers in SI units under one load.
const std::string twoLayerProblem = R"({
  "format": "lamso5-problem/1",
  "title": "Two layers",
  "units": "SI",
  "layers": [{"thickness": 150, "modulus": 3000, "poisson": 0.35}, {"modulus": 50, "poisson": 0.45}],
  "loads": [{"x": 0, "y": 0, "force": 40, "pressure": 0.7}],
  "points": [{"x": 0, "y": 0}],
  "depths": [0, 150]
}
)";

std::string dataFileText(int count, int points, int depths) {
  std::string text;
  for (int i = 0; i < count; ++i) text += dataSetText(i, points, depths);
  return text;
}

struct Finished {
  int status = -1;  // exit status, or 128 + signal
  std::string out;
  std::string err;
};

class BatchCommandTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(access(lamso5Program().c_str(), X_OK), 0) << lamso5Program() << " is not there to run"; }

  void write(const std::string& name, const std::string& bytes) { writeFile(directory_ / name, bytes); }

  // How a run's process is set up beyond its arguments.
  struct Setup {
    std::string stdoutPath = "stdout.txt";  // a file of the directory unless absolute
    int stdoutFlags = O_TRUNC;              // or O_APPEND
    bool closeStandardError = false;
    std::vector<std::pair<int, rlim_t>> limits = {};  // setrlimit resource, value
    std::string stdinPath = "/dev/null";              // a file of the directory unless absolute
    std::optional<std::string> pipedInput = {};       // instead: these bytes through a pipe
  };

  // Runs the program in the test directory.
  Finished run(const std::vector<std::string>& args, const std::string& stdoutPath = "stdout.txt") {
    Setup setup;
    setup.stdoutPath = stdoutPath;
    return run(args, setup);
  }
  Finished run(const std::vector<std::string>& args, const Setup& setup) {
    const std::string& stdoutPath = setup.stdoutPath;
    int piped[2] = {-1, -1};
    if (setup.pipedInput) {
      // Written whole before the program starts: it must fit the pipe.
      EXPECT_LT(setup.pipedInput->size(), 65536u);
      if (pipe(piped) != 0 || ::write(piped[1], setup.pipedInput->data(), setup.pipedInput->size()) !=
                                  static_cast<ssize_t>(setup.pipedInput->size()))
        ADD_FAILURE() << "the input pipe could not be filled";
      close(piped[1]);
    }
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(directory_.c_str()) != 0) _exit(126);
      const int out = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | setup.stdoutFlags, 0644);
      const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int none = setup.pipedInput ? piped[0] : open(setup.stdinPath.c_str(), O_RDONLY);
      if (out < 0 || err < 0 || none < 0) _exit(126);
      dup2(none, 0);
      dup2(out, 1);
      dup2(err, 2);
      if (setup.closeStandardError) close(2);
      for (int fd : {out, err, none})
        if (fd > 2) close(fd);
      for (const auto& [resource, value] : setup.limits) {
        const rlimit limit{value, value};
        if (setrlimit(static_cast<__rlimit_resource>(resource), &limit) != 0) _exit(125);
      }
      std::vector<std::string> words = {lamso5Program()};
      words.insert(words.end(), args.begin(), args.end());
      std::vector<char*> argv;
      for (std::string& w : words) argv.push_back(w.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    if (piped[0] >= 0) close(piped[0]);
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    Finished finished;
    finished.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    if (stdoutPath[0] != '/') finished.out = readFile(directory_ / stdoutPath);
    finished.err = readFile(directory_ / "stderr.txt");
    fs::remove(directory_ / "stderr.txt");
    if (stdoutPath == Setup{}.stdoutPath) fs::remove(directory_ / stdoutPath);
    return finished;
  }

  // The names in the test directory.
  std::vector<std::string> names() const {
    std::vector<std::string> found;
    for (const auto& entry : fs::directory_iterator(directory_)) found.push_back(entry.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
  }

  TempDir folder_{"lamso5-batch-e2e"};
  const fs::path directory_ = folder_.path();
};

TEST_F(BatchCommandTest, ExitStatusesAndMessages) {
  write("good.dat", dataFileText(3, 2, 2));
  // The second data set has two equal depths.
  std::string rejected = dataFileText(2, 1, 2);
  rejected.replace(rejected.rfind("       3.000"), 12, "        .000");
  write("rejected.dat", rejected);
  write("two.json", twoLayerProblem);
  const std::string usage =
      "usage: lamso5 [--engine classic|converged] [--tolerance T] [NAME...]\n"
      "       lamso5 analyze FILE... [--output OUT] [--format report|csv|json] [--jobs N]\n"
      "                      [--engine classic|converged] [--tolerance T] [--strict]\n"
      "       lamso5 convert IN OUT\n"
      "       lamso5 backcalc STRUCTURE TESTS [--output OUT] [--format csv|json]\n"
      "                       [--jobs N] [--drops all|last|mean] [--normalize-load F]\n"
      "                       [--strict]\n"
      "       lamso5 damage DESIGN [--output OUT] [--format report|csv|json] [--jobs N]\n"
      "                     [--samples FILE]\n"
      "       lamso5 help [COMMAND] | --help | --version\n";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string errorText;  // standard error, exactly
    std::string outStart;   // how standard output begins
  } cases[] = {
      {{"--analyze", "good.dat"}, 0, "", "\r\n    ELASTIC SYSTEM - STRUCTURE 0"},
      {{"--analyze", "good.dat", "--format", "csv", "--jobs", "1"}, 0, "", "file,dataset,title,z [in],layer,x [in],y [in],SXX [psi],"},
      {{"--analyze", "good.dat", "rejected.dat", "--format=json"},
       1,
       "lamso5: rejected.dat: data set 2 \"STRUCTURE 1\": Z VALUE IMPROPER; skipped\n",
       "[\n{\"file\":\"good.dat\",\"number\":1,"},
      {{"--analyze", "missing.dat", "good.dat", "--format", "csv"},
       2,
       "lamso5: cannot open missing.dat: No such file or directory\n",
       "file,dataset"},
      {{"--analyze", "good.dat", "--jobs", "many"}, 2, "lamso5: --jobs: Value many not in range 1 to 1024\n" + usage, ""},
      {{"analyze", "good.dat", "--engine", "fast"}, 2, "lamso5: --engine: fast not in {classic,converged}\n" + usage, ""},
      {{"--format", "csv"}, 2,
       "lamso5: '--format' is an option of analyze, backcalc and damage, not of the interactive program; name the command "
       "first: lamso5 analyze ... --format\n" + usage, ""},
      // Never the full-screen program for words meant for a command: nothing on standard output.
      {{"analyz", "good.dat"}, 2, "lamso5: 'analyz' is not a command; did you mean 'analyze'?\n" + usage, ""},
      {{"-h"}, 0, "", "lamso5: layered elastic analysis of pavements\nUsage: lamso5 [OPTIONS] [NAME...]"},
      {{"backcalc", "-h"}, 0, "", "fit layer moduli to deflection basins\nUsage: lamso5 backcalc [OPTIONS]"},
      {{"--analyze", "good.dat", "--output", "no-such-folder/out.txt"},
       2,
       "lamso5: cannot write no-such-folder/out.txt: No such file or directory\n",
       ""},
      {{"--help"}, 0, "", "lamso5: layered elastic analysis of pavements\nUsage: lamso5 [OPTIONS] [NAME...]"},
      {{"help", "analyze"}, 0, "", "analyse data files and problem files, no keyboard\n"
                                   "Usage: lamso5 analyze [OPTIONS] FILE..."},
      {{"--version"}, 0, "", "lamso5 "},
      {{"analyze", "two.json", "--format", "json"}, 0, "",
       "[\n{\"file\":\"two.json\",\"number\":1,\"title\":\"Two layers\",\"engine\":\"converged\","
       "\"units\":{\"length\":\"mm\",\"stress\":\"MPa\",\"force\":\"kN\"},\n"},
      {{"analyze", "good.dat", "two.json", "--format", "csv", "--engine", "classic"}, 0, "",
       "file,dataset,title,z [in],layer,x [in],y [in],SXX [psi],"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const Finished finished = run(c.args);
    EXPECT_EQ(finished.status, c.status);
    EXPECT_EQ(finished.err, c.errorText) << "no progress line either: standard error is no terminal";
    EXPECT_EQ(finished.out.substr(0, c.outStart.size()), c.outStart);
  }
  // Nothing analysed, nothing written: no CSV header, no empty JSON array.
  for (const char* format : {"csv", "json"}) {
    const Finished nothing = run({"analyze", "missing.json", "--format", format});
    EXPECT_EQ(nothing.status, 2);
    EXPECT_EQ(nothing.out, "") << format;
  }
  // The header and one row for each of 2 positions at 2 depths of 3 data sets.
  const std::string csv = run({"--analyze", "good.dat", "--format", "csv"}).out;
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 3 * 2 * 2);
}

// A pipe can be read only once: every command gives for an input through
// one what it gives for the same bytes in a file.
TEST_F(BatchCommandTest, InputsThroughAPipeGiveWhatTheFileGives) {
  const std::string examples = LAMSO5_EXAMPLES_FOLDER;
  write("s.json", readFile(examples + "/backcalc/structure.json"));
  const struct {
    const char* what;
    std::string input;
    std::vector<std::string> args;
    std::string outputFile;  // empty: standard output
  } cases[] = {
      {"data file", dataFileText(3, 2, 2), {"analyze", "/dev/stdin", "--format", "csv"}, ""},
      {"problem file", twoLayerProblem, {"analyze", "/dev/stdin", "--format", "csv"}, ""},
      {"data file to convert", dataFileText(2, 1, 1), {"convert", "/dev/stdin", "out.json"}, "out.json"},
      {"problem file to convert", twoLayerProblem, {"convert", "/dev/stdin", "out.dat"}, "out.dat"},
      {"deflection basins", readFile(examples + "/backcalc/drops.csv"), {"backcalc", "s.json", "/dev/stdin"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    write("in.txt", c.input);
    const auto outputOf = [&](const Finished& finished) {
      return c.outputFile.empty() ? finished.out : readFile(directory_ / c.outputFile);
    };
    Setup fromFile;
    fromFile.stdinPath = "in.txt";
    const Finished file = run(c.args, fromFile);
    ASSERT_EQ(file.status, 0) << file.err;
    const std::string expected = outputOf(file);
    EXPECT_GT(expected.size(), 100u);
    if (!c.outputFile.empty()) fs::remove(directory_ / c.outputFile);
    Setup throughPipe;
    throughPipe.pipedInput = c.input;
    const Finished piped = run(c.args, throughPipe);
    EXPECT_EQ(piped.status, 0);
    EXPECT_EQ(piped.err, "");
    EXPECT_EQ(outputOf(piped), expected);
    if (!c.outputFile.empty()) fs::remove(directory_ / c.outputFile);
  }
}

// "-" is standard input for every command's inputs, and "--output -" (or
// convert's OUT) standard output: the same bytes as the file names give.
TEST_F(BatchCommandTest, DashIsStandardInputAndStandardOutput) {
  const std::string examples = LAMSO5_EXAMPLES_FOLDER;
  write("s.json", readFile(examples + "/backcalc/structure.json"));
  write("drops.csv", readFile(examples + "/backcalc/drops.csv"));
  write("two.json", twoLayerProblem);
  write("three.dat", dataFileText(3, 2, 2));
  const struct {
    std::string input;                    // the file standard input reads
    std::vector<std::string> named, dashed;  // the same run with the file and with "-"
    std::string namedOutput;              // the named run's output file; empty: standard output
  } cases[] = {
      {"three.dat", {"analyze", "three.dat", "--format", "csv"}, {"analyze", "-", "--format", "csv", "--output", "-"}, ""},
      {"two.json", {"analyze", "two.json", "--format", "json"}, {"analyze", "-", "--format", "json"}, ""},
      {"three.dat", {"convert", "three.dat", "out.json"}, {"convert", "-", "-"}, "out.json"},
      {"two.json", {"convert", "two.json", "out.dat"}, {"convert", "-", "-"}, "out.dat"},
      {"drops.csv", {"backcalc", "s.json", "drops.csv"}, {"backcalc", "s.json", "-", "--output", "-"}, ""},
      {"s.json", {"backcalc", "s.json", "drops.csv"}, {"backcalc", "-", "drops.csv"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.dashed));
    const Finished named = run(c.named);
    ASSERT_EQ(named.status, 0) << named.err;
    const std::string expected = c.namedOutput.empty() ? named.out : readFile(directory_ / c.namedOutput);
    EXPECT_GT(expected.size(), 100u);
    Setup fromStandardInput;
    fromStandardInput.stdinPath = c.input;
    const Finished dashed = run(c.dashed, fromStandardInput);
    EXPECT_EQ(dashed.status, 0) << dashed.err;
    // The file field of CSV and JSON names the input as given.
    std::string out = dashed.out;
    for (std::size_t at; (at = out.find("\"-\"")) != std::string::npos;) out.replace(at, 3, "\"" + c.input + "\"");
    EXPECT_EQ(out, expected);
  }
  // An output that is the file standard input reads is refused, nothing read.
  const std::string before = readFile(directory_ / "three.dat");
  Setup fromThree;
  fromThree.stdinPath = "three.dat";
  const Finished clash = run({"analyze", "-", "--output", "three.dat"}, fromThree);
  EXPECT_EQ(clash.status, 2);
  EXPECT_EQ(clash.err, "lamso5: the output three.dat is the same file as the input - (standard input); nothing analysed\n");
  EXPECT_EQ(readFile(directory_ / "three.dat"), before);
}

TEST_F(BatchCommandTest, AnalyseIsTheAnalyzeCommand) {
  write("good.dat", dataFileText(2, 2, 2));
  write("two.json", twoLayerProblem);
  const Finished analyze = run({"analyze", "good.dat", "two.json", "--format", "csv"});
  ASSERT_EQ(analyze.status, 0) << analyze.err;
  const Finished analyse = run({"analyse", "good.dat", "two.json", "--format", "csv"});
  EXPECT_EQ(analyse.status, 0);
  EXPECT_EQ(analyse.err, "");
  EXPECT_EQ(analyse.out, analyze.out);
  EXPECT_NE(run({"help"}).out.find("\n  analyze, analyse "), std::string::npos) << "the commands list both names";
}

TEST_F(BatchCommandTest, OutputFileHoldsWhatStandardOutputWouldAndNothingIsLeftBeside) {
  write("good.dat", dataFileText(12, 3, 3));
  write("out.csv", "an older file of that name\r\n");
  for (const char* format : {"report", "csv", "json"}) {
    SCOPED_TRACE(format);
    const Finished toStandardOutput = run({"--analyze", "good.dat", "--format", format});
    ASSERT_EQ(toStandardOutput.status, 0) << toStandardOutput.err;
    const Finished toFile = run({"--analyze", "good.dat", "--format", format, "--output", "out.csv"});
    EXPECT_EQ(toFile.status, 0) << toFile.err;
    EXPECT_EQ(toFile.out, "");
    EXPECT_TRUE(readFile(directory_ / "out.csv") == toStandardOutput.out);
    EXPECT_EQ(names(), (std::vector<std::string>{"good.dat", "out.csv"}));
  }
  // A replaced file keeps its permission bits.
  fs::permissions(directory_ / "out.csv", static_cast<fs::perms>(0600));
  EXPECT_EQ(run({"--analyze", "good.dat", "--output", "out.csv"}).status, 0);
  EXPECT_EQ(fs::status(directory_ / "out.csv").permissions(), static_cast<fs::perms>(0600));
}

TEST_F(BatchCommandTest, AFullDiskIsAFailedRun) {
  write("good.dat", dataFileText(40, 3, 3));
  const Finished finished = run({"--analyze", "good.dat"}, "/dev/full");
  EXPECT_EQ(finished.status, 2);
  EXPECT_EQ(finished.err, "lamso5: cannot write standard output: No space left on device\n");
}

TEST_F(BatchCommandTest, ASignalMidRunLeavesNoPartialOutput) {
  write("large.dat", dataFileText(4000, 10, 10));
  // SIGQUIT would leave a core file of its own.
  const rlimit noCore{0, 0};
  ASSERT_EQ(setrlimit(RLIMIT_CORE, &noCore), 0);
  for (int signalNumber : {SIGTERM, SIGINT, SIGHUP, SIGQUIT, SIGKILL}) {
    SCOPED_TRACE(signalNumber);
    write("results.txt", "the results of an earlier run\r\n");
    PtyRunner running(lamso5Program(), {"--analyze", "large.dat", "--output", "results.txt", "--jobs", "2"}, directory_);
    ASSERT_TRUE(running.started());
    ASSERT_TRUE(running.waitForText(" data sets done, ", 20000)) << "the run did not get going";
    running.signal(signalNumber);
    EXPECT_EQ(running.waitForExit(20000), 128 + signalNumber) << "the run ends by the signal";
    EXPECT_EQ(names(), (std::vector<std::string>{"large.dat", "results.txt"})) << "nothing is left beside it";
    EXPECT_EQ(readFile(directory_ / "results.txt"), "the results of an earlier run\r\n");
  }
}

TEST_F(BatchCommandTest, AnOutputThatIsAnInputIsRefused) {
  const std::string data = dataFileText(2, 1, 1);
  write("in.dat", data);
  write("other.dat", dataFileText(1, 1, 1));
  fs::create_hard_link(directory_ / "in.dat", directory_ / "hardlink.dat");
  fs::create_symlink("in.dat", directory_ / "symlink.dat");
  const struct {
    std::vector<std::string> args;
    std::string outputNamed;  // as the message names the output
    std::string inputNamed;
  } cases[] = {
      {{"--analyze", "in.dat", "--output", "in.dat"}, "the output in.dat", "in.dat"},
      {{"--analyze", "other.dat", "in.dat", "--output", "./in.dat"}, "the output ./in.dat", "in.dat"},
      {{"--analyze", "in.dat", "--output", "hardlink.dat"}, "the output hardlink.dat", "in.dat"},
      {{"--analyze", "symlink.dat", "--output", "in.dat", "--format", "csv"}, "the output in.dat", "symlink.dat"},
      {{"--analyze", "in.dat", "--output", "symlink.dat"}, "the output symlink.dat", "in.dat"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const Finished finished = run(c.args);
    EXPECT_EQ(finished.status, 2);
    EXPECT_EQ(finished.err,
              "lamso5: " + c.outputNamed + " is the same file as the input " + c.inputNamed + "; nothing analysed\n");
    EXPECT_TRUE(readFile(directory_ / "in.dat") == data) << "the data file is untouched";
  }
  // Standard output appended to the data file would be read back as input.
  Setup appending;
  appending.stdoutPath = "in.dat";
  appending.stdoutFlags = O_APPEND;
  const Finished finished = run({"--analyze", "in.dat"}, appending);
  EXPECT_EQ(finished.status, 2);
  EXPECT_EQ(finished.err, "lamso5: standard output is the same file as the input in.dat; nothing analysed\n");
  EXPECT_TRUE(readFile(directory_ / "in.dat") == data);
  EXPECT_EQ(names(), (std::vector<std::string>{"hardlink.dat", "in.dat", "other.dat", "symlink.dat"}));
}

TEST_F(BatchCommandTest, BackcalcWritesItsOutputFileAsStandardOutputAndNeverOverAnInput) {
  const std::string examples = LAMSO5_EXAMPLES_FOLDER;
  const std::string drops = readFile(examples + "/backcalc/drops.csv");
  write("s.json", readFile(examples + "/backcalc/structure.json"));
  write("t.csv", drops);
  const Finished toStandardOutput = run({"backcalc", "s.json", "t.csv", "--jobs", "2"});
  ASSERT_EQ(toStandardOutput.status, 0) << toStandardOutput.err;
  EXPECT_EQ(std::count(toStandardOutput.out.begin(), toStandardOutput.out.end(), '\n'), 1 + 5);
  const Finished toFile = run({"backcalc", "s.json", "t.csv", "--output", "fits.csv"});
  EXPECT_EQ(toFile.status, 0) << toFile.err;
  EXPECT_EQ(toFile.out, "");
  EXPECT_TRUE(readFile(directory_ / "fits.csv") == toStandardOutput.out);
  const Finished overInput = run({"backcalc", "s.json", "t.csv", "--output", "t.csv"});
  EXPECT_EQ(overInput.status, 2);
  EXPECT_EQ(overInput.err, "lamso5: the output t.csv is the same file as the input t.csv; nothing fitted\n");
  EXPECT_TRUE(readFile(directory_ / "t.csv") == drops);
  EXPECT_EQ(names(), (std::vector<std::string>{"fits.csv", "s.json", "t.csv"}));
}

// Every input is opened before the output is committed: a run that could
// not open one of them (status 2) leaves an existing output as it was and
// creates no new one, while those that opened are still analysed and named
// on standard output; a backcalculation that wrote nothing leaves it too.
TEST_F(BatchCommandTest, ARunThatCannotOpenAnInputLeavesTheOutputAsItWas) {
  const std::string examples = LAMSO5_EXAMPLES_FOLDER;
  const std::string data = dataFileText(2, 1, 1);
  write("good.dat", data);
  write("s.json", readFile(examples + "/backcalc/structure.json"));
  write("t.csv", readFile(examples + "/backcalc/drops.csv"));
  write("bad.csv", "station,force,radius,d0\r\n0+000,40,150,-1\r\n");
  const struct {
    std::vector<std::string> args;
    std::string output;  // the output named, whose contents before the run are kept
    int status;
    std::string errorText;
  } cases[] = {
      {{"analyze", "missing.dat", "--output", "old.csv"}, "old.csv", 2,
       "lamso5: cannot open missing.dat: No such file or directory\nlamso5: old.csv is left as it was\n"},
      // Only in.dat exists: the input in capitals names no file.
      {{"analyze", "IN.DAT", "--output", "in.dat"}, "in.dat", 2,
       "lamso5: cannot open IN.DAT: No such file or directory\nlamso5: in.dat is left as it was\n"},
      {{"analyze", "good.dat", "missing.dat", "--format", "csv", "--output", "old.csv"}, "old.csv", 2,
       "lamso5: cannot open missing.dat: No such file or directory\nlamso5: old.csv is left as it was\n"},
      {{"backcalc", "s.json", "missing.csv", "--output", "old.csv"}, "old.csv", 2,
       "lamso5: cannot read missing.csv: No such file or directory\nlamso5: old.csv is left as it was\n"},
      {{"backcalc", "missing.json", "t.csv", "--output", "old.csv"}, "old.csv", 2,
       "lamso5: cannot read missing.json: No such file or directory\nlamso5: old.csv is left as it was\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    write("old.csv", "precious\r\n");
    write("in.dat", data);
    const std::string before = readFile(directory_ / c.output);
    const Finished finished = run(c.args);
    EXPECT_EQ(finished.status, c.status);
    EXPECT_EQ(finished.err, c.errorText);
    EXPECT_TRUE(readFile(directory_ / c.output) == before) << "the output is as it was";
    EXPECT_EQ(finished.out, "");
  }
  // A new name is not created.
  EXPECT_EQ(run({"analyze", "missing.dat", "--output", "new.csv"}).status, 2);
  EXPECT_FALSE(fs::exists(directory_ / "new.csv"));
  // A drop file with a fault writes nothing, so an existing output stays.
  write("old.csv", "precious\r\n");
  EXPECT_EQ(run({"backcalc", "s.json", "bad.csv", "--output", "old.csv"}).status, 1);
  EXPECT_EQ(readFile(directory_ / "old.csv"), "precious\r\n");
  // On standard output the inputs that opened are analysed all the same.
  const Finished mixed = run({"analyze", "good.dat", "missing.dat", "--format", "csv"});
  EXPECT_EQ(mixed.status, 2);
  EXPECT_EQ(mixed.err, "lamso5: cannot open missing.dat: No such file or directory\n");
  EXPECT_EQ(std::count(mixed.out.begin(), mixed.out.end(), '\n'), 1 + 2) << "good.dat's two data sets";
}

TEST_F(BatchCommandTest, WithStandardErrorClosedDiagnosticsStayOutOfTheOutput) {
  std::string rejected = dataFileText(2, 1, 2);
  rejected.replace(rejected.rfind("       3.000"), 12, "        .000");
  write("rejected.dat", rejected);
  Setup closed;
  closed.closeStandardError = true;
  const Finished finished = run({"--analyze", "rejected.dat", "--output", "out.csv", "--format", "csv"}, closed);
  EXPECT_EQ(finished.status, 1);
  const std::string csv = readFile(directory_ / "out.csv");
  EXPECT_EQ(csv.substr(0, 12), "file,dataset");
  EXPECT_EQ(csv.find("lamso5"), std::string::npos) << csv;
}

// Whether this build runs under AddressSanitizer, which cannot live within
// a small address space limit.
constexpr bool addressSanitized() {
#if defined(__SANITIZE_ADDRESS__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
  return true;
#endif
#endif
  return false;
}

TEST_F(BatchCommandTest, WorkersThatCannotStartAreReportedAndTheRunGoesOn) {
  if (addressSanitized()) GTEST_SKIP() << "an address space limit and AddressSanitizer do not go together";
  write("good.dat", dataFileText(30, 3, 3));
  const Finished expected = run({"--analyze", "good.dat", "--format", "csv", "--jobs", "2"});
  ASSERT_EQ(expected.status, 0);
  Setup small;
  small.limits = {{RLIMIT_AS, 100000u * 1024}};  // ulimit -v 100000
  const Finished finished = run({"--analyze", "good.dat", "--format", "csv", "--jobs", "1024", "--output", "out.csv"}, small);
  EXPECT_EQ(finished.status, 0) << finished.err;
  EXPECT_EQ(finished.err.rfind("lamso5: cannot start 1024 workers: ", 0), 0u) << finished.err;
  EXPECT_NE(finished.err.find("; analysing "), std::string::npos) << finished.err;
  EXPECT_TRUE(readFile(directory_ / "out.csv") == expected.out);
  EXPECT_EQ(names(), (std::vector<std::string>{"good.dat", "out.csv"}));
}

// Under an address-space limit the C library's per-thread memory pools
// fail to map, over and over: the workers share fewer pools (one here), the
// run says so, and the output is the same.
TEST_F(BatchCommandTest, UnderAnAddressSpaceLimitTheWorkersShareFewerMemoryPools) {
  if (addressSanitized()) GTEST_SKIP() << "an address space limit and AddressSanitizer do not go together";
  write("good.dat", dataFileText(200, 3, 3));
  const Finished expected = run({"analyze", "good.dat", "--format", "csv", "--jobs", "8"});
  ASSERT_EQ(expected.status, 0);
  EXPECT_EQ(expected.err, "") << "no note without a limit";
  Setup limited;
  limited.limits = {{RLIMIT_AS, 400000u * 1024}};  // ulimit -v 400000
  const Finished finished = run({"analyze", "good.dat", "--format", "csv", "--jobs", "8"}, limited);
  EXPECT_EQ(finished.status, 0) << finished.err;
  EXPECT_EQ(finished.err, "lamso5: the address space is limited to 390 MB: 8 workers share 1 memory pool\n");
  EXPECT_TRUE(finished.out == expected.out);
}

TEST_F(BatchCommandTest, AFileSizeLimitIsReportedAndLeavesNothing) {
  write("good.dat", dataFileText(40, 3, 3));
  write("out.txt", "older\r\n");
  Setup limited;
  limited.limits = {{RLIMIT_FSIZE, 20000}};
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--analyze", "good.dat", "--output", "out.txt"},
        std::vector<std::string>{"--analyze", "good.dat", "--output", "new.txt"}}) {
    SCOPED_TRACE(args.back());
    const Finished finished = run(args, limited);
    EXPECT_EQ(finished.status, 2);
    EXPECT_EQ(finished.err, "lamso5: cannot write " + args.back() + ": File too large\n");
    EXPECT_EQ(names(), (std::vector<std::string>{"good.dat", "out.txt"}));
    EXPECT_EQ(readFile(directory_ / "out.txt"), "older\r\n");
  }
}

TEST_F(BatchCommandTest, ConvertWritesTheOtherKindOfFileCompleteOrNotAtAll) {
  // A data file as the program writes it (three data sets).
  write("good.dat", readFile(fs::path(LAMSO5_EXAMPLES_FOLDER) / "basemods.dat"));
  Finished finished = run({"convert", "good.dat", "good.json"});
  EXPECT_EQ(finished.status, 0) << finished.err;
  EXPECT_EQ(readFile(directory_ / "good.json").substr(0, 2), "[\n");  // JSON lines end with LF
  EXPECT_EQ(readFile(directory_ / "good.json").find('\r'), std::string::npos);
  finished = run({"convert", "good.json", "again.dat"});
  EXPECT_EQ(finished.status, 0) << finished.err;
  EXPECT_EQ(readFile(directory_ / "again.dat"), readFile(directory_ / "good.dat"));
  // Seven layers do not fit a data file: nothing is written.
  std::string seven = twoLayerProblem;
  const std::string layer = R"({"thickness": 150, "modulus": 3000, "poisson": 0.35}, )";
  for (int i = 0; i < 5; ++i) seven.insert(seven.find(layer), layer);
  write("seven.json", seven);
  finished = run({"convert", "seven.json", "seven.dat"});
  EXPECT_EQ(finished.status, 1);
  EXPECT_NE(finished.err.find("7 layers: the classic engine takes at most 5"), std::string::npos) << finished.err;
  EXPECT_FALSE(fs::exists(directory_ / "seven.dat"));
  const std::vector<std::string> left = names();
  EXPECT_EQ(left, (std::vector<std::string>{"again.dat", "good.dat", "good.json", "seven.json"}));
}

TEST_F(BatchCommandTest, ASurveyConvertsToTheDropsCsvAndAFaultyOneWritesNothing) {
  write("survey.F25", readFile(fs::path(LAMSO5_EXAMPLES_FOLDER) / "backcalc" / "survey.F25"));
  Finished finished = run({"convert", "survey.F25", "drops.csv"});
  EXPECT_EQ(finished.status, 0) << finished.err;
  EXPECT_EQ(finished.err, "");
  const std::string csv = readFile(directory_ / "drops.csv");
  EXPECT_EQ(csv.find('\r'), std::string::npos) << "CSV lines end with LF";
  EXPECT_EQ(csv.substr(0, csv.find('\n')),
            "station,chainage,side,lane,time,asphalt temperature,surface temperature,air temperature,latitude,"
            "longitude,condition,comment,force,radius,d0,d200,d300,d450,d600,d900,d1200,d1500,d1800");
  // The converted drops fit to the very output of the survey itself.
  const std::string structure = (fs::path(LAMSO5_EXAMPLES_FOLDER) / "backcalc" / "structure.json").string();
  const Finished fromSurvey = run({"backcalc", structure, "survey.F25", "--drops", "last"});
  const Finished fromCsv = run({"backcalc", structure, "drops.csv", "--drops", "last"});
  EXPECT_EQ(fromSurvey.status, 0) << fromSurvey.err;
  EXPECT_EQ(fromCsv.out, fromSurvey.out);

  // An unknown record warns with its line and leaves the status at 0.
  std::string survey = readFile(directory_ / "survey.F25");
  write("odd.F25", survey.substr(0, survey.find("5301")) + "5999,1\r\n" + survey.substr(survey.find("5301")));
  finished = run({"convert", "odd.F25", "odd.csv"});
  EXPECT_EQ(finished.status, 0);
  EXPECT_EQ(finished.err, "lamso5: warning: odd.F25:8: unknown record 5999 left out\n");
  EXPECT_EQ(readFile(directory_ / "odd.csv"), csv);

  // A drop line cut short refuses the file: nothing is written.
  write("cut.F25", survey.substr(0, survey.rfind(',')));
  finished = run({"convert", "cut.F25", "cut.csv"});
  EXPECT_EQ(finished.status, 1);
  EXPECT_EQ(finished.err.rfind("lamso5: cut.F25:56: 8 deflections where 5020 gives 9 sensors", 0), 0u) << finished.err;
  EXPECT_FALSE(fs::exists(directory_ / "cut.csv"));
  finished = run({"backcalc", structure, "cut.F25", "--output", "fits.csv"});
  EXPECT_EQ(finished.status, 1);
  EXPECT_FALSE(fs::exists(directory_ / "fits.csv"));
}

TEST_F(BatchCommandTest, ProgressIsShownOnATerminalThatTheResultsDoNotGoTo) {
  write("some.dat", dataFileText(300, 10, 10));
  {
    PtyRunner running(lamso5Program(), {"--analyze", "some.dat", "--output", "out.csv", "--format", "csv", "--jobs", "2"},
                      directory_);
    ASSERT_TRUE(running.started());
    EXPECT_EQ(running.waitForExit(60000), 0);
    // Looked for in all that was written: on a busy machine the line may be
    // shown and cleared again between two looks at the screen.
    EXPECT_NE(running.output().find(" done, "), std::string::npos) << running.output();
    EXPECT_NE(running.output().find(" per second"), std::string::npos) << running.output();
    EXPECT_FALSE(running.screen().contains("data sets done")) << "the line is cleared at the end";
    EXPECT_TRUE(fs::exists(directory_ / "out.csv"));
  }
  // The results on the same terminal: no progress among them.
  PtyRunner running(lamso5Program(), {"--analyze", "some.dat", "--format", "csv", "--jobs", "2"}, directory_);
  ASSERT_TRUE(running.started());
  EXPECT_EQ(running.waitForExit(60000), 0);
  EXPECT_NE(running.output().find("\"some.dat\",300,"), std::string::npos) << "the results came";
  EXPECT_EQ(running.output().find("per second"), std::string::npos);
}

}  // namespace
}  // namespace lamso5::testsupport
