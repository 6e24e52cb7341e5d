// The reorder queue: items completed out of order come out in input order,
// items without work keep their place, one worker writes at a time, no more
// than the capacity is ever in flight, and a stop releases every side.
#include "batch/reorder_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <mutex>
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

using Queue = ReorderQueue<Item>;

// The items the caller writes when it completes one: none unless it was
// the next to write and nobody else was writing.
std::vector<Item> completeAndWrite(Queue& queue, Item item) {
  std::vector<Item> written;
  if (!queue.complete(std::move(item))) return written;
  while (std::optional<Item> next = queue.nextToWrite()) written.push_back(std::move(*next));
  return written;
}

// The next item read, numbered, once there is room.
Item admitted(Queue& queue, Item item) {
  EXPECT_EQ(queue.waitForRoom(), Queue::Next::Read);
  queue.admit(item);
  return item;
}

TEST(ReorderQueue, ItemsCompletedOutOfOrderComeOutInInputOrder) {
  struct Case {
    const char* name;
    std::vector<Item> read;
    std::vector<int> completionOrder;  // indices into the items to analyse
  };
  const std::vector<Case> cases = {
      {"Reversed", {work(10), work(11), work(12), work(13)}, {3, 2, 1, 0}},
      {"Shuffled", {work(10), work(11), work(12), work(13)}, {2, 0, 3, 1}},
      // Notes (unreadable data sets) are done when read; they wait for
      // the work before them.
      {"NotesKeepTheirPlace", {work(10), note(11), work(12), note(13)}, {1, 0}},
      {"OnlyNotes", {note(10), note(11)}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Queue queue(static_cast<long>(c.read.size()));
    std::vector<Item> written;
    const auto add = [&](std::vector<Item> items) { written.insert(written.end(), items.begin(), items.end()); };
    std::vector<Item> toAnalyse;
    for (const Item& item : c.read) {
      Item numbered = admitted(queue, item);
      if (numbered.toAnalyse) toAnalyse.push_back(numbered);
      else add(completeAndWrite(queue, numbered));
    }
    ASSERT_EQ(toAnalyse.size(), c.completionOrder.size());
    for (int index : c.completionOrder) {
      toAnalyse[index].result = toAnalyse[index].value * 2;
      add(completeAndWrite(queue, toAnalyse[index]));
    }
    ASSERT_EQ(written.size(), c.read.size());
    for (std::size_t i = 0; i < c.read.size(); ++i) {
      EXPECT_EQ(written[i].sequence, static_cast<long>(i));
      EXPECT_EQ(written[i].value, c.read[i].value);
      EXPECT_EQ(written[i].result, c.read[i].toAnalyse ? c.read[i].value * 2 : -1);
    }
    EXPECT_FALSE(queue.nextToWrite().has_value());  // after the last
  }
}

TEST(ReorderQueue, AnItemGivenBackIsTakenAgainFirstAndKeepsItsPlace) {
  Queue queue(4);
  queue.enter();
  queue.enter();  // two workers
  std::vector<Item> read;
  for (int value : {10, 11, 12}) read.push_back(admitted(queue, work(value)));
  ASSERT_TRUE(queue.retire(read[0]));  // a worker that could not finish it leaves
  // The other worker is told to take it before it reads more.
  EXPECT_EQ(queue.waitForRoom(), Queue::Next::TakeGivenBack);
  std::optional<Item> again = queue.takeGivenBack();
  ASSERT_TRUE(again.has_value());
  EXPECT_EQ(again->value, 10);
  EXPECT_EQ(again->sequence, 0);
  // The last worker cannot leave its item to anyone.
  Item last = read[2];
  EXPECT_FALSE(queue.retire(last));
  EXPECT_EQ(last.value, 12);
  std::vector<int> written;
  for (Item item : {read[2], read[1], *again})
    for (const Item& out : completeAndWrite(queue, item)) written.push_back(out.value);
  EXPECT_EQ(written, (std::vector<int>{10, 11, 12}));
  // A worker with nothing more to read leaves; none is given back now.
  EXPECT_FALSE(queue.leave().has_value());
}

TEST(ReorderQueue, TheReaderWaitsOnceTheCapacityIsInFlight) {
  constexpr long capacity = 3;
  constexpr int count = 12;
  Queue queue(capacity);
  std::mutex readMutex;
  std::vector<Item> read;  // what the reading worker has numbered
  std::atomic<int> admittedCount{0};
  std::thread reader([&] {
    for (int i = 0; i < count; ++i) {
      if (queue.waitForRoom() != Queue::Next::Read) return;
      Item item = work(i);
      queue.admit(item);
      {
        std::lock_guard lock(readMutex);
        read.push_back(item);
      }
      ++admittedCount;
    }
  });
  while (admittedCount.load() < capacity) std::this_thread::yield();
  // Time for a reader that ignored the bound to run ahead; a correct one
  // stays blocked however long this takes.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(admittedCount.load(), capacity);
  for (int written = 0; written < count; ++written) {
    while (admittedCount.load() <= written) std::this_thread::yield();
    Item item;
    {
      std::lock_guard lock(readMutex);
      item = read[static_cast<std::size_t>(written)];
    }
    const std::vector<Item> out = completeAndWrite(queue, item);
    ASSERT_EQ(out.size(), 1U);
    ASSERT_EQ(out[0].value, written);
    // Writing one frees one place: at most capacity beyond what was written.
    EXPECT_LE(admittedCount.load(), written + 1 + capacity);
  }
  reader.join();
  EXPECT_FALSE(queue.nextToWrite().has_value());
}

TEST(ReorderQueue, ManyWorkersStillGiveInputOrder) {
  constexpr int count = 400;
  Queue queue(9);
  std::mutex inputMutex;  // the workers' lock on the input
  int nextValue = 0;
  std::vector<int> written;  // only the worker whose turn it is writes
  std::atomic<bool> twoWriting{false};
  std::atomic<bool> writing{false};  // an item in hand to write
  std::vector<std::thread> workers;
  for (int w = 0; w < 4; ++w)
    workers.emplace_back([&, w] {
      queue.enter();
      for (;;) {
        Item item;
        {
          std::lock_guard lock(inputMutex);
          if (nextValue == count || queue.waitForRoom() != Queue::Next::Read) break;
          const int value = nextValue++;
          item = value % 7 == 3 ? note(value) : work(value);
          queue.admit(item);
        }
        if (item.toAnalyse) {
          // Uneven work, so that the workers finish out of order.
          for (int spin = 0; spin < (item.value * 7919 + w) % 5; ++spin) std::this_thread::yield();
          item.result = item.value;
        }
        if (!queue.complete(std::move(item))) continue;
        while (std::optional<Item> out = queue.nextToWrite()) {
          if (writing.exchange(true)) twoWriting = true;
          EXPECT_EQ(out->result, out->toAnalyse ? out->value : -1);
          written.push_back(out->value);
          std::this_thread::yield();
          writing = false;
        }
      }
      queue.leave();
    });
  for (std::thread& worker : workers) worker.join();
  EXPECT_FALSE(twoWriting.load());
  ASSERT_EQ(written.size(), static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) EXPECT_EQ(written[i], i);
}

TEST(ReorderQueue, StopReleasesAWaitingReaderAndEndsTheWriting) {
  Queue queue(1);
  Item first = admitted(queue, work(0));
  Queue::Next readerGot = Queue::Next::Read;
  std::thread reader([&] { readerGot = queue.waitForRoom(); });  // waits: the one place is taken
  queue.stop();
  reader.join();
  EXPECT_EQ(readerGot, Queue::Next::Stop);
  // A stopped queue hands out nothing more.
  EXPECT_FALSE(queue.complete(first));
  EXPECT_FALSE(queue.nextToWrite().has_value());
}

}  // namespace
}  // namespace lamso5::batch
