// File channels on disk files and on the DOS devices CON, PRN, LPT1 and
// NUL: opening, line reading, buffered record output and closing with the
// status of every step.
#include "files/file_channel.h"

#include "files/descriptor_sink.h"
#include "files/file_names.h"
#include <fcntl.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <algorithm>
#include <optional>
#include <vector>

extern char** environ;

namespace lamso5::files {
namespace {

// How far the look ahead for blank lines at the end of a file goes: some
// thousands of blank lines, and a bound for a source of endless blanks.
constexpr std::size_t BlankLookAhead = 16 * MaxLineLength;

// Where the sinks of an open channel report a failed write: the first one
// is kept for close, and the channel's status shows the latest.
struct WriteFailures {
  int first = 0;
  ChannelStatus* channelStatus = nullptr;
  void note(int error) {
    if (first == 0) first = error;
    *channelStatus = ChannelStatus::system(error);
  }
};

// Buffered output to a disk file, or to the socket on the printer command's
// standard input, that reports its first failure to the channel.
class ChannelSink : public DescriptorSink {
 public:
  ChannelSink(int fd, Kind kind, WriteFailures& failures) : DescriptorSink(fd, kFlushSize, kind), failures_(failures) {}

 private:
  static constexpr std::size_t kFlushSize = 16384;
  void failed(int error) override { failures_.note(error); }

  WriteFailures& failures_;
};

// Output for CON (the console) and NUL (no target: the bytes vanish).
class ForwardSink : public text::ByteSink {
 public:
  ForwardSink(text::ByteSink* target, WriteFailures& failures) : target_(target), failures_(failures) {}
  bool writeBytes(std::string_view bytes) override {
    if (target_ == nullptr || target_->writeBytes(bytes)) return true;
    failures_.note(EIO);
    return false;
  }

 private:
  text::ByteSink* target_;
  WriteFailures& failures_;
};

// Takes the place of a writer's sink while a channel is not open for
// writing: records written then are refused.
class RefusingSink : public text::ByteSink {
 public:
  bool writeBytes(std::string_view) override { return false; }
};

// The printer command's words; it is the program's own setting, never user
// text, and is run directly, without a shell.
std::vector<std::string> commandWords(const std::string& command) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = command.find_first_not_of(" \t", at)) != std::string::npos) {
    const std::size_t end = command.find_first_of(" \t", at);
    words.push_back(command.substr(at, end - at));
    at = end;
  }
  return words;
}

struct SpawnSetup {
  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
  SpawnSetup() {
    posix_spawn_file_actions_init(&actions);
    posix_spawnattr_init(&attributes);
  }
  ~SpawnSetup() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  SpawnSetup(const SpawnSetup&) = delete;
  SpawnSetup& operator=(const SpawnSetup&) = delete;
};

// Starts the printer command reading from input; its own messages would
// disturb the screen, so its output goes to /dev/null.
int spawnPrinter(const std::string& command, int input, pid_t& pid) {
  std::vector<std::string> words = commandWords(command);
  if (words.empty()) return ENOENT;
  std::vector<char*> argv;
  for (auto& w : words) argv.push_back(w.data());
  argv.push_back(nullptr);

  SpawnSetup setup;
  posix_spawn_file_actions_adddup2(&setup.actions, input, STDIN_FILENO);
  posix_spawn_file_actions_addopen(&setup.actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&setup.actions, STDOUT_FILENO, STDERR_FILENO);
  sigset_t none;
  sigset_t defaults;
  sigemptyset(&none);
  sigemptyset(&defaults);
  sigaddset(&defaults, SIGPIPE);
  posix_spawnattr_setsigmask(&setup.attributes, &none);
  posix_spawnattr_setsigdefault(&setup.attributes, &defaults);
  posix_spawnattr_setflags(&setup.attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  return posix_spawnp(&pid, argv[0], &setup.actions, &setup.attributes, argv.data(), environ);
}

// The exit of the printer command: 0 when it succeeded, EIO otherwise.
int waitForPrinter(pid_t pid) {
  int wstatus = 0;
  while (::waitpid(pid, &wstatus, 0) < 0) {
    if (errno != EINTR) return errno;
  }
  return WIFEXITED(wstatus) && WEXITSTATUS(wstatus) == 0 ? 0 : EIO;
}

}  // namespace

