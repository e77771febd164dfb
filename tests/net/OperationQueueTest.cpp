/*
 * Checks a queue that runs operations on worker threads up to a limit and hands their completions
 * to the main thread. Gate holds the workers inside their operations, so a test decides when a
 * slot becomes free and can look at the queue in between. The tests wait with WaitUntil, which
 * keeps running main thread events, and use short fixed waits to show that something does not
 * happen. Data touched by workers is atomic or locked, while plain variables are left to the
 * completions.
 */
#include "net/OperationQueue.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

#include "NetTestSupport.h"

namespace norvex::test {
namespace {

// Operations that hold their worker until the test lets them go, recording what ran where.
class Gate {
 public:
  // Adds passes instead of opening for good: each Pass uses up one, and passes added early are
  // kept for later arrivals.
  void Open(int Count = 1) {
    std::lock_guard guard(FLock);
    FOpen += Count;
    FChanged.notify_all();
  }
  void Pass(int Id) {
    std::unique_lock guard(FLock);
    // Recorded before the wait, so Started lists the operations that have entered, finished or
    // not, in the order they took the lock.
    FStarted.push_back(Id);
    FChanged.notify_all();
    // The wait gives up the lock, so further operations can enter and Open can add passes. All
    // sleepers wake, but with one pass added just one gets through and the others sleep again.
    FChanged.wait(guard, [&] { return FOpen > 0; });
    --FOpen;
  }
  std::vector<int> Started() const {
    std::lock_guard guard(FLock);
    return FStarted;
  }
  // Main thread: waits, running events, until this many operations have started.
  bool WaitStarted(std::size_t Count) {
    // Polls instead of sleeping on FChanged, because the main thread has to go on running events
    // meanwhile.
    return WaitUntil([&] { return Started().size() >= Count; });
  }

