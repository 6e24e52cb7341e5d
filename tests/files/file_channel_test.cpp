// File channels: disk files through a temporary directory, line endings,
// name resolution, the devices NUL, CON and PRN, and reported failures.
#include "files/file_channel.h"
#include "files/file_names.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "support/file_bytes.h"
#include "support/string_sink.h"
#include "support/temp_dir.h"

namespace lamso5::files {
namespace {

namespace fs = std::filesystem;

using testsupport::readFile;
using testsupport::StringSink;
using testsupport::writeFile;

// Runs each test in a fresh temporary directory and restores the current
// directory afterwards.
class ChannelTest : public ::testing::Test {
 protected:
  // A shell script in the test directory, for the printer command.
  std::string script(const std::string& name, const std::string& body) const {
    const fs::path path = dir_ / name;
    writeFile(path.string(), "#!/bin/sh\n" + body + "\n");
    // The channel starts the printer command as a program, so the script needs its execute bit as
    // well as the #! line.
    fs::permissions(path, fs::perms::owner_all);
    return path.string();
  }

  // Every line of the channel up to its end, and the final read status.
  static std::vector<std::string> readAll(FileChannel& channel, ReadStatus& last) {
    // The read that stops the loop adds no line; its status goes to last, so a caller can tell the
    // end of the file from a failure.
    std::vector<std::string> lines;
    std::string line;
    while ((last = channel.readLine(line)) == ReadStatus::Ok) lines.push_back(line);
    return lines;
  }

