// The diagnostics line.
#include "batch/say.h"

#include <string>

namespace lamso5::batch {

void say(text::ByteSink& diagnostics, std::string_view line) { diagnostics.writeBytes(std::string(line) + "\n"); }

}  // namespace lamso5::batch
