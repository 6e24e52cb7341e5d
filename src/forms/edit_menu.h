// The create and modify menus ("Screen 1.2") and the run title entry.
#pragma once

#include "forms/form_context.h"

namespace lamso5::forms {

// Shows the create menu when editMode is Create on entry, else the modify
// menu; runs the chosen entries until the return entry. Does not clear the
// screen on return.
void runEditMenu(FormContext& context);
// Edits runTitle in place until the user answers N.
void editRunTitle(FormContext& context);

}  // namespace lamso5::forms
