// The batch command's output file: an existing file keeps its old contents
// until the new ones are complete, and nothing half written or temporary
// is left behind, whatever ends the run.
#pragma once

#include <sys/types.h>

#include <memory>
#include <string>

#include "files/descriptor_sink.h"
#include "text/record_writer.h"

namespace lamso5::batch {

class OutputFile {
 public:
  explicit OutputFile(std::string target);
  // Without a successful commit the new contents vanish and an existing
  // file stays as it was.
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Opens the output for the target:
  // - a new name, or an existing regular file: a file without a name in
  //   the target's folder (O_TMPFILE), or where the system has none a
  //   temporary file beside it, that commit puts in the target's place;
  //   a replaced file keeps its permission bits;
  // - a device or a FIFO: written directly, as it is;
  // - a symbolic link: what it leads to, by the same rules.
  // A directory, a name ending in "/" and an existing file that may not be
  // written (no write permission for this user, or no write bit at all, which
  // stops root too) are refused. Returns 0, or the system's error number
  // (nothing is left behind then). From here until the object goes, SIGINT,
  // SIGTERM, SIGHUP and SIGQUIT remove a temporary name before they end the
  // process.
  int open();
  // The name the output has until the commit; empty while it has none (a
  // file without a name, a device).
  const std::string& temporaryName() const { return plan_.temporary; }
  text::RecordWriter& records();  // valid after a successful open
  int descriptor() const { return fd_; }

  // Ends the records and puts the complete output in place; 0, or the error
  // number of the first write or step that failed (the target is as it was
  // then, and nothing is left beside it).
  int commit();

 private:
  // How the output reaches the target.
  enum class Kind { Unnamed, Temporary, Direct };
  struct Plan {
    Kind kind = Kind::Direct;
    std::string target;     // links followed
    std::string temporary;  // the name beside the target, while there is one
    bool replaces = false;  // an existing regular file
    mode_t mode = 0;        // the permission bits the result gets
    uid_t owner = 0;
    gid_t group = 0;
  };
  int plan();
  int openRegular();
  int finishRegular();
  int linkIntoPlace();
  void startWriting(int fd);

  std::string name_;
  Plan plan_;
  int fd_ = -1;
  bool guarded_ = false;
  std::unique_ptr<files::DescriptorSink> sink_;
  std::unique_ptr<text::RecordWriter> writer_;
  bool committed_ = false;
};

// The name of a temporary file beside target: in its folder, the target's
// name (shortened as needed so that it fits nameMax bytes with the suffix)
// followed by "." and suffix.
std::string temporaryNameBeside(const std::string& target, const std::string& suffix, long nameMax);

}  // namespace lamso5::batch
