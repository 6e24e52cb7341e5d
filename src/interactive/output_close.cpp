// Closing the data output file and reporting a failed write or close.
#include "interactive/output_close.h"

#include "textio/record.h"

namespace lamso5::interactive {

void reportWriteFailure(textio::RecordWriter& records, const char* what, int status) {
  records.emptyRecord();
  records.write(textio::Record(" ERROR ").i(status, 4).text(what).text(textio::errorText(status)));
}

void closeOutput(terminal::Terminal& terminal, textio::FileChannel& output) {
  if (const int status = output.close(); status != 0) {
    reportWriteFailure(terminal.records(), " OCCURRED WHILE CLOSING THE FILE: ", status);
    terminal.pause(FailurePause);
  }
}

}  // namespace lamso5::interactive
