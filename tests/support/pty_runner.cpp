// The pseudo-terminal runner of the end-to-end tests.
#include "support/pty_runner.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>

namespace lamso5::testsupport {
namespace {

// Runs a child program on a new pseudo-terminal and watches it from the master side. The
// constructor prepares the slave's size and modes before forking; send writes keys, and pump moves
// output into both the raw text and the screen model. Both wait methods loop over short pumps, so
// output keeps being read while they wait. The exit status is stored once, since a child can be
// reaped only once, and is folded into one number: SIGTERM (15) gives 143.
int decodeStatus(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

using Clock = std::chrono::steady_clock;

// Clamped at 0 because poll takes a negative timeout as "wait for ever".
int millisecondsLeft(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left > 0 ? static_cast<int>(left) : 0;
}

[[noreturn]] void execInChild(int slave, const std::string& program, const std::vector<std::string>& args,
                              const std::string& dir, const std::string& stdinFile) {
  // A new session has no controlling terminal, which TIOCSCTTY requires; with the pty in that
  // role, a typed Ctrl-C becomes a SIGINT for the program.
  setsid();
  ioctl(slave, TIOCSCTTY, 0);
  int input = slave;
  // Opened before the chdir, so a relative stdinFile is resolved against the test's own directory.
  if (!stdinFile.empty()) input = open(stdinFile.c_str(), O_RDONLY);
  dup2(input, 0);
  dup2(slave, 1);
  dup2(slave, 2);
  if (chdir(dir.c_str()) != 0) _exit(126);
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  execv(program.c_str(), argv.data());
  _exit(127);
}

}  // namespace

PtyRunner::PtyRunner(const std::string& program, const std::vector<std::string>& args,
                     const std::string& workingDirectory, const std::string& stdinFile, int rows,
                     int columns) {
  master_ = posix_openpt(O_RDWR | O_NOCTTY);
  // An early return leaves pid_ at -1, so started() is false; the destructor closes whatever was
  // opened.
  if (master_ < 0 || grantpt(master_) != 0 || unlockpt(master_) != 0) return;
  slave_ = open(ptsname(master_), O_RDWR | O_NOCTTY);
  if (slave_ < 0) return;
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  ioctl(slave_, TIOCSWINSZ, &size);
  termios modes{};
  tcgetattr(slave_, &modes);
  modes.c_lflag |= ECHO | ICANON | ISIG | IEXTEN;
  modes.c_iflag |= ICRNL;
  modes.c_oflag |= OPOST | ONLCR;
  tcsetattr(slave_, TCSANOW, &modes);
  // Read back instead of copied, because tcsetattr may succeed after applying only some of the
  // changes.
  tcgetattr(slave_, &initial_);
  pid_ = fork();
  if (pid_ == 0) {
    // The hang-up comes only when the last master descriptor closes, so the child must not hold a
    // copy.
    close(master_);
    execInChild(slave_, program, args, workingDirectory, stdinFile);
  }
}

PtyRunner::~PtyRunner() {
  // An empty status_ means the child has not been reaped, so pid_ still belongs to it; the wait
  // after the kill leaves no zombie.
  if (pid_ > 0 && !status_) {
    kill(pid_, SIGKILL);
    int status = 0;
    waitpid(pid_, &status, 0);
  }
  if (master_ >= 0) close(master_);
  if (slave_ >= 0) close(slave_);
}

void PtyRunner::send(std::string_view bytes) {
  while (!bytes.empty() && master_ >= 0) {
    ssize_t n = write(master_, bytes.data(), bytes.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return;
    }
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

void PtyRunner::pump(int timeoutMs) {
  if (master_ < 0) return;
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (;;) {
    pollfd p{master_, POLLIN, 0};
    // Past the deadline this polls with 0, so the loop goes on only while output is ready; pump(0)
    // therefore drains what is waiting.
    int ready = poll(&p, 1, millisecondsLeft(deadline));
    if (ready <= 0) return;
    char buffer[4096];
    ssize_t n = read(master_, buffer, sizeof buffer);
    if (n <= 0) return;
    output_.append(buffer, static_cast<std::size_t>(n));
    screen_.feed(std::string_view(buffer, static_cast<std::size_t>(n)));
  }
}

bool PtyRunner::waitForText(std::string_view text, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  // The screen is checked before any reading, so text left from an earlier step matches at once.
  while (!screen_.contains(text)) {
    if (millisecondsLeft(deadline) == 0) return false;
    pump(std::min(50, millisecondsLeft(deadline)));
  }
  return true;
}

std::optional<int> PtyRunner::waitForExit(int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (!status_ && pid_ > 0) {
    int status = 0;
    if (waitpid(pid_, &status, WNOHANG) == pid_) {
      status_ = decodeStatus(status);
      break;
    }
    if (millisecondsLeft(deadline) == 0) break;
    pump(20);
  }
  // Collects what the program wrote just before it ended.
  pump(0);
  return status_;
}

void PtyRunner::hangUp() {
  // Drained first, as unread output is lost with the master; the -1 then turns send, pump and
  // resize into no-ops.
  pump(0);
  if (master_ >= 0) close(master_);
  master_ = -1;
}

void PtyRunner::signal(int signalNumber) {
  if (pid_ > 0 && !status_) kill(pid_, signalNumber);
}

void PtyRunner::resize(int rows, int columns) {
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows);
  size.ws_col = static_cast<unsigned short>(columns);
  if (master_ >= 0) ioctl(master_, TIOCSWINSZ, &size);
}

termios PtyRunner::currentModes() const {
  termios modes{};
  tcgetattr(slave_, &modes);
  return modes;
}

bool sameModes(const termios& a, const termios& b) {
  return a.c_iflag == b.c_iflag && a.c_oflag == b.c_oflag && a.c_lflag == b.c_lflag &&
         a.c_cflag == b.c_cflag && std::memcmp(a.c_cc, b.c_cc, sizeof a.c_cc) == 0;
}

const std::vector<WayOut>& interruptions() {
  static const std::vector<WayOut> ways = {
      {"Ctrl-C", [](PtyRunner& r) { r.send("\x03"); }, 128 + SIGINT},
      {"SIGTERM", [](PtyRunner& r) { r.signal(SIGTERM); }, 128 + SIGTERM},
      {"SIGHUP", [](PtyRunner& r) { r.signal(SIGHUP); }, 128 + SIGHUP},
  };
  return ways;
}

}  // namespace lamso5::testsupport
