// Work on a thread of its own while the interpreter looks for Ctrl-C.
#include "interruptible.h"

#include <chrono>
#include <exception>
#include <future>
#include <thread>

namespace lamso5::python {

namespace py = pybind11;

void runInterruptibly(const std::function<void(std::stop_token)>& work) {
  std::stop_source stop;
  std::exception_ptr failure;
  std::promise<void> finished;
  std::future<void> done = finished.get_future();
  bool interrupted = false;
  {
    py::gil_scoped_release unlocked;
    std::thread runner([&] {
      try {
        work(stop.get_token());
      } catch (...) {
        // An exception that left the thread's function would end the program, so it is kept here
        // and rethrown after the join.
        failure = std::current_exception();
      }
      finished.set_value();
    });
    while (done.wait_for(std::chrono::milliseconds(100)) != std::future_status::ready) {
      // PyErr_CheckSignals needs the interpreter lock. It is held only for the check, so other
      // Python threads can run between checks.
      const py::gil_scoped_acquire locked;
      if (PyErr_CheckSignals() != 0) {
        interrupted = true;
        stop.request_stop();
        break;
      }
    }
    runner.join();
  }
  // An interrupt takes precedence over a failure of the work. The lock is held again here, as
  // picking up the pending Python error requires.
  if (interrupted) throw py::error_already_set();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace lamso5::python
