// The batch command's output file: a commit puts the complete file in
// place; without a commit, after a failure or on an interruption the target
// stays as it was and nothing is left beside it. What each kind of name
// becomes, the names refused, and temporary names that fit.
#include "batch/output_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <algorithm>
#include <functional>
#include <set>
#include <thread>
#include <vector>
#include <string>

#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "files/file_channel.h"

namespace lamso5::batch {
namespace {

using testsupport::readFile;
using testsupport::writeFile;
namespace fs = std::filesystem;

// Gives each test a scratch folder as current directory and a fixed umask, so the relative names
// and file modes in the tests do not depend on where or by whom they are run.
class OutputFileTest : public ::testing::Test {
 protected:
  // With mask 022 a file created with 0666 ends up as 0644. The mask belongs to the whole process,
  // so the destructor puts the earlier one back.
  OutputFileTest() : previousMask_(::umask(022)) {}
  ~OutputFileTest() override { ::umask(previousMask_); }

  // The names in the scratch folder.
  static std::set<std::string> names() {
    // A set makes the comparison independent of directory order, and a leftover temporary file
    // shows up as an extra name.
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(".")) found.insert(entry.path().filename());
    return found;
  }

  // Needs an opened file. Once committed, the two records read back as "FIRST\r\nSECOND\r\n": the
  // writer adds the line ends.
  static void writeTwoRecords(OutputFile& file) {
    file.records().write("FIRST");
    file.records().write("SECOND");
  }

 private:
  testsupport::TempCurrentDir scratch_{"lamso5-output-file"};
  mode_t previousMask_;
};

TEST_F(OutputFileTest, ACommitPutsTheWholeFileInPlace) {
  writeFile("out.csv", "OLD\r\n");
  {
    OutputFile file("out.csv");
    ASSERT_EQ(file.open(), 0);
    EXPECT_EQ(file.temporaryName(), "") << "a file without a name until the commit";
    EXPECT_EQ(names(), std::set<std::string>{"out.csv"});
    writeTwoRecords(file);
    EXPECT_EQ(readFile("out.csv"), "OLD\r\n");  // untouched until the commit
    ASSERT_EQ(file.commit(), 0);
  }
  EXPECT_EQ(readFile("out.csv"), "FIRST\r\nSECOND\r\n");
  EXPECT_EQ(names(), std::set<std::string>{"out.csv"});
  struct stat status {};
  ASSERT_EQ(::stat("out.csv", &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);  // the replaced file's mode, not the temporary's 0600
}

TEST_F(OutputFileTest, WithoutACommitTheTargetStaysAsItWas) {
  writeFile("out.csv", "OLD\r\n");
  {
    // The inner scope makes the destructor run before the checks below; it is the destructor that
    // has to discard the two records.
    OutputFile file("out.csv");
    ASSERT_EQ(file.open(), 0);
    writeTwoRecords(file);
  }
  EXPECT_EQ(readFile("out.csv"), "OLD\r\n");
  EXPECT_EQ(names(), std::set<std::string>{"out.csv"});

  { OutputFile neverOpened("new.csv"); }
  EXPECT_EQ(names(), std::set<std::string>{"out.csv"});
}

TEST_F(OutputFileTest, FailuresNameTheErrorAndLeaveNothing) {
  OutputFile nowhere("no-such-folder/out.csv");
  EXPECT_EQ(nowhere.open(), ENOENT);

  // A folder in the target's place is refused before anything is made.
  std::filesystem::create_directory("out");
  // A file inside shows that the folder was neither replaced nor emptied.
  writeFile("out/inside", "KEPT");
  OutputFile file("out");
  EXPECT_EQ(file.open(), EISDIR);
  EXPECT_EQ(names(), std::set<std::string>{"out"});
  EXPECT_EQ(readFile("out/inside"), "KEPT");
}

TEST_F(OutputFileTest, AnInterruptionRemovesTheTemporaryFileAndEndsByTheSignal) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) {
    SCOPED_TRACE(signal);
    writeFile("out.csv", "OLD\r\n");
    // The child inherits the current directory, so it works on the same out.csv that the parent
    // examines afterwards.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      OutputFile file("out.csv");
      // The child leaves only by the signal or by _exit, so it never runs the fixture's destructor
      // on the folder the parent still uses. Status 10 means the open failed, 11 that the signal
      // did not end the process.
      if (file.open() != 0) ::_exit(10);
      writeTwoRecords(file);
      // SIGQUIT would leave a core file of its own.
      const rlimit noCore{0, 0};
      ::setrlimit(RLIMIT_CORE, &noCore);
      ::kill(::getpid(), signal);
      ::sleep(10);  // the signal ends the process long before
      ::_exit(11);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    // Cleaning up and then exiting normally is not enough: the parent must see a death by the
    // signal itself, as a shell would.
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(readFile("out.csv"), "OLD\r\n");
    EXPECT_EQ(names(), std::set<std::string>{"out.csv"});
  }
}

