// A byte sink for tests that keeps every byte written to it, to be compared
// with what a record writer or a channel should have produced.
#pragma once

#include <string>
#include <string_view>

#include "textio/byte_sink.h"

namespace lamso5::testsupport {

class StringSink : public textio::ByteSink {
 public:
  // A refusing sink still keeps the bytes, so a test can see what was tried.
  explicit StringSink(bool accepts = true) : accepts_(accepts) {}
  bool writeBytes(std::string_view bytes) override {
    bytes_ += bytes;
    return accepts_;
  }
  const std::string& bytes() const { return bytes_; }

 private:
  bool accepts_;
  std::string bytes_;
};

}  // namespace lamso5::testsupport
