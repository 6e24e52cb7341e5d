// "N data sets done, R per second" on one line of standard error that is
// rewritten in place while the batch command runs.
#pragma once

#include <chrono>
#include <string>

#include "text/byte_sink.h"

namespace lamso5::batch {

class ProgressLine {
 public:
  using Clock = std::chrono::steady_clock;

  // A disabled line writes nothing at all. `noun` names what is counted
  // ("data set", "sample"; an s is added for more than one).
  ProgressLine(text::ByteSink& sink, bool enabled, Clock::time_point start = Clock::now(),
               std::string noun = "data set");

  // Shows the count, at most every 200 ms.
  void update(long done, Clock::time_point now = Clock::now());
  // Removes the line, so that what follows starts at the left margin.
  void clear();

 private:
  text::ByteSink& sink_;
  bool enabled_;
  std::string noun_;
  bool visible_ = false;
  Clock::time_point start_;
  Clock::time_point shown_{};
};

}  // namespace lamso5::batch
