// Reading the commands' input files.
#include "batch/input_files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

#include "datafile/data_file_reading.h"
#include "reports/results_formats.h"
#include "files/file_channel.h"
#include "files/plain_path.h"

namespace lamso5::batch {
namespace {

// Why the reader stopped inside a data set; the rest of its file cannot be
// located after it.
std::string unreadableReason(const files::FileChannel& channel, datafile::ReadOutcome outcome) {
  if (outcome == datafile::ReadOutcome::EndOfFile) return "the file ends inside the data set";
  const auto line = [](long number) { return " (line " + std::to_string(number) + ")"; };
  // A line that would not convert has been read; a failed read has not.
  const files::ChannelStatus& status = channel.status();
  switch (status.condition()) {
    case files::ChannelCondition::UnconvertibleLine:
      return "DATA UNSUCCESSFULLY READ" + line(channel.position()) + "; the rest of the file is skipped";
    case files::ChannelCondition::OverlongLine:
      return "line " + std::to_string(channel.position() + 1) + " is longer than " +
             std::to_string(files::MaxLineLength) + " characters; the rest of the file is skipped";
    default:
      return "FILE ERROR " + std::to_string(status.shownNumber()) + ", " + status.text() +
             line(channel.position() + 1) + "; the rest of the file is skipped";
  }
}

// The data sets of a channel open on a data file.
DataFileReading readDataSets(const std::string& file, files::FileChannel& channel, const DataSetTaker& take) {
  DataFileReading reading;
  const datafile::DataFileStop stop =
      datafile::readEveryDataSet(channel, [&](int number, const ProblemDataSet& dataSet) {
        return take(DataFileEntry{number, dataSet, {}});
      });
  switch (stop.end) {
    case datafile::DataFileEnd::EndOfFile: break;
    case datafile::DataFileEnd::Stopped: reading.stopped = true; break;
    case datafile::DataFileEnd::Unreadable: {
      std::string message = dataSetPrefix(file, stop.number, stop.dataSet) + unreadableReason(channel, stop.outcome);
      reading.stopped = !take(DataFileEntry{stop.number, stop.dataSet, std::move(message)});
      break;
    }
  }
  return reading;
}

}  // namespace

int readInputFile(const std::string& file, std::string& text) {
  if (file == "-") return files::readWholeDescriptor(STDIN_FILENO, text);
  return files::readWholeFile(files::plainPath(file), text);
}

std::string dataSetPrefix(const std::string& file, int number, const ProblemDataSet& dataSet) {
  return "lamso5: " + file + ": data set " + std::to_string(number) + " \"" + reports::titleText(dataSet.runTitle) +
         "\": ";
}

DataFileReading readDataFile(const std::string& file, std::string text, const DataSetTaker& take) {
  files::FileChannel channel("batchInput", files::DeviceContext{});
  channel.openOnText(files::plainPath(file), std::move(text));
  return readDataSets(file, channel, take);
}

InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

int InputFile::open(const std::string& file) {
  // Standard input through a copy of its descriptor, which is closed like
  // any file's.
  fd_ = file == "-" ? ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0)
                    : ::open(files::plainPath(file).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return errno;
  return files::readFileStart(fd_, start_);
}

int InputFile::readWhole(std::string& text) {
  text = std::move(start_);
  const int error = files::readRestOfFile(fd_, text);
  if (error != 0) text.clear();
  return error;
}

DataFileReading InputFile::readDataSets(const std::string& file, const DataSetTaker& take) {
  files::FileChannel channel("batchInput", files::DeviceContext{});
  channel.openOnDescriptor(files::plainPath(file), std::exchange(fd_, -1), std::move(start_));
  return batch::readDataSets(file, channel, take);
}

}  // namespace lamso5::batch