struct FileChannel::Impl {
  enum class Mode { Closed, Reading, Writing };

  Mode mode = Mode::Closed;
  Device device = Device::None;
  int fd = -1;      // the file, or the socket to the printer command
  pid_t printer = -1;
  WriteFailures failures;

  // Reading: bytes read ahead of the current line, and how many of them
  // are known to hold no line end.
  std::string readAhead;
  std::size_t readAt = 0;
  std::size_t scanned = 0;

  // Replacing an existing file: its path, and the new file that takes its
  // place once it holds records; both empty otherwise.
  std::string replaced;
  std::string replacement;

  // Writing: the sink and the writer on it.
  std::unique_ptr<text::ByteSink> sink;
  std::optional<text::RecordWriter> writer;
  RefusingSink refusing;
  text::RecordWriter closedWriter{refusing, text::Carriage::DiskFile};

  ChannelSink* descriptorSink() { return dynamic_cast<ChannelSink*>(sink.get()); }

  void startWriting(std::unique_ptr<text::ByteSink> target, text::Carriage kind) {
    sink = std::move(target);
    writer.emplace(*sink, kind);
    mode = Mode::Writing;
  }

  // Fills readAhead from the file; the bytes read (0 at the end), or -1
  // with errno set. A channel on text holds all of it already.
  ssize_t fill() {
    if (fd < 0) return 0;
    char chunk[8192];
    ssize_t n;
    do {
      n = ::read(fd, chunk, sizeof chunk);
    } while (n < 0 && errno == EINTR);
    if (n > 0) {
      readAhead.erase(0, readAt);
      readAt = 0;
      readAhead.append(chunk, static_cast<std::size_t>(n));
    }
    return n;
  }

  // The index of the current line's LF, or the end of a last line without
  // one. The search resumes where the last one stopped, so that a long line
  // is scanned once. Nothing found: status says why.
  std::optional<std::size_t> findLineEnd(ChannelStatus& status) {
    for (;;) {
      const std::size_t end = readAhead.find('\n', readAt + scanned);
      if (end != std::string::npos) {
        scanned = 0;
        return end;
      }
      scanned = readAhead.size() - readAt;
      if (scanned > MaxLineLength + 1) {  // even without a CR it is too long
        status = ChannelStatus::overlongLine();
        return std::nullopt;
      }
      const ssize_t n = fill();
      if (n < 0) {
        status = ChannelStatus::system(errno);
        return std::nullopt;
      }
      if (n == 0) {
        if (scanned == 0) {
          status = ChannelStatus::endOfFile();
          return std::nullopt;
        }
        scanned = 0;
        return readAhead.size();
      }
    }
  }

  // Puts a replacement that holds records without a failure in the place
  // of the file it replaces; on closing, a replacement still waiting (with
  // nothing written, or after a failure) is removed instead.
  void settleReplacement(bool closing) {
    if (replacement.empty()) return;
    if (failures.first == 0 && !writer->failed() && writer->recordsStarted() > 0) {
      if (::rename(replacement.c_str(), replaced.c_str()) == 0) {
        replacement.clear();
        return;
      }
      failures.note(errno);
    }
    if (!closing) return;
    ::unlink(replacement.c_str());
    replacement.clear();
  }

  // Ends the output and releases the file or command; the first error.
  int release() {
    if (mode == Mode::Writing) {
      writer->finish();
      if (auto* d = descriptorSink(); d != nullptr) d->flush();
      settleReplacement(true);
    }
    int error = failures.first;
    if (fd >= 0 && ::close(fd) != 0 && error == 0) error = errno;
    if (printer > 0) {
      const int exit = waitForPrinter(printer);
      if (error == 0) error = exit;
    }
    return error;
  }
};

