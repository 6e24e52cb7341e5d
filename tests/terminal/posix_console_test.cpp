// The POSIX console on plain byte streams (the terminal case is covered by
// the end-to-end tests in a pseudo-terminal).
#include "terminal/posix_console.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <string>

namespace lamso5::terminal {
namespace {

// Drives PosixConsole over pipes, with standard output standing in where the output is not
// examined. A Pipe owns both of its descriptors, and closing the writer gives the console its end
// of input. The tests cover timed and untimed reads, output that is held back, and pauses that can
// be switched off.
struct Pipe {
  int fds[2] = {-1, -1};
  Pipe() { EXPECT_EQ(pipe(fds), 0); }
  ~Pipe() {
    closeWriter();
    if (fds[0] >= 0) close(fds[0]);
  }
  void closeWriter() {
    if (fds[1] >= 0) close(fds[1]);
    // The -1 marks the end as closed, so the destructor does not close the same number twice after
    // closeWriter or drain.
    fds[1] = -1;
  }
  std::string drain() {
    std::string s;
    char buffer[256];
    // While a write end is open, read would block on the empty pipe instead of returning 0.
    closeWriter();
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) s.append(buffer, static_cast<std::size_t>(n));
    return s;
  }
};

TEST(PosixConsoleTest, PipedKeysThenEndOfInput) {
  Pipe keys;
  ASSERT_EQ(write(keys.fds[1], "1\xE9", 2), 2);
  PosixConsole console({false, keys.fds[0], STDOUT_FILENO});
  EXPECT_FALSE(console.rawMode());
  EXPECT_EQ(console.readByte(), '1');
  // A high byte comes back as 233, not as a negative value that could be confused with -1.
  EXPECT_EQ(console.readByte(), 0xE9);
  EXPECT_EQ(console.readByte(0), -1) << "nothing there yet";
  keys.closeWriter();
  EXPECT_EQ(console.readByte(50), -1) << "a timed read at the end does not throw";
  EXPECT_THROW(console.readByte(), InputClosed);
  EXPECT_THROW(console.readByte(), InputClosed) << "and keeps saying so";
}

TEST(PosixConsoleTest, OutputIsHeldUntilAReadOrFlush) {
  Pipe keys, screen;
  ASSERT_EQ(write(keys.fds[1], "x", 1), 1);
  {
    PosixConsole console({false, keys.fds[0], screen.fds[1]});
    EXPECT_TRUE(console.writeBytes("prompt"));
    EXPECT_EQ(console.readByte(), 'x');
    // No read follows, so the console's destructor has to send this before drain is called.
    EXPECT_TRUE(console.writeBytes(" tail"));
  }
  EXPECT_EQ(screen.drain(), "prompt tail") << "flushed before the read and at the end";
}

TEST(PosixConsoleTest, PausesSleepUnlessDisabled) {
  Pipe keys;
  using Clock = std::chrono::steady_clock;
  PosixConsole slow({true, keys.fds[0], STDOUT_FILENO});
  auto start = Clock::now();
  slow.pause(2);
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(190));
  PosixConsole fast({false, keys.fds[0], STDOUT_FILENO});
  start = Clock::now();
  // At the rate checked above, 50 units would take at least 4.75 seconds.
  fast.pause(50);
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1000));
}

}  // namespace
}  // namespace lamso5::terminal
