// What the forms of data entry work on: the terminal, the screen images and
// the shared records.
#pragma once

#include "forms/form_state.h"
#include "model/problem_data.h"
#include "terminal/screen_image.h"
#include "terminal/terminal.h"

namespace lamso5::forms {

struct FormContext {
  terminal::Terminal& terminal;
  const terminal::ScreenImages& images;
  ProblemDataSet& dataSet;
  ProgramState& state;
  RigidBaseInfo& rigidBase;
};

}  // namespace lamso5::forms
