// The POSIX console: raw mode, its restoration on every exit path, buffered
// output and timed byte reads.
#include "terminal/posix_console.h"

#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <exception>

namespace lamso5::terminal {
namespace {

// What the signal, exit and terminate handlers need to put the terminal
// back. Handlers cannot be given arguments, so this one record is static;
// it is written only while no handler can run (before they are installed
// and after raw mode has been left), and only one console owns a terminal.
struct SavedTerminal {
  int fd = -1;
  termios modes{};
  volatile sig_atomic_t active = 0;
};
SavedTerminal saved;

constexpr char ResetText[] = "\x1b[00m\r\n";

void restoreSaved() {
  if (saved.active) {
    tcsetattr(saved.fd, TCSANOW, &saved.modes);
    saved.active = 0;
  }
}

// Ctrl-C, SIGTERM, SIGHUP, SIGQUIT: restore with async-signal-safe calls
// and end the program.
void onTerminatingSignal(int signal) {
  if (saved.active) {
    ssize_t ignored = write(STDOUT_FILENO, ResetText, sizeof ResetText - 1);
    (void)ignored;
  }
  restoreSaved();
  _exit(128 + signal);
}

// Crashes: restore, then let the signal take its default course.
void onFatalSignal(int signal) {
  restoreSaved();
  ::signal(signal, SIG_DFL);
  raise(signal);
}

// Set by SIGWINCH, taken by the next key wait.
volatile sig_atomic_t windowResized = 0;

void onWindowResize(int) { windowResized = 1; }

std::terminate_handler previousTerminate = nullptr;

void onTerminate() {
  restoreSaved();
  if (previousTerminate) previousTerminate();
  std::abort();
}

void installHandlers() {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_handler = onTerminatingSignal;
  for (int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT}) sigaction(s, &action, nullptr);
  action.sa_handler = onFatalSignal;
  for (int s : {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT}) sigaction(s, &action, nullptr);
  // Without SA_RESTART, so that a key wait in poll wakes up for it.
  action.sa_handler = onWindowResize;
  sigaction(SIGWINCH, &action, nullptr);
  previousTerminate = std::set_terminate(onTerminate);
  static bool atExitInstalled = false;
  if (!atExitInstalled) {
    atExitInstalled = true;
    std::atexit(restoreSaved);
  }
}

// Keys one at a time without echo; Ctrl-C still raises SIGINT; CR arrives
// as CR; output passes unchanged (the records send their own CR LF);
// Ctrl-Z is an ordinary key so the program is never stopped in raw mode.
termios rawModes(termios modes) {
  modes.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  modes.c_lflag |= ISIG;
  modes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON | ISTRIP);
  modes.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  modes.c_cc[VMIN] = 1;
  modes.c_cc[VTIME] = 0;
  modes.c_cc[VSUSP] = _POSIX_VDISABLE;
  return modes;
}

}  // namespace

PosixConsole::PosixConsole(PosixConsoleOptions options)
    : options_(options), output_(options.outputFd, 1 << 16) {
  termios modes{};
  if (!isatty(options_.inputFd) || tcgetattr(options_.inputFd, &modes) != 0) return;
  saved.fd = options_.inputFd;
  saved.modes = modes;
  installHandlers();
  saved.active = 1;
  termios raw = rawModes(modes);
  raw_ = tcsetattr(options_.inputFd, TCSANOW, &raw) == 0;
  if (!raw_) saved.active = 0;
}

PosixConsole::~PosixConsole() {
  flush();
  restore();
}

void PosixConsole::restore() {
  if (!raw_) return;
  restoreSaved();
  raw_ = false;
}

bool PosixConsole::writeBytes(std::string_view bytes) { return output_.writeBytes(bytes); }

void PosixConsole::flush() { output_.flush(); }

int PosixConsole::readByte(int timeoutMs) {
  flush();
  for (;;) {
    // Within an escape sequence (a timed read) the resize waits for the key.
    if (timeoutMs < 0 && windowResized) {
      windowResized = 0;
      notifyResize();
      flush();
    }
    pollfd p{options_.inputFd, POLLIN, 0};
    int ready = poll(&p, 1, timeoutMs);
    if (ready < 0 && errno == EINTR) continue;
    if (ready == 0) return -1;
    if (ready < 0) break;
    unsigned char byte = 0;
    ssize_t n = read(options_.inputFd, &byte, 1);
    if (n == 1) return byte;
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    break;
  }
  // End of input, a hang-up or a read error: no key will ever come.
  if (timeoutMs >= 0) return -1;
  throw InputClosed();
}

std::optional<ScreenSize> PosixConsole::screenSize() const {
  winsize size{};
  for (int fd : {options_.outputFd, options_.inputFd})
    if (isatty(fd) && ioctl(fd, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
      return ScreenSize{size.ws_row, size.ws_col};
  return std::nullopt;
}

void PosixConsole::pause(double units) {
  flush();
  if (!options_.pausesEnabled || units <= 0) return;
  double seconds = units * 0.1;
  timespec wait{static_cast<time_t>(seconds), static_cast<long>((seconds - static_cast<time_t>(seconds)) * 1e9)};
  while (nanosleep(&wait, &wait) != 0 && errno == EINTR) {
  }
}

}  // namespace lamso5::terminal
