// Output to a file descriptor: a disk file, a device, a pipe or socket,
// the terminal. Everything handed over is written, retrying after a signal;
// the first refusal is kept and ends the output.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/byte_sink.h"

namespace lamso5::files {

class DescriptorSink : public text::ByteSink {
 public:
  // A socket is written without SIGPIPE: a reader that has gone away gives
  // an error instead of ending the program.
  enum class Kind { Stream, Socket };

  // Bytes are held until bufferSize of them are waiting (0: none are held)
  // or until flush. The descriptor stays the caller's to close.
  DescriptorSink(int fd, std::size_t bufferSize, Kind kind = Kind::Stream);
  ~DescriptorSink() override;  // flushes
  DescriptorSink(const DescriptorSink&) = delete;
  DescriptorSink& operator=(const DescriptorSink&) = delete;

  // False once the system has refused bytes; nothing is written after that.
  bool writeBytes(std::string_view bytes) override;
  // Hands every held byte to the system; false after a refusal.
  bool flush();
  // The system's error number of the first refusal, or 0.
  int error() const { return error_; }

 protected:
  // Told of the first refusal, once.
  virtual void failed(int /*error*/) {}

 private:
  bool writeAll(std::string_view bytes);
  long writeSome(const char* data, std::size_t size);

  int fd_;
  std::size_t bufferSize_;
  Kind kind_;
  std::string buffer_;
  int error_ = 0;
};

}  // namespace lamso5::files
