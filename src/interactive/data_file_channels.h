// The three program-wide data file channels, the fallback names for a blank
// file name, and what the data file dialogs and flows work on.
#pragma once

#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "model/problem_data.h"
#include "terminal/terminal.h"
#include "files/file_channel.h"

namespace lamso5::interactive {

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
  DataFileChannels(files::DeviceContext devices, std::vector<std::string> commandLineWords);

  files::FileChannel modifyInput;
  files::FileChannel dataOutput;
  files::FileChannel analysisInput;
  BlankNameList blankNames;
};

struct DataFileContext {
  terminal::Terminal& terminal;
  DataFileChannels& channels;
  ProblemDataSet& dataSet;
};

}  // namespace lamso5::interactive
