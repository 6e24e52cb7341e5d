// The load form of the create and modify menus. It edits the shared records
// in place and returns when the user presses F2 at its end prompt.
#pragma once

#include "forms/form_context.h"

namespace lamso5::forms {

// Screen 1.2.3: load quantities and load locations.
void editLoadData(FormContext& context);

}  // namespace lamso5::forms
