// What the menus and forms of data entry work on: the terminal, the screen
// images, the shared records and the data file channels.
#pragma once

#include "core/problem_data.h"
#include "datafile/datafile.h"
#include "terminal/screen_image.h"
#include "terminal/terminal.h"

namespace lamso5::forms {

struct FormContext {
  terminal::Terminal& terminal;
  const terminal::ScreenImages& images;
  ProblemDataSet& dataSet;
  ProgramState& state;
  RigidBaseInfo& rigidBase;
  datafile::DataFileChannels& channels;
};

}  // namespace lamso5::forms
