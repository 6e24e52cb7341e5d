// The data set layout: the writer's exact bytes and refusals, the reader's
// field rules, capacity handling and robustness, and write-read round trips.
#include <cmath>
#include <limits>
#include <random>

#include "datafile/data_set_reader.h"
#include "datafile/data_set_writer.h"
#include "interactive/data_file_fixture.h"
#include "datafile/sample_data_sets.h"

namespace lamso5::datafile {
namespace {

using testsupport::crlfLines;
using testsupport::readFile;
using testsupport::StringSink;
using testsupport::writeFile;

// Collects the writer's output in memory. The writer's own return value is dropped: callers judge
// success by badField staying empty and by the bytes.
std::string writtenBytes(const ProblemDataSet& d, std::string& badField) {
  StringSink sink;
  text::RecordWriter records(sink, text::Carriage::DiskFile);
  writeDataSetRecords(records, d, badField);
  return sink.bytes();
}

// One load, one point and one depth give eight lines in all. The point's unequal coordinates, one
// of them negative, would show x and y swapped or a sign lost.
ProblemDataSet twoLayerSet() {
  return makeDataSet("TWO LAYERS", {{6.0f, 0.35f, 400000.0f}, {0.0f, 0.45f, 7500.0f}}, "  ",
                     {9000.0f, 80.0f, 0.0f}, {{0.0f, 0.0f}}, {{-13.5f, 2.25f}}, {6.0f});
}

// The whole text is compared, so padding counts too: the title fills 20 columns, each count 3, the
// base interface 2 and each number 12, with no zero before the decimal point.
TEST(DataSetWriter, WritesTheFixedColumnLayoutLineByLine) {
  std::string badField;
  EXPECT_EQ(writtenBytes(twoLayerSet(), badField),
            "TWO LAYERS          \r\n"
            "  2  1  1  1  \r\n"
            "       6.000        .350  400000.000\r\n"
            "        .000        .450    7500.000\r\n"
            "    9000.000      80.000        .000\r\n"
            "        .000        .000\r\n"
            "     -13.500       2.250\r\n"
            "       6.000\r\n");
  EXPECT_EQ(badField, "");
}

TEST(DataSetWriter, WritesNoLinesForZeroOrNegativeCountsAndTheCountsAsTheyAre) {
  ProblemDataSet d;
  // A negative count that fits its three columns is written as it stands, and its list is treated
  // as empty. Only the title, the counts and the load line remain, since those three do not depend
  // on any count.
  d.layerCount = -3;
  d.baseInterface.assign("NF");
  std::string badField;
  EXPECT_EQ(writtenBytes(d, badField),
            "                    \r\n"
            " -3  0  0  0NF\r\n"
            "        .000        .000        .000\r\n");
}

// Each case spoils one field of a data set that is otherwise writable, so the name reported can
// come from that field alone.
TEST(DataSetWriter, RefusesAValueThatDoesNotFitAndNamesItWritingNothing) {
  struct Case {
    void (*change)(ProblemDataSet&);
    const char* field;
  };
  // The reals fail because they need more than 12 characters, as -10000000.000 does with 13, or
  // are not finite. Among the counts, -100 needs four columns, but 6 layers would fit in three, so
  // the writer must also hold counts to what the arrays can take.
  const Case cases[] = {
      {[](ProblemDataSet& d) { d.modulus[1] = 100000000.0f; }, "MODULUS OF LAYER 2"},
      {[](ProblemDataSet& d) { d.thickness[0] = -10000000.0f; }, "THICKNESS OF LAYER 1"},
      {[](ProblemDataSet& d) { d.poissonRatio[1] = std::numeric_limits<float>::quiet_NaN(); },
       "POISSON'S RATIO OF LAYER 2"},
      {[](ProblemDataSet& d) { d.totalLoad = 1e9f; }, "TOTAL LOAD"},
      {[](ProblemDataSet& d) { d.contactPressure = std::numeric_limits<float>::infinity(); },
       "CONTACT PRESSURE"},
      {[](ProblemDataSet& d) { d.loadRadius = -2e7f; }, "LOAD RADIUS"},
      {[](ProblemDataSet& d) { d.loadY[0] = 3e8f; }, "Y OF LOAD LOCATION 1"},
      {[](ProblemDataSet& d) { d.pointX[0] = -5e7f; }, "X OF EVALUATION POSITION 1"},
      {[](ProblemDataSet& d) { d.depthZ[0] = 2e8f; }, "EVALUATION DEPTH 1"},
      {[](ProblemDataSet& d) { d.layerCount = 6; }, "NUMBER OF LAYERS"},
      {[](ProblemDataSet& d) { d.loadCount = 11; }, "NUMBER OF LOAD LOCATIONS"},
      {[](ProblemDataSet& d) { d.pointCount = 11; }, "NUMBER OF EVALUATION POSITIONS"},
      {[](ProblemDataSet& d) { d.depthCount = -100; }, "NUMBER OF EVALUATION DEPTHS"},
  };
  for (const Case& c : cases) {
    ProblemDataSet d = twoLayerSet();
    c.change(d);
    std::string badField;
    // The depth stands on the last line, yet not even the title may come out. The writer therefore
    // has to check every value before it sends the first record.
    EXPECT_EQ(writtenBytes(d, badField), "") << c.field;
    EXPECT_EQ(badField, c.field);
  }
}

TEST(DataSetWriter, AcceptsTheWidestValuesThatFit) {
  ProblemDataSet d = twoLayerSet();
  // Floats of this size are 8 apart, so the next one up is 1e8 itself. 99999992.000 fills the 12
  // columns exactly, as does -9999999.000 for the thickness below.
  d.modulus[0] = 99999992.0f;  // the largest float below 1e8
  d.thickness[0] = -9999999.0f;
  d.loadX[0] = 11.0f;  // beyond the counts nothing is looked at
  // There is one point, so index 5 lies outside the count; 1e30 could not be written and would be
  // refused if it were looked at.
  d.pointY[5] = 1e30f;
  std::string badField;
  const std::string bytes = writtenBytes(d, badField);
  EXPECT_EQ(badField, "");
  // A full-width number leaves no blank before it, so .350 and 99999992.000 run together. Only the
  // column positions separate them for the reader.
  EXPECT_NE(bytes.find("-9999999.000        .35099999992.000\r\n"), std::string::npos) << bytes;
}

class DataSetReaderTest : public interactive::DataFileTest {
 protected:
  // Leaves the channel open after the first data set, so that readNext goes on from the line where
  // this read stopped.
  ReadOutcome readFrom(const std::string& bytes) {
    writeFile("in.dat", bytes);
    EXPECT_EQ(channels().modifyInput.openForReading("in.dat"), 0);
    return readNext();
  }
  // Reads into the same dataSet without clearing it. Whatever a read does not store keeps its
  // earlier value, so tests that compare whole data sets after several reads reset it themselves.
  ReadOutcome readNext() { return interactive::readDataSet(channels().modifyInput, dataSet, terminal); }
};

// Each line tries a different freedom of fixed-column input: missing decimal points, commas, tabs,
// exponents without a letter, and text beyond the last field.
TEST_F(DataSetReaderTest, ReadsHandMadeFieldsByTheFixedColumnRules) {
  const std::string file =
      "HAND MADE TITLE, 20 chars beyond\n"
      "  1 2 1    1NFxx\n"
      "          30    .35     7.5e3\n"
      "9000.,80.,,\n"
      "  1.5-3\t    -2.0D1\n"
      "           4        5\n"
      "1 2 3\n"
      "12.\n"
      "            \n";
  ASSERT_EQ(readFrom(file), ReadOutcome::Read);
  EXPECT_EQ(dataSet.runTitle.view(), "HAND MADE TITLE, 20 ");
  EXPECT_EQ(dataSet.layerCount, 1);
  // Columns 4 to 6 hold a blank, 2 and a blank. The trailing blank is ignored and not taken as a
  // zero, which would give 20.
  EXPECT_EQ(dataSet.loadCount, 2);
  EXPECT_EQ(dataSet.pointCount, 1);
  EXPECT_EQ(dataSet.depthCount, 1);
  // Columns 13 and 14 follow the four counts of three columns each; the xx after them is ignored.
  EXPECT_EQ(dataSet.baseInterface.view(), "NF");
  EXPECT_FLOAT_EQ(dataSet.thickness[0], 0.03f);  // no point: three implied decimals
  EXPECT_FLOAT_EQ(dataSet.poissonRatio[0], 0.35f);
  EXPECT_FLOAT_EQ(dataSet.modulus[0], 7500.0f);
  EXPECT_FLOAT_EQ(dataSet.totalLoad, 9000.0f);  // commas end the fields early
  EXPECT_FLOAT_EQ(dataSet.contactPressure, 80.0f);
  EXPECT_FLOAT_EQ(dataSet.loadRadius, 0.0f);
  // A sign after the digits starts an exponent, so 1.5-3 is 1.5 times 10 to the -3. The tab after
  // it takes up one column, which puts the second field at column 13.
  EXPECT_FLOAT_EQ(dataSet.loadX[0], 0.0015f);
  // D marks an exponent just as E does: -2.0D1 is -20.
  EXPECT_FLOAT_EQ(dataSet.loadY[0], -20.0f);
  EXPECT_FLOAT_EQ(dataSet.loadX[1], 0.004f);
  EXPECT_FLOAT_EQ(dataSet.loadY[1], 0.005f);
  // 1 2 3 closes up to 123, and the three implied decimals make it 0.123.
  EXPECT_FLOAT_EQ(dataSet.pointX[0], 0.123f);  // blanks inside a field are ignored
  EXPECT_FLOAT_EQ(dataSet.pointY[0], 0.0f);
  EXPECT_FLOAT_EQ(dataSet.depthZ[0], 12.0f);
  // The last line is the next data set's title; here the file ends with it.
  EXPECT_EQ(readNext(), ReadOutcome::EndOfFile);
}

// With all counts zero a data set shrinks to title, counts and load line. Reading one between two
// others shows that the reader takes exactly the lines the counts call for.
TEST_F(DataSetReaderTest, ReadsDataSetsOfEightAndThreeLinesInTurnWithEitherLineEnd) {
  for (const char* end : {"\r\n", "\n"}) {
    std::string bytes;
    for (const std::string& line : dataSetLines(twoLayerSet())) bytes += line + end;
    ASSERT_EQ(dataSetLines(twoLayerSet()).size(), 8u);
    bytes += std::string("BLANK COUNTS") + end + end + "1,2,3" + end;
    bytes += std::string("LAST") + end + "  1" + end;  // cut short after its counts

    // Clears what the first pass left behind, so the second line end is tested on its own.
    dataSet = ProblemDataSet();
    ASSERT_EQ(readFrom(bytes), ReadOutcome::Read) << "line end " << end[0];
    EXPECT_EQ(dataSet, twoLayerSet());

    ASSERT_EQ(readNext(), ReadOutcome::Read);
    EXPECT_EQ(dataSet.runTitle.view(), "BLANK COUNTS        ");
    EXPECT_EQ(dataSet.layerCount + dataSet.loadCount + dataSet.pointCount + dataSet.depthCount, 0);
    EXPECT_EQ(dataSet.baseInterface.view(), "  ");
    EXPECT_FLOAT_EQ(dataSet.contactPressure, 0.002f);
    EXPECT_FLOAT_EQ(dataSet.thickness[0], 6.0f) << "elements beyond the counts keep their values";

    // The counts announce one layer, but no layer line follows. Running out of lines inside a data
    // set gives the same outcome as having no further data set.
    EXPECT_EQ(readNext(), ReadOutcome::EndOfFile);
    EXPECT_EQ(dataSet.runTitle.view(), "LAST                ");
    EXPECT_EQ(dataSet.layerCount, 1) << "fields read before the end keep their new values";
  }
  // Reaching the end of the file is not reported to the user; the pause belongs to read errors.
  EXPECT_TRUE(console.pauses().empty());
}

// However many blank lines follow the last data set, they are the end of
// the file; blank lines with a data set after them are read as before.
TEST_F(DataSetReaderTest, BlankLinesAtTheEndAreTheEndOfTheFile) {
  const std::string one = crlfLines(dataSetLines(twoLayerSet()));
  // Three blank lines would make a complete data set with zero counts, so the reader has to look
  // ahead for something that is not blank. In the last case it finds some, and the blank lines do
  // count as a data set before the real one.
  const struct {
    std::string bytes;
    std::vector<ReadOutcome> outcomes;
  } cases[] = {
      {one + "\r\n\r\n\r\n", {ReadOutcome::Read, ReadOutcome::EndOfFile}},
      {one + "\n\n\n\n\n\n\n\n\n\n", {ReadOutcome::Read, ReadOutcome::EndOfFile}},
      {one + "   \r\n\t\r\n  \r\n                    \r\n  ", {ReadOutcome::Read, ReadOutcome::EndOfFile}},
      {"\r\n\r\n\r\n\r\n", {ReadOutcome::EndOfFile}},
      {"\r\n\r\n\r\n" + one, {ReadOutcome::Read, ReadOutcome::Read, ReadOutcome::EndOfFile}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::PrintToString(c.bytes));
    // The previous case left the channel open at the end of its file.
    channels().modifyInput.close();
    std::vector<ReadOutcome> outcomes{readFrom(c.bytes)};
    while (outcomes.back() == ReadOutcome::Read) outcomes.push_back(readNext());
    EXPECT_EQ(outcomes, c.outcomes);
    // Only the case without a real data set has a single outcome; there dataSet must still be as
    // constructed.
    const bool onlyBlank = c.outcomes.size() == 1;
    // Had the reader started on the trailing blanks, the title at least would have been
    // overwritten before the end was noticed.
    EXPECT_EQ(dataSet, onlyBlank ? ProblemDataSet() : twoLayerSet()) << "nothing is read from the blank lines";
    dataSet = ProblemDataSet();
  }
}

TEST_F(DataSetReaderTest, AFieldThatDoesNotConvertIsAReadErrorLeftOnTheChannel) {
  ProblemDataSet d = twoLayerSet();
  // The value needs 13 characters. dataSetLines does not refuse it as writeDataSetRecords does,
  // but puts asterisks in the field, which gives a line that cannot be converted.
  d.modulus[0] = 100000000.0f;
  std::vector<std::string> lines = dataSetLines(d);
  EXPECT_EQ(lines[2], "       6.000        .350************");
  ASSERT_EQ(readFrom(crlfLines(lines)), ReadOutcome::ReadError);
  EXPECT_EQ(dataSet.runTitle.view(), "TWO LAYERS          ");
  EXPECT_FLOAT_EQ(dataSet.poissonRatio[0], 0.35f) << "fields before the bad one are stored";
  // The error has to outlast the call, so that a caller can still ask the channel why the read
  // failed.
  EXPECT_EQ(channels().modifyInput.status(), files::ChannelStatus::unconvertibleLine());
  EXPECT_EQ(console.pauses(), std::vector<double>{1.0});
  // An empty record, then the message left open.
  EXPECT_EQ(console.output(), "\r\n\r\nDATA UNSUCCESSFULLY READ.....");
}

TEST_F(DataSetReaderTest, RejectsLettersInNumericFields) {
  // One line has the letter in the last count, the other in the first. Each readFrom reopens the
  // channel that the previous failure left in error.
  for (const char* countsLine : {"  1  1  1 X1", "  A  1  1  1"}) {
    EXPECT_EQ(readFrom(std::string("T\n") + countsLine + "\n"), ReadOutcome::ReadError) << countsLine;
  }
  // 1.0ABC ends exactly at column 12, so the letters lie inside the thickness field and are not
  // ignored text after it.
  EXPECT_EQ(readFrom("T\n  1  1  1  1\n      1.0ABC\n"), ReadOutcome::ReadError);
}

// Storing only what fits must not mean reading only what fits: surplus lines have to be consumed,
// or everything after them would be taken from the wrong line.
TEST_F(DataSetReaderTest, CountsBeyondCapacityReadAllTheirLinesAndStoreWhatFits) {
  std::vector<std::string> lines = {"OVERSIZED", "  7 12 11 13FF"};
  // Every value carries its index, so a line stored in the wrong element shows. Layer 3, for
  // instance, has thickness 3 and modulus 3000.
  for (int i = 1; i <= 7; ++i) lines.push_back(text::Record().f(i, 12, 3).f(0.3, 12, 3).f(1000 * i, 12, 3).str());
  lines.push_back("    9000.000      80.000");
  for (int i = 1; i <= 12; ++i) lines.push_back(text::Record().f(i, 12, 3).f(-i, 12, 3).str());
  for (int i = 1; i <= 11; ++i) lines.push_back(text::Record().f(100 + i, 12, 3).f(200 + i, 12, 3).str());
  for (int i = 1; i <= 13; ++i) lines.push_back(text::Record().f(10 * i, 12, 3).str());
  // An ordinary data set follows directly, to show where the reader stands after the surplus
  // lines.
  for (const std::string& line : dataSetLines(twoLayerSet())) lines.push_back(line);

  ASSERT_EQ(readFrom(crlfLines(lines)), ReadOutcome::Read);
  EXPECT_EQ(dataSet.layerCount, 7) << "the count is kept for the analysis check to report";
  EXPECT_EQ(dataSet.loadCount, 12);
  EXPECT_EQ(dataSet.pointCount, 11);
  EXPECT_EQ(dataSet.depthCount, 13);
  // The loops run to the arrays' capacity and not to the counts, which are larger here.
  for (int i = 0; i < MaxLayers; ++i) EXPECT_FLOAT_EQ(dataSet.modulus[i], 1000.0f * (i + 1));
  EXPECT_FLOAT_EQ(dataSet.totalLoad, 9000.0f) << "the load line follows all seven layer lines";
  EXPECT_FLOAT_EQ(dataSet.contactPressure, 80.0f);
  for (int i = 0; i < MaxLoads; ++i) EXPECT_FLOAT_EQ(dataSet.loadY[i], -(i + 1.0f));
  for (int i = 0; i < MaxPoints; ++i) EXPECT_FLOAT_EQ(dataSet.pointX[i], 101.0f + i);
  for (int i = 0; i < MaxDepths; ++i) EXPECT_FLOAT_EQ(dataSet.depthZ[i], 10.0f * (i + 1));

  // Had one surplus depth line been left unread, it would be taken as this data set's title.
  ASSERT_EQ(readNext(), ReadOutcome::Read);
  EXPECT_EQ(dataSet.runTitle.view(), "TWO LAYERS          ") << "the next data set starts in place";
  EXPECT_EQ(dataSet.layerCount, 2);
  EXPECT_FLOAT_EQ(dataSet.pointX[0], -13.5f);
}

// Random data sets whose values fit F12.3 at three decimals come back exactly.
ProblemDataSet randomDataSet(std::mt19937& random) {
  // Both ends are included, so empty lists and completely filled arrays occur as well.
  auto count = [&](int capacity) { return std::uniform_int_distribution<int>(0, capacity)(random); };
  auto real = [&] {
    // The exponent is drawn evenly from -3 to 7, which spreads the values from 0.001 up to
    // 10000000 and does not crowd them at the large end.
    const double magnitude = std::pow(10.0, std::uniform_real_distribution<double>(-3, 7)(random));
    const double sign = random() % 4 == 0 ? -1.0 : 1.0;
    // Rounding to thousandths first means that the three written decimals lose nothing, so the
    // text converts back to the same float.
    return static_cast<float>(std::round(sign * magnitude * 1000.0) / 1000.0);
  };
  ProblemDataSet d;
  std::string title;
  // Codes 32 to 126 are the printable ASCII characters, blank included; 20 of them fill the title
  // without padding.
  for (int i = 0; i < 20; ++i) title += static_cast<char>(std::uniform_int_distribution<int>(32, 126)(random));
  d.runTitle.assign(title);
  d.baseInterface.assign(random() % 2 ? "FF" : "  ");
  d.layerCount = count(MaxLayers);
  d.loadCount = count(MaxLoads);
  d.pointCount = count(MaxPoints);
  d.depthCount = count(MaxDepths);
  // The comma operator fixes the order of the draws from left to right, so one seed gives the same
  // data set on each run.
  for (int i = 0; i < d.layerCount; ++i) d.thickness[i] = real(), d.poissonRatio[i] = real(), d.modulus[i] = real();
  d.totalLoad = real(), d.contactPressure = real(), d.loadRadius = real();
  for (int i = 0; i < d.loadCount; ++i) d.loadX[i] = real(), d.loadY[i] = real();
  for (int i = 0; i < d.pointCount; ++i) d.pointX[i] = real(), d.pointY[i] = real();
  for (int i = 0; i < d.depthCount; ++i) d.depthZ[i] = real();
  return d;
}

TEST_F(DataSetReaderTest, RandomDataSetsSurviveWriteAndReadBack) {
  // A fixed seed lets a failure be repeated.
  std::mt19937 random(20240611);
  std::vector<ProblemDataSet> written;
  ASSERT_EQ(channels().dataOutput.openForWriting("round.dat"), 0);
  for (int n = 0; n < 200; ++n) {
    written.push_back(randomDataSet(random));
    std::string badField;
    ASSERT_TRUE(writeDataSetRecords(channels().dataOutput.records(), written.back(), badField)) << badField;
  }
  // The file is closed before it is opened again for reading, so that all records have reached it.
  ASSERT_EQ(channels().dataOutput.close(), 0);
  ASSERT_EQ(channels().modifyInput.openForReading("round.dat"), 0);
  for (const ProblemDataSet& expected : written) {
    // Elements beyond the counts keep their old values on a read. Without this reset a short data
    // set after a long one would carry leftovers that the expected one does not have.
    dataSet = ProblemDataSet();
    ASSERT_EQ(readNext(), ReadOutcome::Read);
    ASSERT_EQ(dataSet, expected) << "data set of title " << expected.runTitle.view();
  }
  // Nothing may be left over after the 200 data sets, or the writer and the reader disagree on the
  // number of lines.
  EXPECT_EQ(readNext(), ReadOutcome::EndOfFile);
}

// Whatever the file holds, the reader ends with an outcome, and every value
// it stores comes from the file's own lines, within the arrays.
TEST_F(DataSetReaderTest, SurvivesTruncatedBinaryAndOversizedFiles) {
  const std::string valid = crlfLines(dataSetLines(exampleFiles()[4].dataSets[0]));
  std::vector<std::string> files;
  // Cuts every seven bytes fall at varying columns, in the middle of numbers and between lines;
  // the first leaves an empty file.
  for (std::size_t cut = 0; cut < valid.size(); cut += 7) files.push_back(valid.substr(0, cut));
  std::mt19937 random(7);
  for (int n = 0; n < 50; ++n) {
    // Up to 400 bytes of any value, so zero bytes, line ends and control characters turn up
    // anywhere, and the length may be 0.
    std::string bytes(std::uniform_int_distribution<int>(0, 400)(random), '\0');
    for (char& c : bytes) c = static_cast<char>(random());
    files.push_back(bytes);
  }
  // The first 12 digits fill the four counts with 999 each, far beyond the arrays, and the file
  // ends before any of the announced lines.
  files.push_back("T\n999999999999999\n");
  // Counts of 999 and three times -99: the reader has to get through 999 blank layer lines without
  // storing past the arrays, and treat the negative counts as empty lists.
  files.push_back("T\n999-99-99-99\n" + std::string(100000, '\n'));
  files.push_back("T\n  5  0  0  0\n" + std::string(1 << 20, '7') + "\n");
  for (const std::string& file : files) {
    dataSet = ProblemDataSet();
    const ReadOutcome outcome = readFrom(file);
    // Any of the outcomes will do for such input; what matters is that the read returns at all and
    // stays within its arrays.
    EXPECT_TRUE(outcome == ReadOutcome::Read || outcome == ReadOutcome::EndOfFile ||
                outcome == ReadOutcome::ReadError);
    channels().modifyInput.close();
  }
  dataSet = ProblemDataSet();
  // A line of exactly the greatest length is still accepted. Its first 12 sevens with three
  // implied decimals give the thickness, and the end comes because four of the five layer lines
  // are absent.
  EXPECT_EQ(readFrom("T\n  5  0  0  0\n" + std::string(files::MaxLineLength, '7') + "\n"), ReadOutcome::EndOfFile);
  EXPECT_FLOAT_EQ(dataSet.thickness[0], 777777777.777f) << "a long line is read by its columns";
  channels().modifyInput.close();
  // One beyond the limit: the line is named, with its file.
  EXPECT_EQ(readFrom("T\n  5  0  0  0\n" + std::string(files::MaxLineLength + 1, '7') + "\n"),
            ReadOutcome::ReadError);
  // An overlong line has a status of its own, distinct from a field that does not convert,
  // although both end as ReadError.
  EXPECT_EQ(channels().modifyInput.status(), files::ChannelStatus::overlongLine());
  EXPECT_EQ(console.screen().rowTrimmed(24), "DATA UNSUCCESSFULLY READ.....") << console.screen().dump();
  // The long line is the third, after the title and the counts. The limit shown is MaxLineLength,
  // so a change to that constant changes this text too.
  EXPECT_EQ(console.screen().rowTrimmed(25), "LINE 3 OF in.dat IS LONGER THAN 65536 CHARACTERS.");
}

}  // namespace
}  // namespace lamso5::datafile
