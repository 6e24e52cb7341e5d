// The batch command's output file: written under a temporary name beside
// its target and renamed to the target only when complete, so that the
// target is never left half written, also when the run is interrupted.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "textio/file_channel.h"
#include "textio/record_writer.h"

namespace lamso5::batch {

class TemporaryFileGuard;

class OutputFile {
 public:
  explicit OutputFile(std::string target);
  // Without a successful commit, removes the temporary file: the target
  // stays as it was.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Creates the temporary file beside the target and opens it for writing;
  // 0, or the system's error number (nothing is left behind then). From
  // here until the object goes, SIGINT, SIGTERM and SIGHUP are blocked in
  // the calling thread and the threads it starts; one of them removes the
  // temporary file and ends the process by that signal.
  int open();
  const std::string& temporaryName() const { return temporary_; }
  textio::RecordWriter& records();  // valid after a successful open

  // Closes the temporary file, gives it the mode of a new file and renames
  // it to the target; 0, or the system's error number of the first step
  // that failed (the temporary file is removed then).
  int commit();

 private:
  std::string target_;
  std::string temporary_;
  mode_t mode_ = 0;
  bool committed_ = false;
  std::unique_ptr<TemporaryFileGuard> guard_;  // made before the channel opens, gone after it closes
  textio::FileChannel channel_;
};

}  // namespace lamso5::batch
