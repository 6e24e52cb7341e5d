// A form under test: scripted keys in, the shared records and a screen
// model of what was drawn out.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "forms/form_context.h"
#include "support/screen_model.h"
#include "support/scripted_console.h"
#include "terminal/screen_image.h"
#include "terminal/terminal.h"

namespace lamso5::forms {

// Keys as a DOS key script sends them: an extended key is 0 and its code.
inline const std::string F1("\0;", 2), F2("\0<", 2);
inline const std::string CR = "\r";

struct FormRig {
  testsupport::ScriptedConsole console;
  terminal::Terminal terminal{console};
  terminal::ScreenImages images = terminal::startupScreenImages();
  ProblemDataSet data;
  ProgramState state;
  RigidBaseInfo base;
  FormContext context{terminal, images, data, state, base};

  FormRig& keys(const std::string& typed) {
    console.bytes(typed);
    return *this;
  }
  testsupport::ScreenModel screen() const { return console.screen(); }
  // Runs a form whose script stops while it still waits for a key.
  template <typename Form>
  void runUntilKeysEnd(Form form) {
    EXPECT_THROW(form(context), terminal::InputClosed);
  }
  // Runs a form whose script ends it; every key must have been used.
  template <typename Form>
  void runToEnd(Form form) {
    form(context);
    EXPECT_EQ(console.remainingInput(), 0u);
  }
};

}  // namespace lamso5::forms
