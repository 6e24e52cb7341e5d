// The program-wide data file channels and the fallback names for a blank name.
#include "interactive/data_file_channels.h"

#include <utility>

namespace lamso5::interactive {

BlankNameList::BlankNameList(std::vector<std::string> commandLineWords) {
  for (const std::string& word : commandLineWords) append(word);
}

void BlankNameList::append(std::string_view words) {
  std::size_t start = 0;
  while (start <= words.size()) {
    std::size_t end = words.find_first_of(", \t", start);
    if (end == std::string_view::npos) end = words.size();
    if (end > start) names_.emplace_back(words.substr(start, end - start));
    start = end + 1;
  }
}

std::string BlankNameList::nextName(terminal::Terminal& terminal, std::string_view channelName) {
  text::RecordWriter& records = terminal.records();
  // The file layer's texts stand on lines of their own, whatever record the
  // dialog has left open.
  while (names_.empty()) {
    records.finish();
    records.write(" Enter a file name for " + std::string(channelName) + ": ", true);
    append(terminal.readLine(79));  // the typed line ends the prompt's record
    if (names_.empty()) records.write(" File name missing or blank - Please enter name");
  }
  std::string name = std::move(names_.front());
  names_.pop_front();
  return name;
}

DataFileChannels::DataFileChannels(files::DeviceContext devices,
                                   std::vector<std::string> commandLineWords)
    : modifyInput("MODIFYINPUT", devices),
      dataOutput("DATAOUTPUT", devices),
      analysisInput("ANALYSISINPUT", devices),
      blankNames(std::move(commandLineWords)) {}

}  // namespace lamso5::interactive
