// Reading every data set of a file: numbering, the end after trailing blank
// lines, the data set that cannot be read, and a taker that stops.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "datafile/data_file_reading.h"
#include "datafile/data_set_writer.h"
#include "datafile/sample_data_sets.h"
#include "support/file_bytes.h"
#include "support/temp_dir.h"

namespace lamso5::datafile {
namespace {

// Sets made here differ in the title alone, so the test can rebuild the expected data set from the
// title it read.
ProblemDataSet namedSet(std::string_view title) {
  return makeDataSet(title, {{6.0f, 0.35f, 400000.0f}, {0.0f, 0.45f, 7500.0f}}, "  ", {9000.0f, 80.0f, 0.0f},
                     {{0.0f, 0.0f}}, {{0.0f, 0.0f}}, {6.0f});
}

std::string bytesOf(std::string_view title) { return testsupport::crlfLines(dataSetLines(namedSet(title))); }

// The title is held filled with blanks to its full width, so it is cut at the first one. Titles in
// this test must therefore be single words; a blank title gives an empty string.
std::string titleOf(const ProblemDataSet& dataSet) {
  const std::string_view title = dataSet.runTitle.view();
  return std::string(title.substr(0, title.find(' ')));
}

struct Given {
  int number;
  std::string title;
  friend bool operator==(const Given&, const Given&) = default;
};

TEST(ReadEveryDataSet, GivesEachDataSetNumberedAndSaysWhereAndWhyItStopped) {
  ProblemDataSet badModulus = namedSet("BAD");
  // 100000000.000 needs 13 characters where the column has 12, so the second layer's line cannot
  // be converted when it is read back.
  badModulus.modulus[1] = 1e8f;  // written as asterisks
  const std::string bad = testsupport::crlfLines(dataSetLines(badModulus));
  const struct Case {
    const char* what;
    std::string bytes;
    int stopAfter;  // the taker says stop after this many (0: never)
    std::vector<Given> given;
    DataFileEnd end;
    // Number, title and outcome are compared for an unreadable end alone; the other cases just
    // fill them with 0, an empty title and Read.
    int number;
    std::string stopTitle;
    ReadOutcome outcome;
    files::ChannelCondition condition;
  } cases[] = {
      {"empty file", "", 0, {}, DataFileEnd::EndOfFile, 0, "", ReadOutcome::Read, files::ChannelCondition::EndOfFile},
      {"two, then blank lines", bytesOf("ONE") + bytesOf("TWO") + "\r\n  \r\n\r\n", 0,
       {{1, "ONE"}, {2, "TWO"}}, DataFileEnd::EndOfFile, 0, "", ReadOutcome::Read,
       files::ChannelCondition::EndOfFile},
      {"third cut short", bytesOf("ONE") + bytesOf("TWO") + "THREE\r\n  2  1\r\n", 0,
       {{1, "ONE"}, {2, "TWO"}}, DataFileEnd::Unreadable, 3, "THREE", ReadOutcome::EndOfFile,
       files::ChannelCondition::EndOfFile},
      {"second does not convert", bytesOf("ONE") + bad + bytesOf("NEVER"), 0, {{1, "ONE"}},
       DataFileEnd::Unreadable, 2, "BAD", ReadOutcome::ReadError, files::ChannelCondition::UnconvertibleLine},
      {"taker stops at the first", bytesOf("ONE") + bytesOf("TWO"), 1, {{1, "ONE"}}, DataFileEnd::Stopped, 0, "",
       ReadOutcome::Read, files::ChannelCondition::Good},
  };
  const testsupport::TempDir folder("lamso5-datafile");
  const std::string path = (folder.path() / "in.dat").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testsupport::writeFile(path, c.bytes);
    // A new channel for each case keeps the end or error condition of the previous file out of
    // this one.
    files::FileChannel channel("test", files::DeviceContext{});
    ASSERT_EQ(channel.openForReading(path), 0);
    std::vector<Given> given;
    const DataFileStop stop = readEveryDataSet(channel, [&](int number, const ProblemDataSet& dataSet) {
      EXPECT_EQ(dataSet, namedSet(titleOf(dataSet))) << "the data set as written";
      given.push_back({number, titleOf(dataSet)});
      // True asks for the next data set. With stopAfter 1 the first call leaves one entry, 1 < 1
      // is false, and the second data set must not be handed over.
      return c.stopAfter == 0 || static_cast<int>(given.size()) < c.stopAfter;
    });
    EXPECT_EQ(given, c.given);
    EXPECT_EQ(stop.end, c.end);
    // A file that ends cleanly and one cut short inside a data set both leave EndOfFile here, so
    // only stop.end tells them apart.
    EXPECT_EQ(channel.status().condition(), c.condition);
    if (c.end != DataFileEnd::Unreadable) continue;
    EXPECT_EQ(stop.number, c.number);
    EXPECT_EQ(stop.outcome, c.outcome);
    // The title precedes the line that failed, so it must still be there although the data set as
    // a whole was not read.
    EXPECT_EQ(titleOf(stop.dataSet), c.stopTitle) << "what was read of it";
  }
}

}  // namespace
}  // namespace lamso5::datafile
