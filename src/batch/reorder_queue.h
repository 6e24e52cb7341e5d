// The reorder queue of the batch command: data sets go out in input order,
// whichever worker finishes first, with a bounded number in flight.
#pragma once

#include <condition_variable>
#include <deque>
#include <mutex>
#include <optional>
#include <utility>
#include <vector>

namespace lamso5::batch {

// The order between workers that each read, analyse and write: a worker
// reads an item (one at a time, under the caller's own lock on the input)
// and has it numbered, analyses it, and puts it in its place; the worker
// that completes the next item to write writes it and every one after it
// that is done, while the others go on. Nobody hands work to a thread that
// sleeps, so a run costs no wake-ups but where the bound makes a reader
// wait: at most `capacity` items between reading and writing.
// Item: movable, with `long sequence` (set here).
template <typename Item>
class ReorderQueue {
 public:
  explicit ReorderQueue(long capacity) : capacity_(capacity), done_(static_cast<std::size_t>(capacity)) {}

  enum class Next {
    Read,           // there is room: read the next item
    TakeGivenBack,  // an item was given back: take it first
    Stop,           // the queue is stopping
  };

  // Worker: waits until there is room for one more item (or an item was
  // given back, or the queue stops).
  Next waitForRoom() {
    std::unique_lock lock(mutex_);
    ++waiting_;
    space_.wait(lock, [&] { return stopping_ || !givenBack_.empty() || admitted_ - written_ < capacity_; });
    --waiting_;
    if (stopping_) return Next::Stop;
    return givenBack_.empty() ? Next::Read : Next::TakeGivenBack;
  }

  // Worker: numbers the item just read, once waitForRoom said so.
  void admit(Item& item) {
    std::lock_guard lock(mutex_);
    item.sequence = admitted_++;
  }

  // Worker: joins the workers before its first item.
  void enter() {
    std::lock_guard lock(mutex_);
    ++workers_;
  }

  // Worker: an item it cannot finish (memory ran out), to be taken first by
  // another; true when it was given back and the worker leaves, false when
  // the worker is the last one and must go on with the item itself.
  bool retire(Item& item) {
    std::lock_guard lock(mutex_);
    if (workers_ <= 1) return false;
    --workers_;
    givenBack_.push_back(std::move(item));
    space_.notify_all();
    return true;
  }

  std::optional<Item> takeGivenBack() {
    std::lock_guard lock(mutex_);
    return popGivenBack();
  }

  // Worker with nothing more to read: leaves, unless an item was given
  // back meanwhile, which it takes instead.
  std::optional<Item> leave() {
    std::lock_guard lock(mutex_);
    std::optional<Item> item = popGivenBack();
    if (!item) --workers_;
    return item;
  }

  // Worker: the item is done (analysed, or with nothing to analyse). True
  // when it was the next to write and nobody was writing: the caller now
  // writes, taking nextToWrite until it gives nothing.
  bool complete(Item item) {
    std::lock_guard lock(mutex_);
    if (stopping_) return false;
    const long sequence = item.sequence;
    slot(sequence).emplace(std::move(item));
    if (writing_ || sequence != written_) return false;
    writing_ = true;
    return true;
  }

  // The writing worker: the next item in input order, or nothing when it
  // is not done yet (then another worker writes it once done) or the queue
  // stops.
  std::optional<Item> nextToWrite() {
    std::lock_guard lock(mutex_);
    std::optional<Item>& found = slot(written_);
    if (stopping_ || !found) {
      writing_ = false;
      return std::nullopt;
    }
    Item item = std::move(*found);
    found.reset();
    ++written_;
    if (waiting_ > 0) space_.notify_one();
    return item;
  }

  void stop() {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    space_.notify_all();
  }

 private:
  // The place of an item done: the bound keeps every item in flight within
  // capacity of the next to write, so they never share one.
  std::optional<Item>& slot(long sequence) { return done_[static_cast<std::size_t>(sequence % capacity_)]; }

  std::optional<Item> popGivenBack() {
    if (givenBack_.empty()) return std::nullopt;
    Item item = std::move(givenBack_.front());
    givenBack_.pop_front();
    return item;
  }

  const long capacity_;
  std::mutex mutex_;
  std::condition_variable space_;
  std::deque<Item> givenBack_;
  std::vector<std::optional<Item>> done_;  // by sequence, modulo capacity
  long admitted_ = 0;
  long written_ = 0;
  int waiting_ = 0;
  int workers_ = 0;
  bool writing_ = false;
  bool stopping_ = false;
};

}  // namespace lamso5::batch
