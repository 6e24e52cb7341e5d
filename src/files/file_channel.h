// A file channel: closed, or open on one file (or device) with its name, its
// position in lines and the status of its last operation. Every file the
// program reads or writes goes through one of these.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "text/byte_sink.h"
#include "files/channel_status.h"
#include "files/file_names.h"
#include "text/record_writer.h"

namespace lamso5::files {

enum class ReadStatus { Ok, EndOfFile, Error };

// What a channel needs from the outside world: the console for the device
// CON, and the command that receives printer output (PRN, LPT1).
struct DeviceContext {
  text::ByteSink* console = nullptr;
  std::string printerCommand = "lp";
};

class FileChannel {
 public:
  FileChannel(std::string channelName, DeviceContext devices);
  ~FileChannel();
  FileChannel(const FileChannel&) = delete;
  FileChannel& operator=(const FileChannel&) = delete;

  const std::string& channelName() const { return channelName_; }
  bool isOpen() const;
  const std::string& fileName() const { return fileName_; }  // as given
  // Lines read, or records written, since the open.
  long position() const;
  // What the last operation came to.
  const ChannelStatus& status() const { return status_; }
  // For a reader that finds a line it cannot convert: the channel keeps that
  // failure until its next open or close, like a failure of its own.
  void rejectLine() { status_ = ChannelStatus::unconvertibleLine(); }

  // Both close whatever the channel held first; they return the system's
  // error number, 0 when the channel opened.
  int openForReading(std::string_view name);
  // Reads the lines of text already read in full, named as the file it
  // came from: a pipe, which cannot be read a second time, is read once.
  void openOnText(std::string_view name, std::string text);
  // Reads the lines of a descriptor the channel takes over (and closes),
  // beginning with the bytes already read from it, then in pieces as the
  // lines are taken: a file of any size in little memory.
  void openOnDescriptor(std::string_view name, int fd, std::string alreadyRead);
  int openForWriting(std::string_view name);  // create, or replace
  // Like openForWriting, but an existing regular file (a symbolic link is
  // followed to it) is replaced only once records have reached the system:
  // until then they go to a new file beside it, which a close with nothing
  // written removes, leaving the old file as it was. The new file keeps the
  // old one's permissions; a channel reading the old file goes on reading
  // its old contents.
  int openForReplacing(std::string_view name);
  // Closes the channel; returns the status of flushing and closing (a
  // disk-full error may only show here).
  int close();

  // Hands buffered output to the system now, so that a full disk shows
  // before success is reported; false (status set) when it was refused.
  // A replacement takes the old file's place here once it holds records.
  bool flush();
  // The disk file the channel holds (for a replacement not yet in place,
  // the file it is to replace); nothing for a device or a closed channel.
  std::optional<FileIdentity> identity() const;
  // Whether the channel holds file, or file is what now lies on disk under
  // the name the channel was opened with: a data file written back in
  // place is a new file, while a reader still holds the old one.
  bool standsFor(const FileIdentity& file) const;

  // Accepts LF or CR LF endings. A line longer than MaxLineLength is a
  // failure (OverlongLine) that stays until the channel is closed.
  ReadStatus readLine(std::string& line);
  // True when nothing but blank lines (blanks, tabs, line ends) is left to
  // read; reads ahead without taking a line. False after a failure and when
  // the blanks run on beyond what a look ahead holds.
  bool onlyBlankLinesRemain();
  text::RecordWriter& records();                 // valid while open for writing
  // True when every write since the open succeeded.
  bool writesSucceeded() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> newImpl();
  int openPrinter();  // starts devices_.printerCommand; 0 or an error number
  int systemStatus(int error) {  // the status of an open or close
    status_ = ChannelStatus::system(error);
    return error;
  }
  std::string channelName_;
  DeviceContext devices_;
  std::string fileName_;
  long position_ = 0;
  ChannelStatus status_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace lamso5::files
