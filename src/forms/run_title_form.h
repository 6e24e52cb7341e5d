// The run title entry of the create and modify menus.
#pragma once

#include "forms/form_context.h"

namespace lamso5::forms {

// Edits runTitle in place until the user answers N.
void editRunTitle(FormContext& context);

}  // namespace lamso5::forms
