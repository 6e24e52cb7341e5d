// Records built field by field and written with carriage control on a
// device or unchanged with CR LF in a disk file.
#include "text/record_writer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/string_sink.h"
#include "text/record.h"

namespace lamso5::text {
namespace {

using testsupport::StringSink;

// One step of a sequence: a record's text and whether it is left open;
// finish() when text is null.
struct Step {
  const char* text;
  // The default lets a one-element step such as {" A"} stand for a record that is closed at once.
  bool leaveOpen = false;
};

// One writer takes all the steps, so a record left open by one step shapes the next. The bytes are
// copied out while the writer still exists, so nothing its destructor might write is counted.
std::string run(Carriage kind, const std::vector<Step>& steps) {
  StringSink sink;
  RecordWriter writer(sink, kind);
  for (const auto& s : steps) {
    // This test must come first, since a string_view cannot be built from a null pointer; "" is
    // different and writes an empty record.
    if (s.text == nullptr) {
      writer.finish();
    } else {
      writer.write(std::string_view(s.text), s.leaveOpen);
    }
  }
  return sink.bytes();
}

struct SequenceCase {
  const char* name;
  std::vector<Step> steps;
  const char* expected;
};

// The line break comes before a record's text, so the last one has none after it. A first
// character acts as control only when no record is open: after " " and "XYZ" are left open, "+Q"
// keeps its plus and gives XYZ+Q.
TEST(RecordWriter, DeviceCarriageControl) {
  const SequenceCase cases[] = {
      {"blank control", {{" HELLO"}}, "\r\nHELLO"},
      {"overprint", {{"+ABC"}}, "\rABC"},
      {"one empty line", {{"0ABC"}}, "\r\n\nABC"},
      {"new page", {{"1ABC"}}, "\r\n\f\b \rABC"},
      {"other control char", {{"XABC"}}, "\r\nABC"},
      {"empty record", {{""}}, "\r\n"},
      {"two records", {{" A"}, {" B"}}, "\r\nA\r\nB"},
      {"open record takes text at the cursor", {{" A", true}, {"B"}, {" C"}}, "\r\nAB\r\nC"},
      {"form record 1X left open", {{" ", true}, {"XYZ", true}, {"+Q"}}, "\r\nXYZ+Q"},
      {"finish closes the open record", {{" A", true}, {nullptr}, {" B"}}, "\r\nA\r\nB"},
      {"empty record after text", {{" A"}, {""}, {" B"}}, "\r\nA\r\n\r\nB"},
  };
  for (const auto& c : cases) EXPECT_EQ(run(Carriage::Device, c.steps), c.expected) << c.name;
}

// Here CR LF follows the text and waits until the record closes, so a second finish() adds
// nothing.
TEST(RecordWriter, DiskFileRecords) {
  const SequenceCase cases[] = {
      {"record unchanged", {{" HELLO"}}, " HELLO\r\n"},
      {"control char kept", {{"1ABC"}, {"+X"}}, "1ABC\r\n+X\r\n"},
      {"empty record", {{""}}, "\r\n"},
      {"open record continued", {{"A", true}, {"B"}}, "AB\r\n"},
      {"open record finished", {{"A", true}, {nullptr}, {nullptr}}, "A\r\n"},
      {"two open writes then finish", {{"A", true}, {"B", true}, {nullptr}}, "AB\r\n"},
      {"finish with nothing open", {{"A"}, {nullptr}}, "A\r\n"},
  };
  for (const auto& c : cases) EXPECT_EQ(run(Carriage::DiskFile, c.steps), c.expected) << c.name;
}

TEST(RecordWriter, FailedSinkWriteIsRemembered) {
  StringSink refusing(false);
  RecordWriter failing(refusing, Carriage::DiskFile);
  failing.write("A");
  EXPECT_TRUE(failing.failed());

  StringSink accepting;
  RecordWriter good(accepting, Carriage::DiskFile);
  good.write("A");
  good.emptyRecord();
  EXPECT_FALSE(good.failed());
}

// "A" left open and "B" make one record, and the empty one is the second.
TEST(RecordWriter, CountsRecordsStarted) {
  StringSink sink;
  RecordWriter writer(sink, Carriage::DiskFile);
  writer.write("A", true);
  writer.write("B");
  writer.emptyRecord();
  EXPECT_EQ(writer.recordsStarted(), 2);
}

// Field widths 4, 2, 7, 3, 11 and 3 add up to 30 columns.
TEST(Record, FieldsInLayoutOrder) {
  const Record r = Record().x(4).text("Z=").f(1.5, 7, 2).i(-3, 3).e(-12.34f, 11, 4).a("xy", 3);
  EXPECT_EQ(r.str(), "    Z=   1.50 -3 -.1234E+02 xy");
  EXPECT_EQ(Record(" TITLE").x(0).a("ABCDEF", 2).str(), " TITLEAB");
}

}  // namespace
}  // namespace lamso5::text
