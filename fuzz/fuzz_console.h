// A console for the fuzz targets: the input is the fuzz bytes, the output
// is dropped, pauses take no time. At the end of the bytes an untimed read
// throws InputClosed, as the real console does at the end of its input, and
// a timed read reports that nothing came.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "terminal/console.h"

namespace lamso5::fuzz {

class FuzzConsole : public terminal::Console {
 public:
  FuzzConsole(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

  bool writeBytes(std::string_view bytes) override {
    written_ += bytes.size();
    return true;
  }
  int readByte(int timeoutMs = -1) override {
    if (at_ < size_) return data_[at_++];
    if (timeoutMs >= 0) return -1;
    throw terminal::InputClosed{};
  }
  void flush() override {}
  void pause(double) override {}

  std::size_t consumed() const { return at_; }
  std::size_t written() const { return written_; }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
  std::size_t written_ = 0;
};

// Stops the fuzzer with a crash report when a property does not hold.
inline void require(bool holds) {
  if (!holds) __builtin_trap();
}

}  // namespace lamso5::fuzz
