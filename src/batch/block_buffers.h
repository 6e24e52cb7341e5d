// The text buffers the batch command's blocks are formatted into, handed
// round between the workers and the writer.
#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace lamso5::batch {

// Buffers a worker formats a block into and the writer gives back once the
// block is written: a long run reuses the same few buffers, with their
// room, instead of each block taking memory of its own in one thread and
// giving it back to the system from another (which stalls every thread).
class BlockBuffers {
 public:
  // kept: at most this many buffers wait to be reused.
  explicit BlockBuffers(std::size_t kept) : kept_(kept) {}

  // An empty buffer, with room from an earlier block where there is one.
  std::string take() {
    std::lock_guard lock(mutex_);
    if (free_.empty()) return {};
    std::string buffer = std::move(free_.back());
    free_.pop_back();
    buffer.clear();
    return buffer;
  }

  void giveBack(std::string buffer) {
    std::lock_guard lock(mutex_);
    if (free_.size() < kept_ && buffer.capacity() > 0) free_.push_back(std::move(buffer));
  }

 private:
  const std::size_t kept_;
  std::mutex mutex_;
  std::vector<std::string> free_;
};

}  // namespace lamso5::batch
