// Long work in C++ that Ctrl-C in the interpreter stops: the work runs on a
// thread of its own with the interpreter lock released.
#pragma once

#include <functional>
#include <stop_token>

#include <pybind11/pybind11.h>

namespace lamso5::python {

// Runs work, looking for a signal every tenth of a second meanwhile: on one
// the work is asked to stop, and once it has, the signal's exception
// (KeyboardInterrupt) is raised. The work's own exception is rethrown.
void runInterruptibly(const std::function<void(std::stop_token)>& work);

}  // namespace lamso5::python
