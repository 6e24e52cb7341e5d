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

// Reads blocks into text until enough says so or the descriptor ends.
template <typename Enough>
int readUntil(int fd, std::string& text, Enough enough) {
  char block[65536];
  while (!enough(text)) {
    const ssize_t got = ::read(fd, block, sizeof block);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (text.size() + static_cast<std::size_t>(got) > largestInput) return EFBIG;
    text.append(block, static_cast<std::size_t>(got));
  }
  return 0;
}

int readToEnd(int fd, std::string& text) {
  return readUntil(fd, text, [](const std::string&) { return false; });
}

// Whether text holds a byte that is neither a blank nor a line end, after
// a byte order mark.
bool holdsContent(const std::string& text) {
  const std::size_t from = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;
  return text.find_first_not_of(" \t\r\n", from) != std::string::npos;
}

int checkedDescriptor(int fd) {
  struct stat info {};
  return ::fstat(fd, &info) != 0 ? errno : S_ISDIR(info.st_mode) ? EISDIR : 0;
}

}  // namespace

std::string plainPath(const std::string& path) { return path.starts_with('/') ? path : "./" + path; }

int readWholeDescriptor(int fd, std::string& text) {
  text.clear();
  int error = checkedDescriptor(fd);
  if (error == 0) error = readToEnd(fd, text);
  if (error != 0) text.clear();
  return error;
}

int readFileStart(int fd, std::string& text) {
  text.clear();
  int error = checkedDescriptor(fd);
  // Three bytes at least, so that a byte order mark split across reads is
  // still seen whole.
  if (error == 0) error = readUntil(fd, text, [](const std::string& t) { return t.size() >= 3 && holdsContent(t); });
  if (error != 0) text.clear();
  return error;
}

int readRestOfFile(int fd, std::string& text) { return readToEnd(fd, text); }

int readWholeFile(const std::string& path, std::string& text) {
  text.clear();
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return errno;
  const int error = readWholeDescriptor(fd, text);
  ::close(fd);
  return error;
}

}  // namespace lamso5::files
