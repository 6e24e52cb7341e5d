// Ctrl-C (SIGINT) and SIGTERM turned into a request that long work looks
// at between items, so that it stops cleanly instead of being killed.
#pragma once

namespace lamso5::batch {

// While it lives, SIGINT and SIGTERM set a flag instead of ending the
// process (a signal the caller ignores, as under nohup, stays ignored);
// the previous handlers come back when it goes. One at a time.
class InterruptRequest {
 public:
  InterruptRequest();
  ~InterruptRequest();
  InterruptRequest(const InterruptRequest&) = delete;
  InterruptRequest& operator=(const InterruptRequest&) = delete;

  // Whether a signal came since the request was made.
  bool requested() const;
};

}  // namespace lamso5::batch
