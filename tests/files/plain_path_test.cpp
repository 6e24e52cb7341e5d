// Plain paths: names the DOS-name rules would take for a device, a drive or
// a file in another letter case open as the file they name, and whole files
// read byte for byte.
#include "files/plain_path.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "support/file_bytes.h"
#include "support/temp_dir.h"
#include "files/file_channel.h"

namespace lamso5::files {
namespace {

namespace fs = std::filesystem;

class PlainPathTest : public ::testing::Test {
 protected:
  testsupport::TempCurrentDir scratch_{"lamso5-plain-path"};
};

TEST_F(PlainPathTest, TheChannelOpensTheFileANameSaysEvenWhereDosWouldNot) {
  const char* names[] = {"nul.dat", "NUL", "con.dat", "prn", "LPT1", "a:b.dat", "nul.d/x.dat", "a:d/x.dat"};
  for (const std::string name : names) {
    fs::create_directories(fs::path(name).parent_path().empty() ? "." : fs::path(name).parent_path());
    testsupport::writeFile(name, "first line of " + name + "\r\n");
    for (const std::string& path : {name, (scratch_.path() / name).string()}) {
      FileChannel channel("plainInput", DeviceContext{});
      ASSERT_EQ(channel.openForReading(plainPath(path)), 0) << path;
      std::string line;
      ASSERT_EQ(channel.readLine(line), ReadStatus::Ok) << path;
      EXPECT_EQ(line, "first line of " + name) << path;
    }
  }
}

TEST_F(PlainPathTest, ANameIsNotMatchedInAnotherLetterCase) {
  testsupport::writeFile("lower.dat", "text\r\n");
  FileChannel channel("plainInput", DeviceContext{});
  EXPECT_EQ(channel.openForReading(plainPath("LOWER.DAT")), ENOENT);
}

TEST_F(PlainPathTest, ReadsAWholeFileByteForByte) {
  std::string bytes;
  for (int i = 0; i < 200000; ++i) bytes += static_cast<char>(i * 7 % 256);  // more than one read, NULs and CRs
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {{"empty", ""}, {"nul.dat", "no line end"}, {"big.bin", bytes}};
  for (const auto& c : cases) {
    testsupport::writeFile(c.name, c.bytes);
    std::string text = "left from before";
    ASSERT_EQ(readWholeFile(c.name, text), 0) << c.name;
    EXPECT_EQ(text, c.bytes) << c.name;
  }
}

TEST_F(PlainPathTest, AFileThatCannotBeReadGivesTheSystemsErrorNumber) {
  fs::create_directory("folder");
  const struct {
    const char* name;
    int error;
  } cases[] = {{"missing.dat", ENOENT}, {"folder", EISDIR}, {"", ENOENT}, {"missing/x.dat", ENOENT},
               // A source without end stops at 256 MB instead of taking all memory.
               {"/dev/zero", EFBIG}};
  for (const auto& c : cases) {
    std::string text = "left from before";
    EXPECT_EQ(readWholeFile(c.name, text), c.error) << '"' << c.name << '"';
    EXPECT_EQ(text, "") << c.name;
  }
}

}  // namespace
}  // namespace lamso5::files
