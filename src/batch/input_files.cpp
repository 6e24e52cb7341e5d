// Reading the commands' input files.
#include "batch/input_files.h"

#include <unistd.h>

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
  DataFileReading reading;
  files::FileChannel channel("batchInput", files::DeviceContext{});
  channel.openOnText(files::plainPath(file), std::move(text));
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

}  // namespace lamso5::batch
