// Records on a channel: carriage control on a device, records ended by
// CR LF in a disk file, and records left open for the next write.
#include "text/record_writer.h"

#include <string>

namespace lamso5::text {
namespace {

// The bytes a carriage-control character produces before its record.
std::string_view advanceFor(char control) {
  switch (control) {
    case '+': return "\r";
    case '0': return "\r\n\n";
    case '1': return "\r\n\f\b \r";
    default: return "\r\n";
  }
}

}  // namespace

void RecordWriter::write(std::string_view text, bool leaveOpen) {
  std::string bytes;
  if (open_) {
    bytes = text;
  } else {
    ++recordsStarted_;
    if (kind_ == Carriage::Device) {
      bytes = advanceFor(text.empty() ? ' ' : text.front());
      if (!text.empty()) bytes += text.substr(1);
    } else {
      bytes = text;
    }
  }
  // A disk record's end is written when the record is complete, so that an
  // open record can still take more text on the same line.
  if (kind_ == Carriage::DiskFile && !leaveOpen) bytes += "\r\n";
  open_ = leaveOpen;
  send(bytes);
}

void RecordWriter::finish() {
  if (open_ && kind_ == Carriage::DiskFile) send("\r\n");
  open_ = false;
}

void RecordWriter::writeBytes(std::string_view bytes) {
  finish();
  send(bytes);
}

void RecordWriter::send(std::string_view bytes) {
  if (bytes.empty()) return;
  anythingSent_ = true;
  if (!sink_->writeBytes(bytes)) failed_ = true;
}

}  // namespace lamso5::text
