// Closing the data output file and reporting a failed write or close.
#include "interactive/output_close.h"

#include "text/record.h"

namespace lamso5::interactive {

void reportWriteFailure(text::RecordWriter& records, const char* what, int status) {
  records.emptyRecord();
  records.write(text::Record(" ERROR ").i(status, 4).text(what).text(files::errorText(status)));
}

void closeOutput(terminal::Terminal& terminal, files::FileChannel& output) {
  if (const int status = output.close(); status != 0) {
    reportWriteFailure(terminal.records(), " OCCURRED WHILE CLOSING THE FILE: ", status);
    terminal.pause(FailurePause);
  }
}

}  // namespace lamso5::interactive
