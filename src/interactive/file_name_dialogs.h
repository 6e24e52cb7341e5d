// The dialogs that make sure a data file channel holds an open file, and
// the validator of the DOS file names they accept.
#pragma once

#include <string_view>

#include "interactive/data_file_channels.h"

namespace lamso5::interactive {

// name: the 14-character name as typed.
bool isValidDosFileName(std::string_view name);
void askModifyFileName(DataFileContext& context);
void askAnalysisFileName(DataFileContext& context);
void askCreateFileName(DataFileContext& context);

}  // namespace lamso5::interactive