FileChannel::FileChannel(std::string channelName, DeviceContext devices)
    : channelName_(std::move(channelName)), devices_(std::move(devices)), impl_(newImpl()) {}

FileChannel::~FileChannel() { close(); }

std::unique_ptr<FileChannel::Impl> FileChannel::newImpl() {
  auto impl = std::make_unique<Impl>();
  impl->failures.channelStatus = &status_;
  return impl;
}

bool FileChannel::isOpen() const { return impl_->mode != Impl::Mode::Closed; }

long FileChannel::position() const {
  if (impl_->mode == Impl::Mode::Writing) return impl_->writer->recordsStarted();
  return position_;
}

int FileChannel::close() {
  if (!isOpen()) return 0;
  const int error = impl_->release();
  impl_ = newImpl();
  fileName_.clear();
  position_ = 0;
  return systemStatus(error);
}

int FileChannel::openForReading(std::string_view name) {
  close();
  switch (deviceOf(name)) {
    case Device::Null:
      impl_->device = Device::Null;
      impl_->mode = Impl::Mode::Reading;
      fileName_ = name;
      return systemStatus(0);
    case Device::Console:
    case Device::Printer:
      return systemStatus(EACCES);  // output devices only
    case Device::None: break;
  }
  const std::string path = resolveFileName(name);
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return systemStatus(errno);
  struct stat info {};
  if (::fstat(fd, &info) == 0 && S_ISDIR(info.st_mode)) {
    ::close(fd);
    return systemStatus(EISDIR);
  }
  impl_->fd = fd;
  impl_->mode = Impl::Mode::Reading;
  fileName_ = name;
  return systemStatus(0);
}

void FileChannel::openOnText(std::string_view name, std::string text) {
  close();
  impl_->readAhead = std::move(text);
  impl_->mode = Impl::Mode::Reading;
  fileName_ = name;
  systemStatus(0);
}

void FileChannel::openOnDescriptor(std::string_view name, int fd, std::string alreadyRead) {
  openOnText(name, std::move(alreadyRead));
  impl_->fd = fd;
}

int FileChannel::openForWriting(std::string_view name) {
  close();
  Impl& impl = *impl_;
  impl.device = deviceOf(name);
  switch (impl.device) {
    case Device::Null:
      impl.startWriting(std::make_unique<ForwardSink>(nullptr, impl.failures), text::Carriage::Device);
      break;
    case Device::Console:
      if (devices_.console == nullptr) return systemStatus(ENXIO);
      impl.startWriting(std::make_unique<ForwardSink>(devices_.console, impl.failures), text::Carriage::Device);
      break;
    case Device::Printer:
      if (const int error = openPrinter(); error != 0) return systemStatus(error);
      break;
    case Device::None: {
      const std::string path = resolveFileName(name);
      const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
      if (fd < 0) return systemStatus(errno);
      impl.fd = fd;
      impl.startWriting(std::make_unique<ChannelSink>(fd, DescriptorSink::Kind::Stream, impl.failures), text::Carriage::DiskFile);
      break;
    }
  }
  fileName_ = name;
  return systemStatus(0);
}

int FileChannel::openForReplacing(std::string_view name) {
  const std::string path = resolveFileName(name);
  struct stat info {};
  // New names, devices and whatever is not a regular file are written as
  // they are: there is no old content to keep.
  if (deviceOf(name) != Device::None || ::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode))
    return openForWriting(name);
  close();
  if (::access(path.c_str(), W_OK) != 0) return systemStatus(errno);
  char* real = ::realpath(path.c_str(), nullptr);
  if (real == nullptr) return systemStatus(errno);
  std::string replaced(real);
  std::free(real);
  // Beside the old file, so that the rename stays within its file system.
  std::string replacement = replaced + ".XXXXXX";
  const int fd = ::mkostemp(replacement.data(), O_CLOEXEC);
  if (fd < 0) return systemStatus(errno);
  ::fchmod(fd, info.st_mode & 07777);
  Impl& impl = *impl_;
  impl.fd = fd;
  impl.replaced = std::move(replaced);
  impl.replacement = std::move(replacement);
  impl.startWriting(std::make_unique<ChannelSink>(fd, DescriptorSink::Kind::Stream, impl.failures), text::Carriage::DiskFile);
  fileName_ = name;
  return systemStatus(0);
}

