// Closing the data output file, where buffered data may still fail to
// reach the disk, and the report of a failed write or close.
#pragma once

#include "terminal/terminal.h"
#include "files/file_channel.h"
#include "text/record_writer.h"

namespace lamso5::interactive {

// The pause after a message that reports a failure, in pause units of a
// tenth of a second: long enough to be read.
inline constexpr double FailurePause = 20;

// The system's reason for a failed write or close, in one record.
void reportWriteFailure(text::RecordWriter& records, const char* what, int status);

// Closes the channel; when the close fails, reports the system's reason and
// pauses, so that an incomplete file is never passed over in silence.
void closeOutput(terminal::Terminal& terminal, files::FileChannel& output);

}  // namespace lamso5::interactive
