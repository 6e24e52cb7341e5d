// The reorder queue: items completed out of order come out in input order,
// items without work keep their place, no more than the capacity is ever in
// flight, and a stop releases every side.
#include "batch/reorder_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <optional>
#include <thread>
#include <vector>

namespace lamso5::batch {
namespace {

struct Item {
  long sequence = 0;
  bool toAnalyse = true;
  int value = 0;    // what the reader gave
  int result = -1;  // what a worker made of it
};

Item work(int value) { return Item{0, true, value}; }
Item note(int value) { return Item{0, false, value}; }

TEST(ReorderQueue, ItemsCompletedOutOfOrderComeOutInInputOrder) {
  struct Case {
    const char* name;
    std::vector<Item> admitted;
    std::vector<int> completionOrder;  // indices into the items taken as work
  };
  const std::vector<Case> cases = {
      {"Reversed", {work(10), work(11), work(12), work(13)}, {3, 2, 1, 0}},
      {"Shuffled", {work(10), work(11), work(12), work(13)}, {2, 0, 3, 1}},
      // Notes (unreadable data sets) wait for the work before them.
      {"NotesKeepTheirPlace", {work(10), note(11), work(12), note(13)}, {1, 0}},
      {"OnlyNotes", {note(10), note(11)}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ReorderQueue<Item> queue(static_cast<long>(c.admitted.size()));
    for (const Item& item : c.admitted) ASSERT_TRUE(queue.admit(item));
    queue.finishInput();
    std::vector<Item> taken;
    while (std::optional<Item> item = queue.takeWork()) taken.push_back(*item);
    ASSERT_EQ(taken.size(), c.completionOrder.size());
    for (int index : c.completionOrder) {
      taken[index].result = taken[index].value * 2;
      queue.complete(taken[index]);
    }
    for (std::size_t i = 0; i < c.admitted.size(); ++i) {
      const std::optional<Item> next = queue.nextInOrder();
      ASSERT_TRUE(next.has_value()) << i;
      EXPECT_EQ(next->sequence, static_cast<long>(i));
      EXPECT_EQ(next->value, c.admitted[i].value);
      EXPECT_EQ(next->result, c.admitted[i].toAnalyse ? c.admitted[i].value * 2 : -1);
    }
    EXPECT_FALSE(queue.nextInOrder().has_value());  // after the last
  }
}

TEST(ReorderQueue, AnItemGivenBackIsTakenAgainFirstAndKeepsItsPlace) {
  ReorderQueue<Item> queue(4);
  for (int value : {10, 11, 12}) ASSERT_TRUE(queue.admit(work(value)));
  queue.finishInput();
  std::optional<Item> first = queue.takeWork();
  ASSERT_TRUE(first.has_value());
  queue.giveBack(std::move(*first));  // a worker that could not finish it
  std::vector<int> taken;
  while (std::optional<Item> item = queue.takeWork()) {
    taken.push_back(item->value);
    queue.complete(std::move(*item));
  }
  EXPECT_EQ(taken, (std::vector<int>{10, 11, 12}));
  for (int value : {10, 11, 12}) EXPECT_EQ(queue.nextInOrder()->value, value);
}

TEST(ReorderQueue, TheReaderWaitsOnceTheCapacityIsInFlight) {
  constexpr long capacity = 3;
  constexpr int count = 12;
  ReorderQueue<Item> queue(capacity);
  std::atomic<int> admitted{0};
  std::thread reader([&] {
    for (int i = 0; i < count; ++i) {
      if (!queue.admit(work(i))) return;
      ++admitted;
    }
    queue.finishInput();
  });
  while (admitted.load() < capacity) std::this_thread::yield();
  // Time for a reader that ignored the bound to run ahead; a correct one
  // stays blocked however long this takes.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(admitted.load(), capacity);
  for (int written = 0; written < count; ++written) {
    std::optional<Item> item = queue.takeWork();
    ASSERT_TRUE(item.has_value());
    queue.complete(std::move(*item));
    const std::optional<Item> out = queue.nextInOrder();
    ASSERT_TRUE(out.has_value());
    ASSERT_EQ(out->value, written);
    // Taking one frees one place: at most capacity beyond what was written.
    EXPECT_LE(admitted.load(), written + 1 + capacity);
  }
  reader.join();
  EXPECT_FALSE(queue.nextInOrder().has_value());
}

TEST(ReorderQueue, ManyWorkersStillGiveInputOrder) {
  constexpr int count = 400;
  ReorderQueue<Item> queue(9);
  std::thread reader([&] {
    for (int i = 0; i < count; ++i) queue.admit(i % 7 == 3 ? note(i) : work(i));
    queue.finishInput();
  });
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w)
    workers.emplace_back([&, w] {
      while (std::optional<Item> item = queue.takeWork()) {
        // Uneven work, so that the workers finish out of order.
        for (int spin = 0; spin < (item->value * 7919 + w) % 5; ++spin) std::this_thread::yield();
        item->result = item->value;
        queue.complete(std::move(*item));
      }
    });
  std::vector<int> written;
  while (std::optional<Item> item = queue.nextInOrder()) {
    written.push_back(item->value);
    EXPECT_EQ(item->result, item->toAnalyse ? item->value : -1);
  }
  reader.join();
  for (std::thread& worker : workers) worker.join();
  ASSERT_EQ(written.size(), static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) EXPECT_EQ(written[i], i);
}

TEST(ReorderQueue, StopReleasesAWaitingReaderWorkerAndWriter) {
  ReorderQueue<Item> queue(1);
  ASSERT_TRUE(queue.admit(note(0)));
  bool readerAdmitted = true;
  std::thread reader([&] { readerAdmitted = queue.admit(work(1)); });  // waits: the one place is taken
  ReorderQueue<Item> idle(4);
  std::optional<Item> workerGot = work(9);
  std::optional<Item> writerGot = work(9);
  std::thread worker([&] { workerGot = idle.takeWork(); });     // waits: nothing to do yet
  std::thread writer([&] { writerGot = idle.nextInOrder(); });  // waits: nothing done yet
  queue.stop();
  idle.stop();
  reader.join();
  worker.join();
  writer.join();
  EXPECT_FALSE(readerAdmitted);
  EXPECT_FALSE(workerGot.has_value());
  EXPECT_FALSE(writerGot.has_value());
  EXPECT_FALSE(queue.nextInOrder().has_value());  // a stopped queue hands out nothing more
}

}  // namespace
}  // namespace lamso5::batch