// Uses lstat, so a symbolic link reports its own type and mode, not its target's. A name that
// cannot be examined gives 0, which matches no expected mode because those include a file type.
mode_t modeOf(const std::string& name) {
  struct stat info {};
  return ::lstat(name.c_str(), &info) == 0 ? info.st_mode : 0;
}

mode_t newFileMode() {
  // The mask can only be read by setting another, so it is zero for a moment for the whole
  // process; call this while no other thread creates files. Under the fixture's 022 the result is
  // 0644.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

// The names in the current directory, sorted.
std::vector<std::string> namesIn(const std::string& folder = ".") {
  std::vector<std::string> found;
  for (const auto& entry : fs::directory_iterator(folder)) found.push_back(entry.path().filename().string());
  std::sort(found.begin(), found.end());
  return found;
}

void makeFile(const std::string& name, const std::string& bytes, mode_t mode) {
  writeFile(name, bytes);
  // The mode is set after writing because the umask would cut it at creation (0664 would become
  // 0644 under 022), and because a file made 0444 first could not be written by an ordinary user.
  ASSERT_EQ(::chmod(name.c_str(), mode), 0);
}

// Opens, writes the line and commits; the error of the open or the commit.
int writeWhole(const std::string& name, const std::string& line) {
  OutputFile output(name);
  // A failed open returns at once, without a write or a commit, so a caller sees one error number
  // whichever step failed; 0 means the output is in place.
  if (const int error = output.open(); error != 0) return error;
  output.records().write(line);
  return output.commit();
}

TEST_F(OutputFileTest, EachKindOfNameGetsTheOutputAndStaysWhatItWas) {
  const std::string results = "RESULTS";
  const mode_t created = S_IFREG | newFileMode();
  const struct {
    const char* what;
    std::function<void()> prepare;
    std::string name;
    mode_t nameMode;       // of the name afterwards, file type included
    std::string readBack;  // where the results must be found
    mode_t readBackMode;
  } cases[] = {
      {"a new name", [] {}, "new.csv", created, "new.csv", created},
      {"a private file", [] { makeFile("private.csv", "old", 0600); }, "private.csv", S_IFREG | 0600, "private.csv",
       S_IFREG | 0600},
      {"a group's file", [] { makeFile("shared.csv", "old", 0664); }, "shared.csv", S_IFREG | 0664, "shared.csv",
       S_IFREG | 0664},
      {"a link to a file",
       [] {
         fs::create_directory("real");
         makeFile("real/target.csv", "old", 0640);
         fs::create_symlink("real/target.csv", "link.csv");
       },
       "link.csv", S_IFLNK | 0777, "real/target.csv", S_IFREG | 0640},
      {"a link to no file yet", [] { fs::create_symlink("later.csv", "dangling.csv"); }, "dangling.csv",
       S_IFLNK | 0777, "later.csv", created},
      {"a name as long as names go", [] {}, std::string(250, 'n') + ".csv", created, std::string(250, 'n') + ".csv",
       created},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    c.prepare();
    // Taken after the preparation and before the write. The cases share one folder, so files of
    // earlier cases are in the list too.
    std::vector<std::string> expectedNames = namesIn();
    // The top-level name of the file that receives the results: "real/target.csv" gives "real",
    // which exists already, while "later.csv" has no slash, stays whole and is added as the one
    // new name.
    const std::string firstName = c.readBack.substr(0, c.readBack.find('/'));
    if (!fs::exists(firstName)) expectedNames.push_back(firstName);
    std::sort(expectedNames.begin(), expectedNames.end());
    ASSERT_EQ(writeWhole(c.name, results), 0);
    EXPECT_EQ(readFile(c.readBack), results + "\r\n");
    EXPECT_EQ(modeOf(c.name), c.nameMode);
    EXPECT_EQ(modeOf(c.readBack), c.readBackMode);
    EXPECT_EQ(namesIn(), expectedNames) << "nothing beside it";
  }
}

TEST_F(OutputFileTest, AFifoAndADeviceAreWrittenDirectly) {
  ASSERT_EQ(::mkfifo("pipe", 0600), 0);
  std::string received;
  // Opening a FIFO for writing waits until a reader opens it, so the reader needs a thread of its
  // own. It reads until the writer closes, and received may be looked at only after the join.
  std::thread reader([&] { received = readFile("pipe"); });
  EXPECT_EQ(writeWhole("pipe", "THROUGH THE PIPE"), 0);
  reader.join();
  EXPECT_EQ(received, "THROUGH THE PIPE\r\n");
  EXPECT_TRUE(S_ISFIFO(modeOf("pipe")));

  // A node of the null device of its own, so that a fault replaces this
  // one and not the system's.
  if (::mknod("null", S_IFCHR | 0666, makedev(1, 3)) != 0) GTEST_SKIP() << "no device nodes here";
  // Making a node can succeed where opening it is forbidden, for example on a file system mounted
  // without device support, so this is tried separately.
  const int probe = ::open("null", O_WRONLY);
  if (probe < 0) GTEST_SKIP() << "device nodes cannot be opened here";
  ::close(probe);
  EXPECT_EQ(writeWhole("null", std::string(7000, 'x')), 0);
  // Still a character device: the output went into the node and did not replace it with a regular
  // file.
  EXPECT_TRUE(S_ISCHR(modeOf("null")));
  EXPECT_EQ(namesIn(), (std::vector<std::string>{"null", "pipe"}));
}

TEST_F(OutputFileTest, RefusedNamesLeaveEverythingAsItWas) {
  fs::create_directory("folder");
  makeFile("readonly.csv", "keep me", 0444);
  makeFile("plain.txt", "a file", 0644);
  const struct {
    std::string name;
    int error;
  } cases[] = {
      {"folder", EISDIR},
      {"folder/", EISDIR},
      {"missing/", EISDIR},
      {"plain.txt/", ENOTDIR},
      {"readonly.csv", EACCES},  // refused also for root: no one may write it
      {"no-such-folder/out.csv", ENOENT},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The message is evaluated only when the expectation fails, so its text comes from a second
    // attempt at the same name.
    EXPECT_EQ(writeWhole(c.name, "NEW"), c.error) << files::errorText(writeWhole(c.name, "NEW"));
  }
  // The same three names as before: "missing/" was not created either, and no temporary file
  // remains.
  EXPECT_EQ(namesIn(), (std::vector<std::string>{"folder", "plain.txt", "readonly.csv"}));
  EXPECT_EQ(namesIn("folder"), std::vector<std::string>{});
  EXPECT_EQ(readFile("readonly.csv"), "keep me");
}

TEST_F(OutputFileTest, WithoutACommitANewNameIsNotMadeNorAnOldFileChanged) {
  makeFile("results.txt", "the results of an earlier run", 0644);
  {
    OutputFile output("results.txt");
    ASSERT_EQ(output.open(), 0);
    // A long record here and a short one below, so the outcome is checked for different amounts
    // written before the destructor runs.
    output.records().write(std::string(200000, 'x'));
  }
  {
    OutputFile output("fresh.txt");
    ASSERT_EQ(output.open(), 0);
    output.records().write("half");
  }
  EXPECT_EQ(namesIn(), std::vector<std::string>{"results.txt"});
  EXPECT_EQ(readFile("results.txt"), "the results of an earlier run");
}

// Works on strings alone, so it needs no scratch folder. The limit applies to the last part of the
// path, not to its folders. The dot and six characters take 7 bytes: with a limit of 255, 248 of
// the 250 letters stay; with 12, five of ten. With 11, four bytes remain and hold "ab" and one
// "é"; with 10, the third byte would split the "é", so only "ab" stays.
TEST(TemporaryName, FitsTheLimitOfNamesAndStaysBesideTheTarget) {
  const struct {
    std::string target;
    long nameMax;
    std::string expected;
  } cases[] = {
      {"out.csv", 255, "out.csv.XXXXXX"},
      {"dir/sub/out.csv", 255, "dir/sub/out.csv.XXXXXX"},
      {"/abs/" + std::string(250, 'a'), 255, "/abs/" + std::string(248, 'a') + ".XXXXXX"},
      {"abcdefghij", 12, "abcde.XXXXXX"},
      // Not cut inside a character: "é" is two bytes.
      {"ab\xC3\xA9\xC3\xA9", 11, "ab\xC3\xA9.XXXXXX"},
      {"ab\xC3\xA9\xC3\xA9", 10, "ab.XXXXXX"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    EXPECT_EQ(temporaryNameBeside(c.target, "XXXXXX", c.nameMax), c.expected);
  }
}

}  // namespace
}  // namespace lamso5::batch
