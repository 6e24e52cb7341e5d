// The batch command's progress line.
#include "batch/progress_line.h"

#include <cstdio>

namespace lamso5::batch {

// Keeps one terminal line up to date: update redraws it over itself, and clear erases it only when
// one is showing.
ProgressLine::ProgressLine(text::ByteSink& sink, bool enabled, Clock::time_point start, std::string noun)
    : sink_(sink), enabled_(enabled), noun_(std::move(noun)), start_(start) {}

void ProgressLine::update(long done, Clock::time_point now) {
  if (!enabled_) return;
  // A count that comes too soon is dropped; a later update carries the newer total.
  if (now - shown_ < std::chrono::milliseconds(200)) return;
  shown_ = now;
  const double seconds = std::chrono::duration<double>(now - start_).count();
  char line[128];
  // The closing escape erases what a longer earlier line left behind; 1 done after 0.5 s gives 2.0
  // per second.
  std::snprintf(line, sizeof line, "\rlamso5: %ld %.40s%s done, %.1f per second\x1b[K", done, noun_.c_str(),
                done == 1 ? "" : "s", seconds > 0 ? done / seconds : 0.0);
  sink_.writeBytes(line);
  visible_ = true;
}

void ProgressLine::clear() {
  if (visible_) sink_.writeBytes("\r\x1b[K");
  visible_ = false;
}

}  // namespace lamso5::batch
