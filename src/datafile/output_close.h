// Closing the data output file, where buffered data may still fail to
// reach the disk.
#pragma once

#include "terminal/terminal.h"
#include "textio/file_channel.h"

namespace lamso5::datafile {

// Closes the channel; when the close fails, reports the system's reason and
// pauses, so that an incomplete file is never passed over in silence.
void closeOutput(terminal::Terminal& terminal, textio::FileChannel& output);

}  // namespace lamso5::datafile
