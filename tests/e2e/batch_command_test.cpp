// The batch command as a user runs it: exit statuses and messages on
// standard error, the output file written whole or not at all (also when
// SIGTERM, SIGINT or SIGHUP arrives mid-run), and the progress line on a
// terminal.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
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

  // Runs the program in the test directory with standard output into
  // stdoutPath (a file of the directory unless absolute).
  Finished run(const std::vector<std::string>& args, const std::string& stdoutPath = "stdout.txt") {
    const pid_t pid = fork();
    if (pid == 0) {
      if (chdir(directory_.c_str()) != 0) _exit(126);
      const int out = open(stdoutPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
      const int none = open("/dev/null", O_RDONLY);
      if (out < 0 || err < 0 || none < 0) _exit(126);
      dup2(none, 0);
      dup2(out, 1);
      dup2(err, 2);
      std::vector<std::string> words = {lamso5Program()};
      words.insert(words.end(), args.begin(), args.end());
      std::vector<char*> argv;
      for (std::string& w : words) argv.push_back(w.data());
      argv.push_back(nullptr);
      execv(argv[0], argv.data());
      _exit(127);
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    Finished finished;
    finished.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : 128 + WTERMSIG(wstatus);
    if (stdoutPath[0] != '/') finished.out = readFile(directory_ / stdoutPath);
    finished.err = readFile(directory_ / "stderr.txt");
    fs::remove(directory_ / "stderr.txt");
    if (stdoutPath[0] != '/') fs::remove(directory_ / stdoutPath);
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
  const std::string usage = "usage: lamso5 --analyze FILE... [--output OUT] [--format report|csv|json] [--jobs N]\n";
  const struct {
    std::vector<std::string> args;
    int status;
    std::string errorText;  // standard error, exactly
    std::string outStart;   // how standard output begins
  } cases[] = {
      {{"--analyze", "good.dat"}, 0, "", "\r\n    ELASTIC SYSTEM - STRUCTURE 0"},
      {{"--analyze", "good.dat", "--format", "csv", "--jobs", "1"}, 0, "", "file,dataset,title,z,layer,x,y,SXX,"},
      {{"--analyze", "good.dat", "rejected.dat", "--format=json"},
       1,
       "lamso5: rejected.dat: data set 2 \"STRUCTURE 1\": Z VALUE IMPROPER; skipped\n",
       "[\r\n{\"file\":\"good.dat\",\"number\":1,"},
      {{"--analyze", "missing.dat", "good.dat", "--format", "csv"},
       2,
       "lamso5: cannot open missing.dat: No such file or directory\n",
       "file,dataset"},
      {{"--analyze", "good.dat", "--jobs", "many"}, 2, "lamso5: --jobs needs one whole number from 1 to 1024\n" + usage, ""},
      {{"--format", "csv"}, 2, "lamso5: --analyze FILE... is required\n" + usage, ""},
      {{"--analyze", "good.dat", "--output", "no-such-folder/out.txt"},
       2,
       "lamso5: cannot write no-such-folder/out.txt: No such file or directory\n",
       ""},
      {{"--help"}, 0, "", usage.substr(0, usage.size() - 1)},
      {{"--version"}, 0, "", "lamso5 "},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.args));
    const Finished finished = run(c.args);
    EXPECT_EQ(finished.status, c.status);
    EXPECT_EQ(finished.err, c.errorText) << "no progress line either: standard error is no terminal";
    EXPECT_EQ(finished.out.substr(0, c.outStart.size()), c.outStart);
  }
  // The header and one row for each of 2 positions at 2 depths of 3 data sets.
  const std::string csv = run({"--analyze", "good.dat", "--format", "csv"}).out;
  EXPECT_EQ(std::count(csv.begin(), csv.end(), '\n'), 1 + 3 * 2 * 2);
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
  mode_t mask = umask(0);
  umask(mask);
  EXPECT_EQ(fs::status(directory_ / "out.csv").permissions(), static_cast<fs::perms>(0666 & ~mask))
      << "the output gets the mode of a newly created file, not that of a private temporary";
}

TEST_F(BatchCommandTest, AFullDiskIsAFailedRun) {
  write("good.dat", dataFileText(40, 3, 3));
  const Finished finished = run({"--analyze", "good.dat"}, "/dev/full");
  EXPECT_EQ(finished.status, 2);
  EXPECT_EQ(finished.err, "lamso5: cannot write standard output: No space left on device\n");
}

// Waits until the temporary output beside target has taken some output.
bool outputStarted(const fs::path& directory, const std::string& target, int timeoutMs) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  while (std::chrono::steady_clock::now() < end) {
    for (const auto& entry : fs::directory_iterator(directory)) {
      const std::string name = entry.path().filename().string();
      std::error_code error;
      if (name.rfind(target + ".", 0) == 0 && fs::file_size(entry.path(), error) > 0 && !error) return true;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return false;
}

TEST_F(BatchCommandTest, ASignalMidRunLeavesNoPartialOutput) {
  write("large.dat", dataFileText(4000, 10, 10));
  for (int signalNumber : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signalNumber);
    write("results.txt", "the results of an earlier run\r\n");
    PtyRunner running(lamso5Program(), {"--analyze", "large.dat", "--output", "results.txt", "--jobs", "2"}, directory_);
    ASSERT_TRUE(running.started());
    ASSERT_TRUE(outputStarted(directory_, "results.txt", 20000)) << "no output was begun";
    running.signal(signalNumber);
    EXPECT_EQ(running.waitForExit(20000), 128 + signalNumber) << "the run ends by the signal";
    EXPECT_EQ(names(), (std::vector<std::string>{"large.dat", "results.txt"})) << "the temporary is removed";
    EXPECT_EQ(readFile(directory_ / "results.txt"), "the results of an earlier run\r\n");
  }
}

TEST_F(BatchCommandTest, ProgressIsShownOnATerminal) {
  write("some.dat", dataFileText(300, 10, 10));
  PtyRunner running(lamso5Program(), {"--analyze", "some.dat", "--output", "out.csv", "--format", "csv", "--jobs", "2"},
                    directory_);
  ASSERT_TRUE(running.started());
  EXPECT_TRUE(running.waitForText(" data sets done, ", 20000)) << running.screen().dump();
  EXPECT_TRUE(running.screen().contains(" per second")) << running.screen().dump();
  EXPECT_EQ(running.waitForExit(60000), 0);
  EXPECT_FALSE(running.screen().contains("data sets done")) << "the line is cleared at the end";
  EXPECT_TRUE(fs::exists(directory_ / "out.csv"));
}

}  // namespace
}  // namespace lamso5::testsupport
