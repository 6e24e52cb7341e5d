// The progress line: its words for one and for several data sets, its
// rate, how often it is rewritten, and that a disabled one says nothing.
#include "batch/progress_line.h"

#include <gtest/gtest.h>

#include "text/string_sink.h"

namespace lamso5::batch {
namespace {

using namespace std::chrono_literals;

TEST(ProgressLine, CountsInWordsAndRateAndIsRewrittenInPlace) {
  text::StringSink sink;
  const ProgressLine::Clock::time_point start = ProgressLine::Clock::now();
  ProgressLine progress(sink, true, start);
  progress.update(1, start + 500ms);
  EXPECT_EQ(sink.bytes(), "\rlamso5: 1 data set done, 2.0 per second\x1b[K");
  progress.update(2, start + 600ms);
  EXPECT_EQ(sink.bytes(), "\rlamso5: 1 data set done, 2.0 per second\x1b[K") << "not again within 200 ms";
  progress.update(3, start + 1000ms);
  progress.clear();
  EXPECT_EQ(sink.bytes(),
            "\rlamso5: 1 data set done, 2.0 per second\x1b[K"
            "\rlamso5: 3 data sets done, 3.0 per second\x1b[K"
            "\r\x1b[K");
  const std::string shown = sink.bytes();
  progress.clear();
  EXPECT_EQ(sink.bytes(), shown) << "a line already cleared is not cleared again";
}

TEST(ProgressLine, DisabledWritesNothing) {
  text::StringSink sink;
  ProgressLine progress(sink, false);
  progress.update(5);
  progress.clear();
  EXPECT_EQ(sink.bytes(), "");
}

}  // namespace
}  // namespace lamso5::batch
