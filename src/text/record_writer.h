// Records on a channel. On the console or a device the first character of a
// new record is carriage control ("+", "0", "1", anything else = new line)
// and is not shown; in a disk file records are written unchanged and each is
// ended by CR LF. A record left open takes the next write at the cursor.
#pragma once

#include <string_view>

#include "text/byte_sink.h"
#include "text/record.h"

namespace lamso5::text {

enum class Carriage { Device, DiskFile };

class RecordWriter {
 public:
  RecordWriter(ByteSink& sink, Carriage kind) : sink_(&sink), kind_(kind) {}

  // Starts a new record unless the previous write left its record open,
  // then writes text. With leaveOpen the record stays open: a prompt's
  // cursor waits after its last character and the next write continues it.
  void write(std::string_view text, bool leaveOpen = false);
  void write(const Record& record, bool leaveOpen = false) { write(record.str(), leaveOpen); }
  // An empty record: on the console, one line advance.
  void emptyRecord() { write(std::string_view{}); }
  // Ends an open disk-file record (CR LF); a device record needs nothing.
  void finish();
  // Bytes as they are, outside the records (which are closed first): the
  // LF-ended lines of CSV and JSON, which are no classic files.
  void writeBytes(std::string_view bytes);

  bool failed() const { return failed_; }
  bool recordOpen() const { return open_; }
  Carriage kind() const { return kind_; }
  // Records begun so far (an open record counts once).
  long recordsStarted() const { return recordsStarted_; }
  // Whether any byte has gone to the sink, in records or as bytes.
  bool anythingSent() const { return anythingSent_; }

 private:
  void send(std::string_view bytes);

  ByteSink* sink_;
  Carriage kind_;
  bool open_ = false;
  bool failed_ = false;
  long recordsStarted_ = 0;
  bool anythingSent_ = false;
};

}  // namespace lamso5::text
