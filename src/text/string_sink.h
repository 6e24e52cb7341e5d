// A byte sink that keeps what is written to it in a string: blocks of
// output built in memory before they go out, and what tests compare.
#pragma once

#include <string>
#include <string_view>

#include "text/byte_sink.h"

namespace lamso5::text {

class StringSink : public ByteSink {
 public:
  // Keeps the bytes itself. A refusing sink still keeps them, so that a
  // test can see what was tried.
  explicit StringSink(bool accepts = true) : text_(own_), accepts_(accepts) {}
  // Appends the bytes to target, which must outlive the sink.
  explicit StringSink(std::string& target) : text_(target) {}
  StringSink(const StringSink&) = delete;
  StringSink& operator=(const StringSink&) = delete;

  bool writeBytes(std::string_view bytes) override {
    text_ += bytes;
    return accepts_;
  }
  const std::string& bytes() const { return text_; }

 private:
  std::string own_;
  std::string& text_;
  bool accepts_ = true;
};

}  // namespace lamso5::text
