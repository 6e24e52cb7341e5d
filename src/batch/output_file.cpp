// The output file written under a temporary name and committed by a rename,
// with the signal watcher that removes it on an interruption.
#include "batch/output_file.h"

#include <pthread.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <thread>
#include <utility>

namespace lamso5::batch {

// While it lives, SIGINT, SIGTERM and SIGHUP are blocked in the calling
// thread and in the threads it starts; a watcher thread takes them,
// removes the temporary output file and ends the process by the signal.
class TemporaryFileGuard {
 public:
  explicit TemporaryFileGuard(std::string path) : path_(std::move(path)) {
    sigemptyset(&signals_);
    for (int s : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&signals_, s);
    pthread_sigmask(SIG_BLOCK, &signals_, &previous_);
    watcher_ = std::thread([this] { watch(); });
  }
  ~TemporaryFileGuard() {
    finished_ = true;
    pthread_kill(watcher_.native_handle(), SIGTERM);
    watcher_.join();
    // A signal that came meanwhile is still pending and acts now.
    pthread_sigmask(SIG_SETMASK, &previous_, nullptr);
  }
  TemporaryFileGuard(const TemporaryFileGuard&) = delete;
  TemporaryFileGuard& operator=(const TemporaryFileGuard&) = delete;

 private:
  void watch() {
    int received = 0;
    while (sigwait(&signals_, &received) != 0) {
    }
    if (finished_) return;
    ::unlink(path_.c_str());
    ::signal(received, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, received);
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    ::raise(received);
    ::_exit(128 + received);
  }

  std::string path_;
  sigset_t signals_;
  sigset_t previous_;
  std::atomic<bool> finished_{false};
  std::thread watcher_;
};

namespace {

// A name the channel takes as a path, never as a DOS device or a name to
// match in another letter case.
std::string pathForChannel(const std::string& path) {
  return path.find('/') == std::string::npos ? "./" + path : path;
}

// The mode a newly created file gets: read and write for all, less the
// process's umask.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

OutputFile::OutputFile(std::string target)
    : target_(std::move(target)), channel_("batchOutput", textio::DeviceContext{}) {}

OutputFile::~OutputFile() {
  channel_.close();
  if (!temporary_.empty() && !committed_) ::unlink(temporary_.c_str());
}

int OutputFile::open() {
  std::string temporary = target_ + ".XXXXXX";
  // mkstemp creates a name no one else has, beside the target so that the
  // rename stays within one file system.
  const int fd = ::mkstemp(temporary.data());
  if (fd < 0) return errno;
  ::close(fd);
  temporary_ = std::move(temporary);
  mode_ = newFileMode();
  guard_ = std::make_unique<TemporaryFileGuard>(temporary_);
  if (const int error = channel_.openForWriting(pathForChannel(temporary_)); error != 0) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
    return error;
  }
  return 0;
}

textio::RecordWriter& OutputFile::records() { return channel_.records(); }

int OutputFile::commit() {
  const bool written = channel_.writesSucceeded();
  const int closeError = channel_.close();
  int error = !written ? (closeError != 0 ? closeError : EIO) : closeError;
  if (error == 0 && ::chmod(temporary_.c_str(), mode_) != 0) error = errno;
  if (error == 0 && ::rename(temporary_.c_str(), target_.c_str()) != 0) error = errno;
  if (error != 0) {
    ::unlink(temporary_.c_str());
    temporary_.clear();
    return error;
  }
  committed_ = true;
  return 0;
}

}  // namespace lamso5::batch
