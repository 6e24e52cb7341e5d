// The reorder queue of the batch command: data sets go out in input order,
// whichever worker finishes first, with a bounded number in flight.
#pragma once

#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <utility>

namespace lamso5::batch {

// A bounded reorder queue between one reader, any number of workers and one
// writer: at most `capacity` items between the reader and the writer, handed
// out to the writer strictly in input order however the workers finish.
// Item: movable, with `long sequence` (set here) and `bool toAnalyse` (an
// item without work goes straight to the writer).
template <typename Item>
class ReorderQueue {
 public:
  explicit ReorderQueue(long capacity) : capacity_(capacity) {}

  // Reader: false once the queue is stopping.
  bool admit(Item item) {
    std::unique_lock lock(mutex_);
    space_.wait(lock, [&] { return stopping_ || admitted_ - written_ < capacity_; });
    if (stopping_) return false;
    item.sequence = admitted_++;
    if (item.toAnalyse) {
      work_.push_back(std::move(item));
      workReady_.notify_one();
    } else {
      done_.emplace(item.sequence, std::move(item));
      doneReady_.notify_one();
    }
    return true;
  }

  void finishInput() {
    std::lock_guard lock(mutex_);
    inputFinished_ = true;
    workReady_.notify_all();
    doneReady_.notify_all();
  }

  // Worker: the next data set to analyse, or nothing when there will be none.
  std::optional<Item> takeWork() {
    std::unique_lock lock(mutex_);
    workReady_.wait(lock, [&] { return stopping_ || inputFinished_ || !work_.empty(); });
    if (stopping_ || work_.empty()) return std::nullopt;
    Item item = std::move(work_.front());
    work_.pop_front();
    return item;
  }

  // Worker: an item taken but not done, to be taken again first (by
  // another worker).
  void giveBack(Item item) {
    std::lock_guard lock(mutex_);
    work_.push_front(std::move(item));
    workReady_.notify_one();
  }

  void complete(Item item) {
    std::lock_guard lock(mutex_);
    const long sequence = item.sequence;
    done_.emplace(sequence, std::move(item));
    if (sequence == written_) doneReady_.notify_one();
  }

  // Writer: the next item in input order, or nothing after the last.
  std::optional<Item> nextInOrder() {
    std::unique_lock lock(mutex_);
    doneReady_.wait(lock, [&] {
      return stopping_ || done_.count(written_) > 0 || (inputFinished_ && written_ == admitted_);
    });
    const auto found = done_.find(written_);
    if (stopping_ || found == done_.end()) return std::nullopt;
    Item item = std::move(found->second);
    done_.erase(found);
    ++written_;
    space_.notify_one();
    return item;
  }

  void stop() {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    space_.notify_all();
    workReady_.notify_all();
    doneReady_.notify_all();
  }

 private:
  const long capacity_;
  std::mutex mutex_;
  std::condition_variable space_;
  std::condition_variable workReady_;
  std::condition_variable doneReady_;
  std::deque<Item> work_;
  std::map<long, Item> done_;
  long admitted_ = 0;
  long written_ = 0;
  bool inputFinished_ = false;
  bool stopping_ = false;
};

}  // namespace lamso5::batch
