// The commands' input files: plain paths, each read once (a pipe cannot be
// read again), the data sets of a data file one by one and the words that
// name a data set or say why it cannot be read.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "datafile/data_file_reading.h"
#include "files/file_channel.h"
#include "model/problem_data.h"

namespace lamso5::batch {

// "lamso5: FILE: data set N "TITLE": ", before what is said of it.
std::string dataSetPrefix(const std::string& file, int number, const ProblemDataSet& dataSet);

// One data set of a data file, or (with a message) the one that could not
// be read, after which the rest of the file cannot be located.
struct DataFileEntry {
  int number = 0;  // from 1 within its file
  ProblemDataSet dataSet;
  std::string message;  // the whole line for diagnostics; empty for a data set read
};

// Gives each data set of the file in turn; false from it stops the reading.
using DataSetTaker = std::function<bool(DataFileEntry)>;

struct DataFileReading {
  bool stopped = false;  // the taker said to stop
};

// The entries of a data file one at a time: every data set, then the one
// that could not be read, if any, after which nothing more is given.
class DataFileEntries {
 public:
  // file: the name for messages; the channel is open on the data file.
  DataFileEntries(std::string file, std::unique_ptr<files::FileChannel> channel);
  std::optional<DataFileEntry> next();

 private:
  std::string file_;
  std::unique_ptr<files::FileChannel> channel_;
  datafile::DataFileCursor cursor_;
  bool ended_ = false;
};

// The whole input file into text ("-": standard input); 0, or the
// system's error number.
int readInputFile(const std::string& file, std::string& text);

// The data sets of the data file read into text.
DataFileReading readDataFile(const std::string& file, std::string text, const DataSetTaker& take);

// An input file open for reading in pieces ("-": standard input), its
// first bytes read: enough to tell a problem file from a data file.
class InputFile {
 public:
  InputFile() = default;
  ~InputFile();
  InputFile(const InputFile&) = delete;
  InputFile& operator=(const InputFile&) = delete;

  // 0, or the system's error number.
  int open(const std::string& file);
  const std::string& start() const { return start_; }
  // The whole file into text (a problem file is parsed whole); 0, or the
  // system's error number (EFBIG past 256 MB).
  int readWhole(std::string& text);
  // The data sets of a data file, read a piece at a time however large
  // the file; the file is handed over.
  DataFileReading readDataSets(const std::string& file, const DataSetTaker& take);
  DataFileEntries dataSets(const std::string& file);

 private:
  int fd_ = -1;
  std::string start_;
};

}  // namespace lamso5::batch
