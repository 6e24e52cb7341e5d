// "N data sets done, R per second" on one line of standard error that is
// rewritten in place while the batch command runs.
#pragma once

#include <chrono>

#include "textio/byte_sink.h"

namespace lamso5::batch {

class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;

  // A disabled line writes nothing at all.
  ProgressLine(textio::ByteSink& sink, bool enabled, Clock::time_point start = Clock::now());

  // Shows the count, at most every 200 ms.
  void update(long done, Clock::time_point now = Clock::now());
  // Removes the line, so that what follows starts at the left margin.
  void clear();

 private:
  textio::ByteSink& sink_;
  bool enabled_;
  bool visible_ = false;
  Clock::time_point start_;
  Clock::time_point shown_{};
};

}  // namespace lamso5::batch
