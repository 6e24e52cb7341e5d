// sigaction for a list of signals.
#include "batch/signal_handlers.h"

namespace lamso5::batch {

void handleSignals(std::span<const int> signals, void (*handler)(int), std::span<struct sigaction> previous) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  action.sa_handler = handler;
  for (std::size_t i = 0; i < signals.size(); ++i) {
    // Asking with a null new action only reads the current setting, so previous[i] is filled even
    // for a signal left ignored and restoreSignals can put back every entry; previous must be at
    // least as long as signals.
    sigaction(signals[i], nullptr, &previous[i]);
    if (previous[i].sa_handler != SIG_IGN) sigaction(signals[i], &action, nullptr);
  }
}

void restoreSignals(std::span<const int> signals, std::span<const struct sigaction> previous) {
  for (std::size_t i = 0; i < signals.size(); ++i) sigaction(signals[i], &previous[i], nullptr);
}

}  // namespace lamso5::batch
