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
  // An early end of file is told by the outcome alone; the channel's status is consulted only for
  // the other ways of stopping.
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

std::unique_ptr<files::FileChannel> batchChannel() {
  return std::make_unique<files::FileChannel>("batchInput", files::DeviceContext{});
}

// The entries of a data file to take in turn.
DataFileReading readDataSets(DataFileEntries entries, const DataSetTaker& take) {
  // Takes the entries by value, so the channel is closed with them on return. stopped is set only
  // when the taker returns false; running out of entries leaves it false, even after an unreadable
  // data set.
  DataFileReading reading;
  while (std::optional<DataFileEntry> entry = entries.next()) {
    if (take(std::move(*entry))) continue;
    reading.stopped = true;
    break;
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

// The cursor is built on the channel, so channel_ has to be declared before cursor_. The channel
// lives on the heap, so its address stays the same when the entries are moved.
DataFileEntries::DataFileEntries(std::string file, std::unique_ptr<files::FileChannel> channel)
    : file_(std::move(file)), channel_(std::move(channel)), cursor_(*channel_) {}

std::optional<DataFileEntry> DataFileEntries::next() {
  if (ended_) return std::nullopt;
  DataFileEntry entry;
  if (cursor_.next(entry.number, entry.dataSet)) return entry;
  // Set before the stop is examined, so an unreadable data set is given once, with its message,
  // and the call after it returns nothing.
  ended_ = true;
  const datafile::DataFileStop& stop = cursor_.stop();
  if (stop.end != datafile::DataFileEnd::Unreadable) return std::nullopt;
  return DataFileEntry{stop.number, stop.dataSet,
                       dataSetPrefix(file_, stop.number, stop.dataSet) + unreadableReason(*channel_, stop.outcome)};
}

DataFileReading readDataFile(const std::string& file, std::string text, const DataSetTaker& take) {
  std::unique_ptr<files::FileChannel> channel = batchChannel();
  channel->openOnText(files::plainPath(file), std::move(text));
  return readDataSets(DataFileEntries(file, std::move(channel)), take);
}

// A negative descriptor means that nothing was opened or that dataSets has handed the file over;
// then there is nothing to close.
InputFile::~InputFile() {
  if (fd_ >= 0) ::close(fd_);
}

int InputFile::open(const std::string& file) {
  // Standard input through a copy of its descriptor, which is closed like
  // any file's.
  fd_ = file == "-" ? ::fcntl(STDIN_FILENO, F_DUPFD_CLOEXEC, 0)
                    : ::open(files::plainPath(file).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd_ < 0) return errno;
  // These bytes are now consumed from the descriptor and a pipe cannot go back, so whoever reads
  // on must put start_ in front of the rest.
  return files::readFileStart(fd_, start_);
}

int InputFile::readWhole(std::string& text) {
  // Moves the first bytes out and lets the rest follow them, so start() has to be consulted
  // beforehand and the file can be read this way only once.
  text = std::move(start_);
  const int error = files::readRestOfFile(fd_, text);
  // A failed read leaves text empty and not half filled.
  if (error != 0) text.clear();
  return error;
}

DataFileReading InputFile::readDataSets(const std::string& file, const DataSetTaker& take) {
  // The qualifier is needed: inside the class the plain name finds this member and hides the
  // function of the namespace.
  return batch::readDataSets(dataSets(file), take);
}

DataFileEntries InputFile::dataSets(const std::string& file) {
  std::unique_ptr<files::FileChannel> channel = batchChannel();
  // The channel takes over the descriptor and the bytes already read. Leaving -1 in fd_ keeps the
  // destructor from closing a file still in use, so the entries may outlive this object, as they
  // do in JobSource::openNextFile.
  channel->openOnDescriptor(files::plainPath(file), std::exchange(fd_, -1), std::move(start_));
  return DataFileEntries(file, std::move(channel));
}

}  // namespace lamso5::batch
