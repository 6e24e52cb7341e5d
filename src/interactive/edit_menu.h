// The create and modify menus ("Screen 1.2").
#pragma once

#include "forms/form_context.h"
#include "interactive/data_file_channels.h"

namespace lamso5::interactive {

// Shows the create menu when editMode is Create on entry, else the modify
// menu; runs the chosen entries, the data file entries on the channels,
// until the return entry. Does not clear the screen on return.
void runEditMenu(forms::FormContext& context, DataFileChannels& channels);

}  // namespace lamso5::interactive