  testsupport::TempCurrentDir scratch_{"lamso5-files"};
  const fs::path dir_ = scratch_.path();
  text::StringSink console_;
  // Holds the address of console_, so console_ has to be declared first and outlive the channels.
  // "lp" is only the default command; the tests that print pass a context of their own.
  DeviceContext devices_{&console_, "lp"};
};

TEST_F(ChannelTest, WritesRecordsAndReadsThemBack) {
  FileChannel out("dataOutput", devices_);
  ASSERT_EQ(out.openForWriting("OUT.DAT"), 0);
  EXPECT_TRUE(out.isOpen());
  EXPECT_EQ(out.fileName(), "OUT.DAT");
  out.records().write("TITLE");
  // With true the record stays open and the next write goes on in it: " B" and "C" make the one
  // record " BC". Four writes therefore leave position() at 3, the open "OPEN" included.
  out.records().write(" B", true);
  out.records().write("C");
  out.records().write("OPEN", true);
  EXPECT_EQ(out.position(), 3);
  EXPECT_TRUE(out.writesSucceeded());
  EXPECT_EQ(out.close(), 0);
  EXPECT_FALSE(out.isOpen());
  EXPECT_EQ(readFile("OUT.DAT"), "TITLE\r\n BC\r\nOPEN\r\n");

  FileChannel in("modifyInput", devices_);
  ASSERT_EQ(in.openForReading("OUT.DAT"), 0);
  ReadStatus last{};
  EXPECT_EQ(readAll(in, last), (std::vector<std::string>{"TITLE", " BC", "OPEN"}));
  EXPECT_EQ(last, ReadStatus::EndOfFile);
  EXPECT_EQ(in.status(), ChannelStatus::endOfFile());
  EXPECT_EQ(in.position(), 3);
  EXPECT_EQ(in.close(), 0);
  EXPECT_EQ(in.status(), ChannelStatus());
}

TEST_F(ChannelTest, LineEndings) {
  const struct {
    const char* bytes;
    std::vector<std::string> lines;
  } cases[] = {
      {"a\nb\r\nc", {"a", "b", "c"}},  // last line without a line end
      {"", {}},
      {"\n", {""}},
      {"\r\n\r\n", {"", ""}},
      {"a\r\r\n", {"a\r"}},  // only the CR of CR LF is dropped
      {"  1  2\r\n", {"  1  2"}},
  };
  for (const auto& c : cases) {
    writeFile("LINES.DAT", c.bytes);
    FileChannel in("analysisInput", devices_);
    ASSERT_EQ(in.openForReading("LINES.DAT"), 0);
    ReadStatus last{};
    EXPECT_EQ(readAll(in, last), c.lines) << testing::PrintToString(std::string(c.bytes));
    EXPECT_EQ(last, ReadStatus::EndOfFile);
    std::string line = "unchanged";
    EXPECT_EQ(in.readLine(line), ReadStatus::EndOfFile) << "end of file repeats";
  }
}

TEST_F(ChannelTest, LongFileAcrossReadBuffers) {
  std::string bytes;
  // The lengths run from 0 to 89 and start again, 231,500 bytes in all. Neighbouring lines differ
  // in length, so a line cut or joined where one read ends and the next begins shows up at its
  // index.
  for (int i = 0; i < 5000; ++i) bytes += std::string(static_cast<std::size_t>(i % 90), 'x') + "\r\n";
  writeFile("BIG.DAT", bytes);
  FileChannel in("analysisInput", devices_);
  ASSERT_EQ(in.openForReading("BIG.DAT"), 0);
  ReadStatus last{};
  const auto lines = readAll(in, last);
  ASSERT_EQ(lines.size(), 5000u);
  for (int i = 0; i < 5000; ++i) ASSERT_EQ(lines[i].size(), static_cast<std::size_t>(i % 90)) << i;
}

TEST_F(ChannelTest, NamesResolveInTheCurrentDirectory) {
  writeFile("data1.dat", "lower\n");
  // Two names that differ only in case, which needs a file system that tells them apart; they show
  // that an exact match goes before a match without regard to case.
  writeFile("A.DAT", "upper\n");
  writeFile("a.dat", "lower\n");
  fs::create_directory("SUBDIR");
  const struct {
    const char* typed;
    const char* resolved;
  } cases[] = {
      {"data1.dat", "data1.dat"},
      {"B:DATA1.DAT  ", "data1.dat"},  // drive dropped, blanks trimmed, case ignored
      {"  Data1.Dat", "data1.dat"},
      {"a.dat", "a.dat"},  // an exact match wins
      {"A.DAT", "A.DAT"},
      {"NEW.DAT", "NEW.DAT"},  // no such file: the name as typed
      {"c:new.dat", "new.dat"},
      {"   ", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(resolveFileName(c.typed), c.resolved) << c.typed;

  EXPECT_TRUE(fileExists("B:DATA1.DAT"));
  EXPECT_TRUE(fileExists("data1.dat "));
  EXPECT_FALSE(fileExists("DATA2.DAT"));
  EXPECT_FALSE(fileExists("SUBDIR"));
  EXPECT_FALSE(fileExists("NUL"));
  EXPECT_FALSE(fileExists(""));

  FileChannel in("modifyInput", devices_);
  ASSERT_EQ(in.openForReading("B:DATA1.DAT"), 0);
  std::string line;
  ASSERT_EQ(in.readLine(line), ReadStatus::Ok);
  EXPECT_EQ(line, "lower");

  // Writing to a name that differs only in case replaces the file.
  FileChannel out("dataOutput", devices_);
  ASSERT_EQ(out.openForWriting("DATA1.DAT"), 0);
  out.records().write("NEW");
  EXPECT_EQ(out.close(), 0);
  EXPECT_EQ(readFile("data1.dat"), "NEW\r\n");
  EXPECT_FALSE(fs::exists(dir_ / "DATA1.DAT"));
}

TEST_F(ChannelTest, FailedOpensReportTheSystemError) {
  fs::create_directory("SUBDIR");
  FileChannel channel("modifyInput", devices_);
  // The system lets a directory be opened for reading and fails only at the read, so the EISDIR
  // for reading SUBDIR has to be found by the channel while it opens.
  const struct {
    bool forWriting;
    const char* name;
    int error;
  } cases[] = {
      {false, "MISSING.DAT", ENOENT},
      {false, "SUBDIR", EISDIR},
      {true, "SUBDIR", EISDIR},
      {true, "NODIR/X.DAT", ENOENT},
      {false, "CON", EACCES},  // output devices cannot be read
      {false, "PRN", EACCES},
  };
  // One channel serves all rows, so a failed open must leave it closed and ready for the next,
  // with status() showing the latest error.
  for (const auto& c : cases) {
    const int status = c.forWriting ? channel.openForWriting(c.name) : channel.openForReading(c.name);
    EXPECT_EQ(status, c.error) << c.name;
    EXPECT_EQ(channel.status(), ChannelStatus::system(c.error)) << c.name;
    EXPECT_FALSE(channel.isOpen()) << c.name;
  }
  EXPECT_EQ(errorText(ENOENT), std::strerror(ENOENT));
  EXPECT_EQ(ChannelStatus::endOfFile().text(), "end of file");
}

TEST_F(ChannelTest, ErrorStaysUntilClose) {
  writeFile("IN.DAT", "one\ntwo\n");
  FileChannel in("analysisInput", devices_);
  ASSERT_EQ(in.openForReading("IN.DAT"), 0);
  std::string line;
  ASSERT_EQ(in.readLine(line), ReadStatus::Ok);
  // The caller turns down the line it has just read. From then on readLine() gives Error although
  // "two" is still unread, and position() stays at 1.
  in.rejectLine();
  EXPECT_EQ(in.readLine(line), ReadStatus::Error);
  EXPECT_EQ(in.status(), ChannelStatus::unconvertibleLine());
  EXPECT_EQ(in.position(), 1);
  EXPECT_EQ(in.close(), 0);
  EXPECT_EQ(in.status(), ChannelStatus());

  // Reopening starts again at the first line.
  ASSERT_EQ(in.openForReading("IN.DAT"), 0);
  ASSERT_EQ(in.readLine(line), ReadStatus::Ok);
  EXPECT_EQ(line, "one");
}

// A line beyond the limit is a failure that names no system error and stays
// until close; the lines before it read as usual. /dev/zero, a source
// without any line end, ends the same way instead of filling the memory.
TEST_F(ChannelTest, ALineBeyondTheLimitIsRefused) {
  const std::string longest(MaxLineLength, 'x');
  // The limit counts characters without the line end: 65536 and a CR LF pass, 65537 are refused
  // even when the file ends there. The last row is 20 times the limit, 1,310,720 blanks.
  const struct {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;  // read before the end or the failure
    bool refused;
  } cases[] = {
      {"longest line, LF", "a\n" + longest + "\nb\n", {"a", longest, "b"}, false},
      {"longest line, CR LF", longest + "\r\n", {longest}, false},
      {"longest line, no line end", longest, {longest}, false},
      {"one more, LF", "a\n" + longest + "y\nb\n", {"a"}, true},
      {"one more, no line end", "a\r\n" + longest + "y", {"a"}, true},
      {"far beyond", "a\n" + std::string(20 * MaxLineLength, ' ') + "\n", {"a"}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    writeFile("LONG.DAT", c.bytes);
    FileChannel in("analysisInput", devices_);
    ASSERT_EQ(in.openForReading("LONG.DAT"), 0);
    ReadStatus last{};
    EXPECT_EQ(readAll(in, last), c.lines);
    if (!c.refused) {
      EXPECT_EQ(last, ReadStatus::EndOfFile);
      continue;
    }
    EXPECT_EQ(last, ReadStatus::Error);
    EXPECT_EQ(in.status(), ChannelStatus::overlongLine());
    EXPECT_EQ(in.status().text(), "line longer than 65536 characters");
    EXPECT_EQ(in.status().shownNumber(), 1001);
    EXPECT_EQ(in.position(), 1) << "the refused line is the second";
    std::string line;
    EXPECT_EQ(in.readLine(line), ReadStatus::Error) << "the failure stays";
    // After a failure the answer is false whatever follows, even in the row where the refused line
    // was the last.
    EXPECT_FALSE(in.onlyBlankLinesRemain());
  }

  FileChannel zero("analysisInput", devices_);
  ASSERT_EQ(zero.openForReading("/dev/zero"), 0);
  std::string line;
  EXPECT_EQ(zero.readLine(line), ReadStatus::Error);
  EXPECT_EQ(zero.status(), ChannelStatus::overlongLine());
}

TEST_F(ChannelTest, WhatIsLeftIsOnlyBlankLines) {
  // In the last row x follows 32 x 65536 = 2,097,152 empty lines. The answer has to be false there
  // too, whether or not the look ahead gets as far as x, and the file has 2,097,153 lines.
  const struct {
    std::string bytes;
    int linesFirst;  // read before the question
    bool onlyBlank;
    std::string lastLine;  // of the whole file
    long lines;
  } cases[] = {
      {"", 0, true, "", 0},
      {"\r\n\r\n  \t\r\n", 0, true, "  \t", 3},
      {"DATA\n\n\n\n", 1, true, "", 4},
      {"DATA\n   ", 1, true, "   ", 2},  // blanks without a line end
      {"DATA\n\n\n  x\n", 1, false, "  x", 4},
      {"DATA\n", 0, false, "DATA", 1},
      {std::string(200000, '\n'), 0, true, "", 200000},             // beyond one read ahead
      {std::string(32 * MaxLineLength, '\n') + "x", 0, false, "x", 32 * MaxLineLength + 1},  // beyond the look ahead
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes.substr(0, 20)) + " of " + std::to_string(c.bytes.size()));
    writeFile("TAIL.DAT", c.bytes);
    FileChannel in("analysisInput", devices_);
    ASSERT_EQ(in.openForReading("TAIL.DAT"), 0);
    std::string line;
    for (int i = 0; i < c.linesFirst; ++i) ASSERT_EQ(in.readLine(line), ReadStatus::Ok);
    EXPECT_EQ(in.onlyBlankLinesRemain(), c.onlyBlank);
    // The look ahead takes nothing away: every line is still read.
    ReadStatus last{};
    const std::vector<std::string> rest = readAll(in, last);
    EXPECT_EQ(last, ReadStatus::EndOfFile);
    // Lines read before the question count too: "DATA" and the three blanks after it give 1 + 1 =
    // 2.
    EXPECT_EQ(in.position(), c.lines);
    // back() needs an element, and the empty file leaves none.
    if (!rest.empty()) {
      EXPECT_EQ(rest.back(), c.lastLine);
    }
  }
  FileChannel null("analysisInput", devices_);
  ASSERT_EQ(null.openForReading("NUL"), 0);
  EXPECT_TRUE(null.onlyBlankLinesRemain());
}

// The names in the test directory, to see that nothing is left beside.
std::vector<std::string> directoryNames() {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(".")) names.push_back(entry.path().filename().string());
  // A directory is listed in no fixed order; sorting makes the result comparable with a literal
  // list.
  std::sort(names.begin(), names.end());
  return names;
}

// An existing file is replaced only once records of its replacement have
// reached the system; a reader that has it open keeps the old contents.
TEST_F(ChannelTest, ReplacingKeepsTheOldFileUntilRecordsAreWritten) {
  const struct {
    const char* name;
    const char* opened;  // the name given to the channel
    bool write;
    std::string after;  // OLD.DAT once the channel is closed
  } cases[] = {
      {"nothing written", "OLD.DAT", false, "OLD 1\r\nOLD 2\r\n"},
      {"records written", "old.dat", true, "NEW\r\n"},
      {"through a symbolic link", "LINK.DAT", true, "NEW\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directory(dir_);
    // Removing dir_ took the current directory away from the process, and a new one of the same
    // name does not bring it back, so it is entered again. The relative names below depend on it.
    fs::current_path(dir_);
    writeFile("OLD.DAT", "OLD 1\r\nOLD 2\r\n");
    // Mode 0640 differs from what a new file usually gets, so the check at the end shows that the
    // replacement took over the mode of the old file.
    fs::permissions("OLD.DAT", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("OLD.DAT", "LINK.DAT");
    const auto oldFile = identityOf("OLD.DAT");

    FileChannel in("modifyInput", devices_);
    ASSERT_EQ(in.openForReading("OLD.DAT"), 0);
    std::string line;
    ASSERT_EQ(in.readLine(line), ReadStatus::Ok);
    FileChannel out("dataOutput", devices_);
    // The open succeeds without touching OLD.DAT; until something is flushed, identity() stands
    // for the file to be replaced, also when it was reached in another letter case or through the
    // link.
    ASSERT_EQ(out.openForReplacing(c.opened), 0);
    EXPECT_EQ(out.identity(), oldFile) << "the file it is to replace";
    EXPECT_EQ(readFile("OLD.DAT"), "OLD 1\r\nOLD 2\r\n") << "untouched at the open";
    if (c.write) {
      out.records().write("NEW");
      ASSERT_TRUE(out.flush());
      EXPECT_EQ(readFile("OLD.DAT"), "NEW\r\n") << "in place at the flush";
      EXPECT_EQ(out.identity(), identityOf("OLD.DAT"));
      // A new identity under the old name means that another file took its place; writing into the
      // old one would have kept the identity and changed the contents under the reader.
      EXPECT_NE(out.identity(), oldFile);
    }
    EXPECT_EQ(out.close(), 0);
    EXPECT_EQ(readFile("OLD.DAT"), c.after);
    // The link must still be a link: the file it points to is replaced, not the link itself.
    EXPECT_TRUE(fs::is_symlink("LINK.DAT"));
    EXPECT_EQ(directoryNames(), (std::vector<std::string>{"LINK.DAT", "OLD.DAT"}));
    EXPECT_EQ(fs::status("OLD.DAT").permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    ASSERT_EQ(in.readLine(line), ReadStatus::Ok);
    EXPECT_EQ(line, "OLD 2") << "the reader goes on in the old contents";
  }

  // A file the user may not write is refused, as opening it would be.
  if (geteuid() != 0) {
    writeFile("LOCKED.DAT", "KEEP\r\n");
    fs::permissions("LOCKED.DAT", fs::perms::owner_read);
    FileChannel out("dataOutput", devices_);
    // Putting a new file in place of a name asks for write permission on the directory only, so
    // the mode of the file itself needs its own check at the open.
    EXPECT_EQ(out.openForReplacing("LOCKED.DAT"), EACCES);
    EXPECT_FALSE(out.isOpen());
    EXPECT_EQ(readFile("LOCKED.DAT"), "KEEP\r\n");
  }
  // A new name and a device are written directly.
  FileChannel out("dataOutput", devices_);
  ASSERT_EQ(out.openForReplacing("FRESH.DAT"), 0);
  EXPECT_TRUE(fs::exists("FRESH.DAT"));
  ASSERT_EQ(out.openForReplacing("/dev/full"), 0);
  out.records().write("LOST");
  EXPECT_FALSE(out.flush());
  EXPECT_EQ(out.status(), ChannelStatus::system(ENOSPC));
}

TEST_F(ChannelTest, WrongDirectionAndClosedChannels) {
  FileChannel channel("dataOutput", devices_);
  // A channel that was never opened marks the record as failed; close() has nothing to report and
  // returns 0.
  channel.records().write("nowhere");
  EXPECT_TRUE(channel.records().failed());
  EXPECT_FALSE(channel.writesSucceeded());
  EXPECT_EQ(channel.close(), 0);

  ASSERT_EQ(channel.openForWriting("OUT.DAT"), 0);
  std::string line;
  EXPECT_EQ(channel.readLine(line), ReadStatus::Error);
  EXPECT_EQ(channel.status(), ChannelStatus::system(EBADF));
}

TEST_F(ChannelTest, OpeningAgainClosesTheFormerFile) {
  FileChannel out("dataOutput", devices_);
  ASSERT_EQ(out.openForWriting("FIRST.DAT"), 0);
  // The record is still open here: opening the next file has to end it and write it out, because
  // FIRST.DAT is read below while out is still in use.
  out.records().write("LEFT OPEN", true);
  ASSERT_EQ(out.openForWriting("SECOND.DAT"), 0);
  EXPECT_EQ(readFile("FIRST.DAT"), "LEFT OPEN\r\n");
  EXPECT_EQ(out.fileName(), "SECOND.DAT");
  EXPECT_EQ(out.position(), 0);
}

TEST_F(ChannelTest, DiskFullIsReported) {
  FileChannel small("resultsOut", devices_);
  ASSERT_EQ(small.openForWriting("/dev/full"), 0);
  small.records().write(" ONE RECORD");
  EXPECT_EQ(small.close(), ENOSPC);  // the buffered bytes fail at close
  EXPECT_EQ(small.status(), ChannelStatus::system(ENOSPC));

  FileChannel large("resultsOut", devices_);
  ASSERT_EQ(large.openForWriting("/dev/full"), 0);
  // 2000 records of 79 characters and CR LF are 162,000 bytes, more than is held back, so the
  // failure shows in writesSucceeded() before close(). The loop leaves at the first one.
  for (int i = 0; i < 2000 && large.writesSucceeded(); ++i) large.records().write(std::string(79, 'x'));
  EXPECT_FALSE(large.writesSucceeded());
  EXPECT_EQ(large.status(), ChannelStatus::system(ENOSPC));
  // The error found earlier is given again, so a caller that looks only at close() still learns of
  // it.
  EXPECT_EQ(large.close(), ENOSPC);
}

TEST_F(ChannelTest, DeviceNames) {
  // Case, blanks around the name, a drive, an extension and a closing colon do not count; the rest
  // must match in full. "X:CON:" loses the drive and the last colon and is CON, while CONX and
  // NULL are no devices.
  const struct {
    const char* name;
    Device device;
  } cases[] = {
      {"CON", Device::Console},     {"con", Device::Console},   {"CON.DAT", Device::Console},
      {"PRN", Device::Printer},     {"B:prn", Device::Printer}, {"PRN:", Device::Printer},
      {"LPT1", Device::Printer},    {"lpt1.txt", Device::Printer},
      {"NUL", Device::Null},        {"  nul  ", Device::Null},  {"a:NUL.DAT", Device::Null},
      {"NULL", Device::None},       {"CONX", Device::None},     {"LPT2", Device::None},
      {"DATA.DAT", Device::None},   {"", Device::None},         {"X:CON:", Device::Console},
  };
  for (const auto& c : cases) EXPECT_EQ(deviceOf(c.name), c.device) << c.name;
}

TEST_F(ChannelTest, NullDeviceDiscardsAndReadsAsEnd) {
  FileChannel channel("resultsOut", devices_);
  ASSERT_EQ(channel.openForWriting("NUL"), 0);
  channel.records().write(" GONE");
  EXPECT_TRUE(channel.writesSucceeded());
  EXPECT_EQ(channel.close(), 0);
  EXPECT_FALSE(fs::exists(dir_ / "NUL"));

  ASSERT_EQ(channel.openForReading("nul"), 0);
  std::string line;
  EXPECT_EQ(channel.readLine(line), ReadStatus::EndOfFile);
  EXPECT_EQ(channel.status(), ChannelStatus::endOfFile());
  EXPECT_TRUE(console_.bytes().empty());
}

TEST_F(ChannelTest, ConsoleDeviceWritesConsoleRecords) {
  FileChannel channel("resultsOut", devices_);
  ASSERT_EQ(channel.openForWriting("CON"), 0);
  channel.records().write("1PAGE");
  channel.records().write(" LINE", true);
  channel.records().write(" MORE");
  EXPECT_EQ(channel.close(), 0);
  // The first character of a record is its carriage control. "1" becomes CR LF, form feed,
  // backspace, blank and CR before PAGE; a blank becomes CR LF before LINE. " MORE" continues that
  // record, so its blank is written as text.
  EXPECT_EQ(console_.bytes(), "\r\n\f\b \rPAGE\r\nLINE MORE");
  EXPECT_FALSE(fs::exists(dir_ / "CON"));

  FileChannel noConsole("resultsOut", DeviceContext{nullptr, "lp"});
  EXPECT_EQ(noConsole.openForWriting("CON"), ENXIO);
  EXPECT_FALSE(noConsole.isOpen());
}

TEST_F(ChannelTest, PrinterReceivesDeviceRecords) {
  const std::string printed = (dir_ / "printed.txt").string();
  // The command's words are passed as arguments, without a shell.
  const std::string command = script("spool", "cat > \"$1\"") + " " + printed;
  FileChannel channel("resultsOut", DeviceContext{&console_, command});
  ASSERT_EQ(channel.openForWriting("PRN"), 0);
  channel.records().write(" ECHO OF INPUT");
  channel.records().write("0  Z=   1.00");
  // close() has to wait until the command has finished, or the file might still be incomplete when
  // it is read next.
  EXPECT_EQ(channel.close(), 0);
  // A blank gives CR LF, "0" gives CR LF and one more LF, so an empty line stands before Z. No
  // line end follows the last record.
  EXPECT_EQ(readFile(printed), "\r\nECHO OF INPUT\r\n\n  Z=   1.00");
}

TEST_F(ChannelTest, PrinterFailuresAreReported) {
  FileChannel missing("resultsOut", DeviceContext{&console_, (dir_ / "no-such-spooler").string()});
  EXPECT_EQ(missing.openForWriting("LPT1"), ENOENT);
  EXPECT_FALSE(missing.isOpen());

  FileChannel refusing("resultsOut", DeviceContext{&console_, script("refuse", "cat >/dev/null; exit 3")});
  ASSERT_EQ(refusing.openForWriting("PRN"), 0);
  refusing.records().write(" TEXT");
  // The script reads everything, so the writes succeed; its exit status 3 reaches the caller only
  // at close(), as EIO.
  EXPECT_EQ(refusing.close(), EIO);
  EXPECT_EQ(refusing.status(), ChannelStatus::system(EIO));

  // A spooler that quits without reading: the writes fail, the program lives.
  FileChannel quitting("resultsOut", DeviceContext{&console_, script("quit", "exit 0")});
  ASSERT_EQ(quitting.openForWriting("PRN"), 0);
  // About 400,000 bytes are more than a pipe usually holds, so writes fail even when the script is
  // slow to quit. The loop ends at the first failure.
  for (int i = 0; i < 5000 && quitting.writesSucceeded(); ++i) quitting.records().write(std::string(79, 'x'));
  EXPECT_NE(quitting.close(), 0);
}

}  // namespace
}  // namespace lamso5::files
