// Files named by plain paths.
#include "files/plain_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

namespace lamso5::files {
namespace {

// Reads to the end of the descriptor; 0, or the system's error number.
// Data and problem files are some kilobytes; a source without end
// (/dev/zero, a runaway generator on a pipe) stops here instead of taking
// all the memory there is.
constexpr std::size_t largestInput = std::size_t{1} << 28;

int readToEnd(int fd, std::string& text) {
  char block[65536];
  for (;;) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got == 0) return 0;
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (text.size() + static_cast<std::size_t>(got) > largestInput) return EFBIG;
    text.append(block, static_cast<std::size_t>(got));
  }
}

}  // namespace

std::string plainPath(const std::string& path) { return path.starts_with('/') ? path : "./" + path; }

int readWholeDescriptor(int fd, std::string& text) {
  text.clear();
  struct stat info {};
  const int error = ::fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : readToEnd(fd, text);
  if (error != 0) text.clear();
  return error;
}

int readWholeFile(const std::string& path, std::string& text) {
  text.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = readWholeDescriptor(fd, text);
  ::close(fd);
  return error;
}

}  // namespace lamso5::files
