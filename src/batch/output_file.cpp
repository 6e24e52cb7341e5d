// The batch output file: a file without a name (or a temporary one) linked
// or renamed into place once complete, or a device or FIFO written directly;
// a signal that ends the run removes a temporary name first.
#include "batch/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <random>

#include "batch/signal_handlers.h"

namespace lamso5::batch {
namespace {

// ---------------------------------------------------------------------------
// The signal guard

// The signals that end a run and would otherwise leave a temporary name.
constexpr std::array<int, 4> endingSignals = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};

// A handler takes no arguments, so the one guarded name lives here. It is
// changed only while the flag is down.
char guardedName[PATH_MAX + 1];
std::atomic<bool> guarding{false};
std::array<struct sigaction, endingSignals.size()> previousActions;

void onEndingSignal(int signal) {
  if (guarding.load()) ::unlink(guardedName);
  // The default action ends the process once the handler returns.
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

// A signal the caller chose to ignore (nohup) stays ignored.
void installGuard() { handleSignals(endingSignals, onEndingSignal, previousActions); }

void removeGuard() { restoreSignals(endingSignals, previousActions); }

void guardName(const std::string& name) {
  guarding = false;
  std::strncpy(guardedName, name.c_str(), PATH_MAX);
  guardedName[PATH_MAX] = '\0';
  guarding = name.size() <= PATH_MAX;
}

void releaseName() { guarding = false; }

// Blocks the ending signals while a name is being created and guarded.
class SignalsHeld {
 public:
  SignalsHeld() {
    sigset_t held;
    sigemptyset(&held);
    for (int s : endingSignals) sigaddset(&held, s);
    pthread_sigmask(SIG_BLOCK, &held, &previous_);
  }
  ~SignalsHeld() { pthread_sigmask(SIG_SETMASK, &previous_, nullptr); }
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t previous_;
};

// ---------------------------------------------------------------------------
// Names

std::string folderOf(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

long nameMaxIn(const std::string& folder) {
  const long max = ::pathconf(folder.c_str(), _PC_NAME_MAX);
  return max > 0 ? max : NAME_MAX;
}

// The file the symbolic links from name lead to; it need not exist.
int followLinks(const std::string& name, std::string& path) {
  path = name;
  for (int hops = 0; hops < 40; ++hops) {
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0 || !S_ISLNK(info.st_mode)) return 0;
    std::string link(PATH_MAX, '\0');
    const ssize_t length = ::readlink(path.c_str(), link.data(), link.size());
    if (length < 0) return errno;
    link.resize(static_cast<std::size_t>(length));
    const std::size_t slash = path.rfind('/');
    path = link.front() == '/' || slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
  }
  return ELOOP;
}

std::string randomSuffix() {
  static constexpr char letters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
  static thread_local std::minstd_rand generator{std::random_device{}()};
  std::string suffix(6, 'x');
  for (char& c : suffix) c = letters[generator() % (sizeof letters - 1)];
  return suffix;
}

// The mode a newly created file gets: read and write for all, less the
// process's umask.
mode_t newFileMode() {
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return 0666 & ~mask;
}

}  // namespace

std::string temporaryNameBeside(const std::string& target, const std::string& suffix, long nameMax) {
  const std::size_t slash = target.rfind('/');
  const std::string folder = slash == std::string::npos ? "" : target.substr(0, slash + 1);
  std::string name = target.substr(folder.size());
  const std::size_t room = nameMax > static_cast<long>(suffix.size()) + 1 ? nameMax - suffix.size() - 1 : 0;
  if (name.size() > room) {
    name.resize(room);
    // Not in the middle of a UTF-8 character: a last character cut short goes.
    std::size_t start = name.size();
    while (start > 0 && (static_cast<unsigned char>(name[start - 1]) & 0xC0) == 0x80) --start;
    if (start > 0) {
      const unsigned char lead = static_cast<unsigned char>(name[start - 1]);
      const std::size_t length = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
      if (name.size() - (start - 1) < length) name.resize(start - 1);
    }
  }
  return folder + name + "." + suffix;
}

OutputFile::OutputFile(std::string target) : name_(std::move(target)) {}

OutputFile::~OutputFile() {
  writer_.reset();
  sink_.reset();
  if (fd_ >= 0) ::close(fd_);
  if (!committed_ && !plan_.temporary.empty()) ::unlink(plan_.temporary.c_str());
  if (guarded_) {
    releaseName();
    removeGuard();
  }
}

int OutputFile::open() {
  if (const int error = plan(); error != 0) return error;
  if (plan_.kind != Kind::Direct) return openRegular();
  const int fd = ::open(plan_.target.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return errno;
  startWriting(fd);
  return 0;
}

// What the name stands for and how it is to be written.
int OutputFile::plan() {
  struct stat info {};
  if (name_.empty()) return ENOENT;
  if (::stat(name_.c_str(), &info) == 0) {
    if (S_ISDIR(info.st_mode)) return EISDIR;
    if (!S_ISREG(info.st_mode)) {
      plan_.kind = Kind::Direct;
      plan_.target = name_;
      return 0;
    }
    if (::access(name_.c_str(), W_OK) != 0) return errno;
    if ((info.st_mode & 0222) == 0) return EACCES;
    plan_.replaces = true;
    plan_.mode = info.st_mode & 07777;
    plan_.owner = info.st_uid;
    plan_.group = info.st_gid;
  } else if (errno != ENOENT) {
    return errno;
  } else if (name_.back() == '/') {
    return EISDIR;  // a name for a folder, not a file
  } else {
    plan_.mode = newFileMode();
  }
  plan_.kind = Kind::Unnamed;
  return followLinks(name_, plan_.target);
}

int OutputFile::openRegular() {
  const std::string folder = folderOf(plan_.target);
  installGuard();
  guarded_ = true;
  int fd = ::open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
  if (fd < 0 && errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return errno;
  if (fd < 0) {
    // No files without names here: a named one, guarded from the start.
    plan_.kind = Kind::Temporary;
    std::string temporary = temporaryNameBeside(plan_.target, "XXXXXX", nameMaxIn(folder));
    const SignalsHeld held;
    fd = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (fd < 0) return errno;
    plan_.temporary = temporary;
    guardName(plan_.temporary);
  }
  startWriting(fd);
  return 0;
}

void OutputFile::startWriting(int fd) {
  fd_ = fd;
  sink_ = std::make_unique<files::DescriptorSink>(fd, 1 << 16);
  writer_ = std::make_unique<text::RecordWriter>(*sink_, text::Carriage::DiskFile);
}

text::RecordWriter& OutputFile::records() { return *writer_; }

int OutputFile::commit() {
  if (fd_ < 0) return EBADF;
  writer_->finish();
  int error = sink_->flush() ? 0 : sink_->error();
  if (error == 0 && writer_->failed()) error = EIO;
  if (error == 0 && plan_.kind != Kind::Direct) error = finishRegular();
  const int closed = ::close(fd_);
  if (error == 0 && closed != 0) error = errno;
  fd_ = -1;
  if (error == 0 && !plan_.temporary.empty() && ::rename(plan_.temporary.c_str(), plan_.target.c_str()) != 0)
    error = errno;
  if (error == 0) releaseName();  // the temporary name is gone
  committed_ = error == 0;
  return error;
}

int OutputFile::finishRegular() {
  if (::fchmod(fd_, plan_.mode) != 0) return errno;
  // Root gives a replaced file back to its owner. Where the file system
  // keeps no owners the file is still complete, so a refusal is no failure.
  if (plan_.replaces && ::geteuid() == 0 && ::fchown(fd_, plan_.owner, plan_.group) != 0) {
  }
  return plan_.kind == Kind::Unnamed ? linkIntoPlace() : 0;
}

// Gives the unnamed file a temporary name beside the target, for the
// rename that replaces the target in one step.
int OutputFile::linkIntoPlace() {
  const std::string self = "/proc/self/fd/" + std::to_string(fd_);
  const long nameMax = nameMaxIn(folderOf(plan_.target));
  for (int attempt = 0; attempt < 100; ++attempt) {
    const std::string name = temporaryNameBeside(plan_.target, randomSuffix(), nameMax);
    guardName(name);
    int linked = ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW);
    // Without /proc, the descriptor itself (a privilege some systems grant).
    if (linked != 0 && errno == ENOENT) linked = ::linkat(fd_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH);
    if (linked == 0) {
      plan_.temporary = name;
      return 0;
    }
    releaseName();
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

}  // namespace lamso5::batch
