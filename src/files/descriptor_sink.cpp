// Output to a file descriptor, written whole or failed with the first error.
#include "files/descriptor_sink.h"

#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

namespace lamso5::files {

DescriptorSink::DescriptorSink(int fd, std::size_t bufferSize, Kind kind)
    : fd_(fd), bufferSize_(bufferSize), kind_(kind) {}

DescriptorSink::~DescriptorSink() { flush(); }

bool DescriptorSink::writeBytes(std::string_view bytes) {
  if (error_ != 0) return false;
  // Unbuffered bytes go as they are, with no copy that could fail for want
  // of memory (the message that says so among them).
  if (bufferSize_ == 0 && buffer_.empty()) return writeAll(bytes);
  buffer_ += bytes;
  return buffer_.size() < bufferSize_ || flush();
}

bool DescriptorSink::flush() {
  writeAll(buffer_);
  buffer_.clear();
  return error_ == 0;
}

bool DescriptorSink::writeAll(std::string_view bytes) {
  std::size_t done = 0;
  while (error_ == 0 && done < bytes.size()) {
    const long n = writeSome(bytes.data() + done, bytes.size() - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      // A write that takes nothing would be retried for ever.
      error_ = n < 0 ? errno : EIO;
      failed(error_);
    }
  }
  return error_ == 0;
}

long DescriptorSink::writeSome(const char* data, std::size_t size) {
  if (kind_ == Kind::Socket) return ::send(fd_, data, size, MSG_NOSIGNAL);
  return ::write(fd_, data, size);
}

}  // namespace lamso5::files
