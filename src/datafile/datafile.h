// Data files: the three program-wide channels, the reader and writer of the
// fixed-column data set layout, the read and write flows of the menus, and
// the dialogs that ask for file names and open the files.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "core/problem_data.h"
#include "terminal/terminal.h"
#include "textio/file_channel.h"
#include "textio/record_writer.h"

namespace lamso5::datafile {

// The status a read channel keeps after a field that would not convert; it
// lies above the system's error numbers so that the two are never confused.
inline constexpr int ConversionErrorStatus = 1000;

// The names an all-blank file name falls back on: first the words of the
// command line, then lines typed at the file layer's own prompt.
class BlankNameList {
 public:
  explicit BlankNameList(std::vector<std::string> commandLineWords);

  // The next unused name; when none is left, asks for a new list on the
  // console, naming the channel, until a line yields a name.
  std::string nextName(terminal::Terminal& terminal, std::string_view channelName);

 private:
  void append(std::string_view words);  // names separated by commas or blanks
  std::deque<std::string> names_;
};

// The three program-wide channels, kept open from one menu choice to the
// next, and the fallback list of names for a blank name.
struct DataFileChannels {
  DataFileChannels(textio::DeviceContext devices, std::vector<std::string> commandLineWords);

  textio::FileChannel modifyInput;
  textio::FileChannel dataOutput;
  textio::FileChannel analysisInput;
  BlankNameList blankNames;
};

struct DataFileContext {
  terminal::Terminal& terminal;
  DataFileChannels& channels;
  ProblemDataSet& dataSet;
};

enum class ReadOutcome { Read, EndOfFile, ReadError };

// Reads the next data set of an open channel. Counts beyond the capacities
// are kept and all their lines are read, but only what fits is stored. On a
// field that does not convert writes "DATA UNSUCCESSFULLY READ.....", pauses
// and leaves the channel with ConversionErrorStatus.
ReadOutcome readDataSet(textio::FileChannel& channel, ProblemDataSet& dataSet,
                        terminal::Terminal& terminal);
// The same read without a word or a pause: for callers with no terminal
// (the batch command), which report the outcome themselves.
ReadOutcome readDataSetQuietly(textio::FileChannel& channel, ProblemDataSet& dataSet);

// Why a data set cannot be written: the field that does not fit its column
// layout, in words ("MODULUS OF LAYER 3"); empty when everything fits.
std::string unwritableField(const ProblemDataSet& dataSet);
// The lines of one data set in the file layout, without line ends. Only
// meaningful when unwritableField is empty.
std::vector<std::string> dataSetLines(const ProblemDataSet& dataSet);
// Writes the data set as records (one per line). Returns false, writing
// nothing, when a field does not fit (badField then names it), and false
// with badField empty when the records could not be written.
bool writeDataSetRecords(textio::RecordWriter& records, const ProblemDataSet& dataSet,
                         std::string& badField);

// The menu flows.
void readDataSetForModify(DataFileContext& context);
bool readDataSetForAnalysis(DataFileContext& context);  // true: a data set was read
void writeDataSet(DataFileContext& context);

// The file-name dialogs and their validator (name: the 14-character name).
bool isValidDosFileName(std::string_view name);
void askModifyFileName(DataFileContext& context);
void askAnalysisFileName(DataFileContext& context);
void askCreateFileName(DataFileContext& context);

}  // namespace lamso5::datafile
