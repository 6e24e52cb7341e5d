// Input files read in pieces: the data sets and the messages about them are
// those of the file read whole, wherever in a long file a fault lies; a
// problem file is still told by its first byte, however many blank lines
// come before it; a pipe's data sets come as its writer sends them.
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>

#include "batch/batch_fixture.h"
#include "batch/input_files.h"
#include "problem/problem_reader.h"

namespace lamso5::batch {
namespace {

// What a reading gave: each data set's number and title, or its message.
std::vector<std::string> entriesOf(const std::function<DataFileReading(const DataSetTaker&)>& read) {
  std::vector<std::string> entries;
  read([&](DataFileEntry entry) {
    entries.push_back(std::to_string(entry.number) + " " +
                      (entry.message.empty() ? std::string(entry.dataSet.runTitle.view()) : entry.message));
    return true;
  });
  return entries;
}

std::vector<std::string> readInPieces(const std::string& file) {
  InputFile input;
  EXPECT_EQ(input.open(file), 0) << file;
  return entriesOf([&](const DataSetTaker& take) { return input.readDataSets(file, take); });
}

std::vector<std::string> readWhole(const std::string& file) {
  std::string text;
  EXPECT_EQ(readInputFile(file, text), 0) << file;
  return entriesOf([&](const DataSetTaker& take) { return readDataFile(file, text, take); });
}

using InputFileTest = BatchTest;

// Some 1,500 data sets of about 200 bytes: far beyond the first piece read
// and across many of the later ones.
TEST_F(InputFileTest, FaultsFarIntoALongFileAreNamedAsInTheFileReadWhole) {
  struct Case {
    const char* name;
    int faultyDataSet;  // 0: none
    std::string (*fault)(std::string line);
  };
  const auto badModulus = [](std::string line) { return line.replace(24, 12, "   12x34.000"); };
  const auto overlong = [](std::string line) { return line + std::string(70000, '1'); };
  const Case cases[] = {
      {"clean.dat", 0, nullptr},
      {"early.dat", 2, badModulus},
      {"middle.dat", 700, badModulus},
      {"late.dat", 1500, badModulus},
      {"long.dat", 900, overlong},
  };
  for (const Case& c : cases) {
    std::string text;
    for (int number = 1; number <= 1500; ++number) {
      std::vector<std::string> lines = datafile::dataSetLines(acceptedDataSet("SET " + std::to_string(number)));
      if (number == c.faultyDataSet) lines[3] = c.fault(lines[3]);
      for (const std::string& line : lines) text += line + "\r\n";
    }
    writeFile(c.name, text);
    const std::vector<std::string> pieces = readInPieces(c.name);
    EXPECT_EQ(pieces, readWhole(c.name)) << c.name;
    ASSERT_EQ(pieces.size(), c.faultyDataSet == 0 ? 1500u : static_cast<std::size_t>(c.faultyDataSet)) << c.name;
    const int linesPerDataSet = static_cast<int>(datafile::dataSetLines(acceptedDataSet("SET")).size());
    const int faultyLine = (c.faultyDataSet - 1) * linesPerDataSet + 4;
    if (c.faultyDataSet > 0) {
      EXPECT_NE(pieces.back().find("line " + std::to_string(faultyLine)), std::string::npos) << pieces.back();
    }
  }
}

TEST_F(InputFileTest, AProblemFileIsToldByItsFirstByteAfterAnyBlankLines) {
  const std::string problem = "{\"format\":1}\n";
  struct Case {
    const char* name;
    std::string bytes;
    bool problemFile;
  };
  const Case cases[] = {
      {"plain.json", problem, true},
      {"bom.json", "\xEF\xBB\xBF" + problem, true},
      {"blank-lines.json", std::string(200000, '\n') + " \t\r\n" + problem, true},
      {"data.dat", std::string(100000, ' ') + "\r\nTITLE", false},
      {"empty.dat", "", false},
  };
  for (const Case& c : cases) {
    writeFile(c.name, c.bytes);
    InputFile input;
    ASSERT_EQ(input.open(c.name), 0) << c.name;
    EXPECT_EQ(problem::looksLikeProblemFile(input.start()), c.problemFile) << c.name;
    std::string whole;
    ASSERT_EQ(input.readWhole(whole), 0) << c.name;
    EXPECT_EQ(whole, c.bytes) << c.name;
  }
  InputFile directory;
  EXPECT_EQ(directory.open("."), EISDIR);
  InputFile missing;
  EXPECT_EQ(missing.open("missing.dat"), ENOENT);
}

// The writer of the pipe sends the second data set only once the first has
// been taken (or after a long wait, so that a reader that waits for the
// end of the input fails the test instead of hanging it).
TEST_F(InputFileTest, APipesDataSetsAreTakenAsTheyArrive) {
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  std::mutex mutex;
  std::condition_variable firstTaken;
  bool taken = false;
  bool secondSent = false;
  std::thread writer([&] {
    const auto send = [&](const std::string& bytes) {
      ASSERT_EQ(::write(ends[1], bytes.data(), bytes.size()), static_cast<ssize_t>(bytes.size()));
    };
    send(fileLines({acceptedDataSet("FIRST")}));
    {
      std::unique_lock lock(mutex);
      firstTaken.wait_for(lock, std::chrono::seconds(20), [&] { return taken; });
      secondSent = true;
    }
    send(fileLines({acceptedDataSet("SECOND")}));
    ::close(ends[1]);
  });
  const std::string file = "/dev/fd/" + std::to_string(ends[0]);
  InputFile input;
  ASSERT_EQ(input.open(file), 0);
  std::vector<std::string> titles;
  bool firstBeforeTheEnd = false;
  input.readDataSets(file, [&](DataFileEntry entry) {
    titles.emplace_back(entry.dataSet.runTitle.view());
    std::lock_guard lock(mutex);
    if (entry.number == 1) firstBeforeTheEnd = !secondSent;
    taken = true;
    firstTaken.notify_one();
    return true;
  });
  writer.join();
  ::close(ends[0]);
  EXPECT_TRUE(firstBeforeTheEnd);
  ASSERT_EQ(titles.size(), 2u);
  EXPECT_EQ(titles[0].substr(0, 5), "FIRST");
  EXPECT_EQ(titles[1].substr(0, 6), "SECOND");
}

}  // namespace
}  // namespace lamso5::batch
