// The flag a signal handler may set, and the handlers' exchange.
#include "batch/interrupt_request.h"

#include <array>
#include <csignal>

namespace lamso5::batch {
namespace {

constexpr std::array<int, 2> interruptingSignals = {SIGINT, SIGTERM};

volatile std::sig_atomic_t interrupted = 0;
std::array<struct sigaction, interruptingSignals.size()> previousActions;

void onInterrupt(int) { interrupted = 1; }

}  // namespace

InterruptRequest::InterruptRequest() {
  interrupted = 0;
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  action.sa_handler = onInterrupt;
  for (std::size_t i = 0; i < interruptingSignals.size(); ++i) {
    sigaction(interruptingSignals[i], nullptr, &previousActions[i]);
    if (previousActions[i].sa_handler != SIG_IGN) sigaction(interruptingSignals[i], &action, nullptr);
  }
}

InterruptRequest::~InterruptRequest() {
  for (std::size_t i = 0; i < interruptingSignals.size(); ++i)
    sigaction(interruptingSignals[i], &previousActions[i], nullptr);
}

bool InterruptRequest::requested() const { return interrupted != 0; }

}  // namespace lamso5::batch
