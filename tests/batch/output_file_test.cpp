// The batch command's output file: a commit puts the complete file in
// place with the mode of a new file; without a commit, after a failure or on
// an interruption the target stays as it was and nothing is left beside it.
#include "batch/output_file.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <set>
#include <string>

#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace lamso5::batch {
namespace {

using testsupport::readFile;
using testsupport::writeFile;

class OutputFileTest : public ::testing::Test {
 protected:
  OutputFileTest() : previousMask_(::umask(022)) {}
  ~OutputFileTest() override { ::umask(previousMask_); }

  // The names in the scratch folder.
  static std::set<std::string> names() {
    std::set<std::string> found;
    for (const auto& entry : std::filesystem::directory_iterator(".")) found.insert(entry.path().filename());
    return found;
  }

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
  std::string temporary;
  {
    OutputFile file("out.csv");
    ASSERT_EQ(file.open(), 0);
    temporary = file.temporaryName();
    EXPECT_EQ(temporary.rfind("out.csv.", 0), 0u) << temporary;  // beside the target
    EXPECT_EQ(names(), (std::set<std::string>{"out.csv", temporary}));
    writeTwoRecords(file);
    EXPECT_EQ(readFile("out.csv"), "OLD\r\n");  // untouched until the commit
    ASSERT_EQ(file.commit(), 0);
  }
  EXPECT_EQ(readFile("out.csv"), "FIRST\r\nSECOND\r\n");
  EXPECT_EQ(names(), std::set<std::string>{"out.csv"});
  struct stat status {};
  ASSERT_EQ(::stat("out.csv", &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0644u);  // a new file's mode under umask 022, not the temporary's 0600
}

TEST_F(OutputFileTest, WithoutACommitTheTargetStaysAsItWas) {
  writeFile("out.csv", "OLD\r\n");
  {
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

  // A folder in the target's place refuses the rename.
  std::filesystem::create_directory("out");
  writeFile("out/inside", "KEPT");
  OutputFile file("out");
  ASSERT_EQ(file.open(), 0);
  writeTwoRecords(file);
  const int error = file.commit();
  EXPECT_TRUE(error == EISDIR || error == ENOTEMPTY || error == EEXIST) << error;
  EXPECT_EQ(names(), std::set<std::string>{"out"});
  EXPECT_EQ(readFile("out/inside"), "KEPT");
}

TEST_F(OutputFileTest, AnInterruptionRemovesTheTemporaryFileAndEndsByTheSignal) {
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(signal);
    writeFile("out.csv", "OLD\r\n");
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      OutputFile file("out.csv");
      if (file.open() != 0) ::_exit(10);
      writeTwoRecords(file);
      ::kill(::getpid(), signal);
      ::sleep(10);  // the watcher ends the process long before
      ::_exit(11);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status)) << "exit status " << WEXITSTATUS(status);
    EXPECT_EQ(WTERMSIG(status), signal);
    EXPECT_EQ(readFile("out.csv"), "OLD\r\n");
    EXPECT_EQ(names(), std::set<std::string>{"out.csv"});
  }
}

}  // namespace
}  // namespace lamso5::batch