int FileChannel::openPrinter() {
  Impl& impl = *impl_;
  int ends[2];
  if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, ends) != 0) return errno;
  pid_t pid = -1;
  const int error = spawnPrinter(devices_.printerCommand, ends[1], pid);
  ::close(ends[1]);
  if (error != 0) {
    ::close(ends[0]);
    return error;
  }
  ::shutdown(ends[0], SHUT_RD);
  impl.fd = ends[0];
  impl.printer = pid;
  impl.startWriting(std::make_unique<ChannelSink>(ends[0], DescriptorSink::Kind::Socket, impl.failures), text::Carriage::Device);
  return 0;
}

ReadStatus FileChannel::readLine(std::string& line) {
  Impl& impl = *impl_;
  if (impl.mode != Impl::Mode::Reading) {
    status_ = ChannelStatus::system(EBADF);
    return ReadStatus::Error;
  }
  if (status_.failed()) return ReadStatus::Error;  // a failure stays until close
  if (impl.device == Device::Null) {
    status_ = ChannelStatus::endOfFile();
    return ReadStatus::EndOfFile;
  }
  const std::optional<std::size_t> end = impl.findLineEnd(status_);
  if (!end) return status_.failed() ? ReadStatus::Error : ReadStatus::EndOfFile;
  line.assign(impl.readAhead, impl.readAt, *end - impl.readAt);
  if (!line.empty() && line.back() == '\r') line.pop_back();
  if (line.size() > MaxLineLength) {
    status_ = ChannelStatus::overlongLine();
    return ReadStatus::Error;
  }
  impl.readAt = std::min(*end + 1, impl.readAhead.size());
  ++position_;
  status_ = ChannelStatus();
  return ReadStatus::Ok;
}

bool FileChannel::onlyBlankLinesRemain() {
  Impl& impl = *impl_;
  if (impl.mode != Impl::Mode::Reading || status_.failed()) return false;
  if (impl.device == Device::Null) return true;
  std::size_t at = impl.readAt;
  for (;;) {
    if (impl.readAhead.find_first_not_of(" \t\r\n", at) != std::string::npos) return false;
    const std::size_t seen = impl.readAhead.size() - impl.readAt;
    if (seen > BlankLookAhead) return false;
    const ssize_t n = impl.fill();
    if (n < 0) return false;  // the next read reports the failure
    if (n == 0) return true;
    at = impl.readAt + seen;
  }
}

bool FileChannel::flush() {
  if (impl_->mode != Impl::Mode::Writing) return false;
  if (auto* d = impl_->descriptorSink(); d != nullptr) d->flush();
  impl_->settleReplacement(false);
  return writesSucceeded();
}

std::optional<FileIdentity> FileChannel::identity() const {
  const Impl& impl = *impl_;
  if (!impl.replacement.empty()) return identityOfPath(impl.replaced);
  struct stat info {};
  if (impl.fd < 0 || impl.printer > 0 || ::fstat(impl.fd, &info) != 0) return std::nullopt;
  return FileIdentity{info.st_dev, info.st_ino};
}

bool FileChannel::standsFor(const FileIdentity& file) const {
  if (identity() == file) return true;
  return isOpen() && impl_->device == Device::None && identityOf(fileName_) == file;
}

text::RecordWriter& FileChannel::records() {
  if (impl_->mode != Impl::Mode::Writing) return impl_->closedWriter;
  return *impl_->writer;
}

bool FileChannel::writesSucceeded() const {
  return impl_->mode == Impl::Mode::Writing && impl_->failures.first == 0 && !impl_->writer->failed();
}

}  // namespace lamso5::files
