// One line on the batch commands' diagnostics (standard error).
#pragma once

#include <string_view>

#include "text/byte_sink.h"

namespace lamso5::batch {

// The line and its line end; the line names the program ("lamso5: ...").
void say(text::ByteSink& diagnostics, std::string_view line);

}  // namespace lamso5::batch
