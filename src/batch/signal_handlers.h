// Handlers put in place for a few signals and taken away again, leaving a
// signal the caller ignores (as under nohup) ignored.
#pragma once

#include <csignal>
#include <span>

namespace lamso5::batch {

// Sets handler for each of signals that is not ignored; previous[i] gets
// what signals[i] had.
void handleSignals(std::span<const int> signals, void (*handler)(int), std::span<struct sigaction> previous);
// Puts back what handleSignals replaced.
void restoreSignals(std::span<const int> signals, std::span<const struct sigaction> previous);

}  // namespace lamso5::batch
