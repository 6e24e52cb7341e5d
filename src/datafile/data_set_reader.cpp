// The reader of one data set in the fixed-column file layout.
#include "datafile/data_set_reader.h"

#include <initializer_list>

#include "datafile/data_set_layout.h"
#include "text/field_reader.h"

namespace lamso5::datafile {

namespace {

// Lines of one channel, turning the channel's read status into the outcome
// of the data set.
class LineSource {
 public:
  explicit LineSource(files::FileChannel& channel) : channel_(channel) {}

  // The next line, or false with outcome() saying why there is none.
  bool next() {
    switch (channel_.readLine(line_)) {
      case files::ReadStatus::Ok: return true;
      case files::ReadStatus::EndOfFile: outcome_ = ReadOutcome::EndOfFile; return false;
      case files::ReadStatus::Error: outcome_ = ReadOutcome::ReadError; return false;
    }
    return false;
  }
  const std::string& line() const { return line_; }
  ReadOutcome outcome() const { return outcome_; }

 private:
  files::FileChannel& channel_;
  std::string line_;
  ReadOutcome outcome_ = ReadOutcome::Read;
};

// Element index of array, or nullptr beyond its capacity: the line is still
// read and converted, its values are dropped.
template <std::size_t N>
float* slot(std::array<float, N>& array, std::int32_t index) {
  return index < static_cast<std::int32_t>(N) ? &array[index] : nullptr;
}

// One line of real fields into targets (nullptr: converted, not stored).
bool readReals(const std::string& line, std::initializer_list<float*> targets) {
  text::FieldReader fields(line);
  for (float* target : targets) {
    float value = 0;
    if (!fields.readF(RealWidth, RealDecimals, value)) return false;
    if (target) *target = value;
  }
  return true;
}

bool readCounts(const std::string& line, ProblemDataSet& dataSet) {
  text::FieldReader fields(line);
  for (std::int32_t* count :
       {&dataSet.layerCount, &dataSet.loadCount, &dataSet.pointCount, &dataSet.depthCount})
    if (!fields.readI(CountWidth, *count)) return false;
  dataSet.baseInterface.assign(fields.readA(InterfaceWidth));
  return true;
}

// count lines, each handed to readRow with its index; a count of 0 or
// below reads no lines.
template <typename RowReader>
ReadOutcome readRows(LineSource& lines, std::int32_t count, RowReader readRow) {
  for (std::int32_t i = 0; i < count; ++i) {
    if (!lines.next()) return lines.outcome();
    if (!readRow(lines.line(), i)) return ReadOutcome::ReadError;
  }
  return ReadOutcome::Read;
}

ReadOutcome readFields(LineSource& lines, ProblemDataSet& d) {
  if (!lines.next()) return lines.outcome();
  d.runTitle.assign(text::FieldReader(lines.line()).readA(TitleWidth));
  if (!lines.next()) return lines.outcome();
  if (!readCounts(lines.line(), d)) return ReadOutcome::ReadError;

  ReadOutcome outcome = readRows(lines, d.layerCount, [&](const std::string& line, std::int32_t i) {
    return readReals(line, {slot(d.thickness, i), slot(d.poissonRatio, i), slot(d.modulus, i)});
  });
  if (outcome != ReadOutcome::Read) return outcome;
  outcome = readRows(lines, 1, [&](const std::string& line, std::int32_t) {
    return readReals(line, {&d.totalLoad, &d.contactPressure, &d.loadRadius});
  });
  if (outcome != ReadOutcome::Read) return outcome;
  outcome = readRows(lines, d.loadCount, [&](const std::string& line, std::int32_t i) {
    return readReals(line, {slot(d.loadX, i), slot(d.loadY, i)});
  });
  if (outcome != ReadOutcome::Read) return outcome;
  outcome = readRows(lines, d.pointCount, [&](const std::string& line, std::int32_t i) {
    return readReals(line, {slot(d.pointX, i), slot(d.pointY, i)});
  });
  if (outcome != ReadOutcome::Read) return outcome;
  return readRows(lines, d.depthCount, [&](const std::string& line, std::int32_t i) {
    return readReals(line, {slot(d.depthZ, i)});
  });
}

}  // namespace

ReadOutcome readDataSetQuietly(files::FileChannel& channel, ProblemDataSet& dataSet) {
  LineSource lines(channel);
  // Blank lines after the last data set are no data set of their own.
  if (channel.onlyBlankLinesRemain()) {
    while (lines.next()) {
    }
    return lines.outcome();
  }
  const ReadOutcome outcome = readFields(lines, dataSet);
  // A line that did not convert leaves the file in error, so that reading
  // on from the middle of a data set is refused until the file is closed.
  if (outcome == ReadOutcome::ReadError && !channel.status().failed()) channel.rejectLine();
  return outcome;
}

}  // namespace lamso5::datafile
