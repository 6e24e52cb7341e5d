// The flag a signal handler may set, and the handlers' exchange.
#include "batch/interrupt_request.h"

#include "batch/signal_handlers.h"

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
  handleSignals(interruptingSignals, onInterrupt, previousActions);
}

InterruptRequest::~InterruptRequest() { restoreSignals(interruptingSignals, previousActions); }

bool InterruptRequest::requested() const { return interrupted != 0; }

}  // namespace lamso5::batch