 private:
  mutable std::mutex FLock;
  std::condition_variable FChanged;
  int FOpen = 0;
  std::vector<int> FStarted;
};

// Opens the gate wide when a test ends early, so the queue's destructor is not left waiting.
struct GateRelease {
  Gate& Held;
  // More passes than any test here has operations, so no worker stays held.
  ~GateRelease() { Held.Open(100); }
};

class OperationQueueTest : public MainLoopTest {};

TEST_F(OperationQueueTest, LimitThreeRunsFiveInOrder) {
  Gate gate;
  std::vector<int> completed;
  TOperationQueue queue(3);
  // Declared after the queue and therefore destroyed before it. The other way round, the queue's
  // destructor would wait for workers that nobody lets go.
  GateRelease release{gate};
  for (int id = 1; id <= 5; ++id)
    queue.AddOperation([&gate, id](TOperation&) { gate.Pass(id); },
                       [&completed, id](TOperation& op) {
                         EXPECT_TRUE(IsMainThread());
                         EXPECT_TRUE(op.IsCompleted());
                         completed.push_back(id);
                       });
  ASSERT_TRUE(gate.WaitStarted(3));
  // The predicate never holds, so this runs events for the full 100 ms and gives a wrongly started
  // fourth operation time to show up.
  WaitUntil([] { return false; }, 100ms);
  EXPECT_EQ(gate.Started().size(), 3u) << "a fourth ran beside the first three";
  // The count covers running and waiting operations: three held at the gate and two not started.
  EXPECT_EQ(queue.OperationCount(), 5);

  // One pass lets one of the first three finish, and its slot goes to operation 4. The next pass
  // brings in 5, and the last three passes free the rest: 1 + 1 + 3 = 5.
  gate.Open();
  ASSERT_TRUE(gate.WaitStarted(4));
  WaitUntil([] { return false; }, 50ms);
  EXPECT_EQ(gate.Started().size(), 4u);
  gate.Open();
  ASSERT_TRUE(gate.WaitStarted(5));
  gate.Open(3);
  ASSERT_TRUE(WaitUntil([&] { return completed.size() == 5; }));
  const std::vector<int> started = gate.Started();
  // The first three run side by side and may enter in any order, so the order is checked from the
  // fourth on.
  EXPECT_EQ(std::vector<int>(started.begin() + 3, started.end()), (std::vector<int>{4, 5}));
  EXPECT_TRUE(WaitUntil([&] { return queue.OperationCount() == 0; }));
}

TEST_F(OperationQueueTest, RaisedLimitWaitsForTheNextStart) {
  Gate gate;
  TOperationQueue queue(1);
  GateRelease release{gate};
  for (int id = 1; id <= 3; ++id)
    queue.AddOperation([&gate, id](TOperation&) { gate.Pass(id); }, nullptr);
  ASSERT_TRUE(gate.WaitStarted(1));
  // Raising the limit starts nothing by itself: 2 and 3 go on waiting although two slots are now
  // free.
  queue.SetMaxConcurrentOperationCount(3);
  WaitUntil([] { return false; }, 50ms);
  EXPECT_EQ(gate.Started().size(), 1u);
  // The added operation starts at once, ahead of 2 and 3 which were queued earlier. They follow
  // when a running operation ends.
  queue.AddOperation([&gate](TOperation&) { gate.Pass(4); }, nullptr);
  ASSERT_TRUE(gate.WaitStarted(2));
  EXPECT_EQ(gate.Started().back(), 4);
  gate.Open();
  ASSERT_TRUE(gate.WaitStarted(3));
  gate.Open(3);
  EXPECT_TRUE(WaitUntil([&] { return queue.OperationCount() == 0; }));
}

TEST_F(OperationQueueTest, FailedWorkReachesTheCompletion) {
  TOperationQueue queue(2);
  std::string message;
  // Starts as true, so the check for false below also shows that the completion wrote it.
  bool completedFlag = true;
  bool ran = false;
  queue.AddOperation([](TOperation&) { throw std::runtime_error("feed down"); },
                     [&](TOperation& op) {
                       ran = true;
                       completedFlag = op.IsCompleted();
                       try {
                         // Rethrowing is the way to get at the message, since an exception_ptr
                         // cannot be read directly.
                         std::rethrow_exception(op.Exception());
                       } catch (const std::exception& e) {
                         message = e.what();
                       }
                     });
  ASSERT_TRUE(WaitUntil([&] { return ran; }));
  EXPECT_FALSE(completedFlag);
  EXPECT_EQ(message, "feed down");
  // A failure handed to the completion must not be reported a second time through SinkMessages.
  EXPECT_TRUE(SinkMessages.empty());
}

// A subclass carries its own data and is freed after its completion, on the main thread.
TEST_F(OperationQueueTest, OperationIsFreedAfterItsCompletion) {
  struct Counted : TOperation {
    explicit Counted(std::vector<std::string>& Log) : Events(Log) {}
    // Records the thread the destructor runs on, so freeing on a worker shows up as a different
    // text.
    ~Counted() override { Events.push_back(IsMainThread() ? "freed on main" : "freed on worker"); }
    std::vector<std::string>& Events;
  };
  // Declared before the queue, because an operation still owned by the queue would write to it on
  // destruction.
  std::vector<std::string> events;
  TOperationQueue queue(1);
  auto op = std::make_unique<Counted>(events);
  op->Main = [](TOperation&) {};
  op->Completion = [&events](TOperation&) { events.push_back("completed"); };
  queue.AddOperation(std::move(op));
  ASSERT_TRUE(WaitUntil([&] { return events.size() == 2; }));
  EXPECT_EQ(events, (std::vector<std::string>{"completed", "freed on main"}));

  // Without a completion nothing reaches the main thread.
  std::atomic<bool> freed{false};
  struct Flagged : TOperation {
    explicit Flagged(std::atomic<bool>& F) : Freed(F) {}
    // Becomes true only when the operation is freed off the main thread; freed on the main thread
    // it stays false and the wait below runs out.
    ~Flagged() override { Freed = !IsMainThread(); }
    std::atomic<bool>& Freed;
  };
  auto bare = std::make_unique<Flagged>(freed);
  bare->Main = [](TOperation&) {};
  queue.AddOperation(std::move(bare));
  EXPECT_TRUE(WaitUntil([&] { return freed.load(); }));
}

TEST_F(OperationQueueTest, CancelDropsWaitingAndSilencesRunning) {
  Gate gate;
  std::atomic<int> mains{0};
  std::vector<int> completed;
  TOperationQueue queue(2);
  GateRelease release{gate};
  for (int id = 1; id <= 4; ++id)
    queue.AddOperation(
        [&, id](TOperation&) {
          // Counts after the gate, so mains holds the operations that ran to their end.
          gate.Pass(id);
          ++mains;
        },
        [&completed, id](TOperation&) { completed.push_back(id); });
  ASSERT_TRUE(gate.WaitStarted(2));
  queue.Cancel();
  // Of four operations 3 and 4 were still waiting and are dropped; 1 and 2 cannot be interrupted
  // and still count.
  EXPECT_EQ(queue.OperationCount(), 2);
  gate.Open(2);
  ASSERT_TRUE(WaitUntil([&] { return queue.OperationCount() == 0; }));
  // Gives a completion that was posted in spite of the cancel time to arrive.
  WaitUntil([] { return false; }, 100ms);
  EXPECT_EQ(mains.load(), 2) << "a cancelled waiting operation ran";
  EXPECT_TRUE(completed.empty());

  // The queue works on after a cancel.
  queue.AddOperation([](TOperation&) {}, [&completed](TOperation&) { completed.push_back(9); });
  EXPECT_TRUE(WaitUntil([&] { return completed == std::vector<int>{9}; }));
}

// A completion already posted when the queue goes must not run: its owner is gone.
TEST_F(OperationQueueTest, PostedCompletionDoesNotOutliveTheQueue) {
  std::atomic<bool> done{false};
  bool completed = false;
  {
    TOperationQueue queue(1);
    // The loops below sleep instead of calling WaitUntil. That way no main thread events run, and
    // the completion is still pending when the queue is destroyed.
    queue.AddOperation([&](TOperation&) { done = true; }, [&](TOperation&) { completed = true; });
    while (!done) std::this_thread::sleep_for(1ms);
    while (queue.OperationCount() != 0) std::this_thread::sleep_for(1ms);
  }
  // Runs the pending events now that the queue is gone; a completion left among them would set the
  // flag.
  WaitUntil([] { return false; }, 50ms);
  EXPECT_FALSE(completed);
}

TEST_F(OperationQueueTest, DestroyWhileRunningWaitsWithoutCompletions) {
  { TOperationQueue idle(3); }  // returns at once

  Gate gate;
  std::atomic<int> finished{0};
  bool completed = false;
  // Lives outside the block, as it can be joined only after the queue's destructor has returned.
  std::thread opener;
  {
    TOperationQueue queue(3);
    for (int id = 1; id <= 5; ++id)
      queue.AddOperation(
          [&, id](TOperation&) {
            gate.Pass(id);
            ++finished;
          },
          [&](TOperation&) { completed = true; });
    // The running ones are let go only once the destructor has cancelled the waiting ones.
    opener = std::thread([&] {
      // The count falls from 5 to 3 once the destructor has dropped 4 and 5. A destructor that
      // waited for the running operations first would hang here. The queue still exists during
      // these calls, since its destructor cannot finish before the gate opens.
      while (gate.Started().size() < 3 || queue.OperationCount() != 3)
        std::this_thread::sleep_for(1ms);
      gate.Open(100);
    });
  }
  opener.join();
  // The destructor waited for the three running operations, so their work is complete by now.
  EXPECT_EQ(finished.load(), 3);
  WaitUntil([] { return false; }, 100ms);
  EXPECT_EQ(gate.Started().size(), 3u);
  EXPECT_FALSE(completed);
}

}  // namespace
}  // namespace norvex::test
