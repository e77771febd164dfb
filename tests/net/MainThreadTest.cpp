#include <gtest/gtest.h>

#include <QThread>
#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "NetTestSupport.h"
#include "net/Timer.h"

namespace norvex::test {
namespace {

using namespace std::chrono_literals;

class MainThreadTest : public MainLoopTest {};

TEST_F(MainThreadTest, PostedCallsRunOnMainInOrderAndExceptionsReachTheSink) {
  std::vector<int> order;
  PostToMain([&] { order.push_back(1); });
  PostToMain([] { throw ERequireException("posted failure"); });
  PostToMain([&] { order.push_back(2); });
  EXPECT_TRUE(order.empty()) << "a posted call must not run inline";
  ASSERT_TRUE(WaitUntil([&] { return order.size() == 2; }));
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(SinkMessages, (std::vector<std::string>{"posted failure"}));
}

// Calls posted from other threads run on the main thread in each thread's order and see what
// their thread wrote before posting, a hand-off through the event loop that ThreadSanitizer
// must see too: the call a thread hands over is itself such data.
TEST_F(MainThreadTest, CallsPostedFromOtherThreadsRunOnMainInEachThreadsOrder) {
  constexpr int kThreads = 4;
  constexpr int kCalls = 200;
  std::vector<std::vector<std::string>> seen(kThreads);
  int offMain = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&seen, &offMain, t] {
      for (int i = 0; i < kCalls; ++i) {
        auto text = std::make_shared<std::string>(std::to_string(i));
        PostToMain([&seen, &offMain, t, text] {
          if (!IsMainThread()) ++offMain;
          seen[static_cast<std::size_t>(t)].push_back(*text);
        });
      }
    });
  for (std::thread& thread : threads) thread.join();
  ASSERT_TRUE(WaitUntil([&] {
    return std::all_of(seen.begin(), seen.end(), [](const auto& calls) {
      return calls.size() == static_cast<std::size_t>(kCalls);
    });
  }));
  std::vector<std::string> expected;
  for (int i = 0; i < kCalls; ++i) expected.push_back(std::to_string(i));
  for (const auto& calls : seen) EXPECT_EQ(calls, expected);
  EXPECT_EQ(offMain, 0);
  EXPECT_TRUE(SinkMessages.empty());
}

TEST_F(MainThreadTest, SynchronizeRunsOnMainAndCarriesTheExceptionBack) {
  struct Case {
    const char* name;
    bool raise;
  };
  for (const Case& c : {Case{"value", false}, Case{"exception", true}}) {
    SCOPED_TRACE(c.name);
    bool ranOnMain = false;
    std::string caught;
    auto worker = TWorkerThread::Start([&] {
      try {
        Synchronize([&] {
          ranOnMain = IsMainThread();
          if (c.raise) throw ERequireException("handler failed");
        });
      } catch (const ERequireException& e) {
        caught = e.what();
      }
    });
    ASSERT_TRUE(worker.WaitFor(kEventWait));
    EXPECT_TRUE(ranOnMain);
    EXPECT_EQ(caught, c.raise ? "handler failed" : "");
  }
  EXPECT_TRUE(SinkMessages.empty());
}

TEST_F(MainThreadTest, SynchronizeOnMainRunsInline) {
  int calls = 0;
  Synchronize([&] { ++calls; });
  EXPECT_EQ(calls, 1);
}

TEST_F(MainThreadTest, WorkerEndHandlerRunsOnMainWithTheWorkersException) {
  struct Case {
    const char* name;
    bool raise;
    bool withHandler;
    std::string handlerSaw;
    std::vector<std::string> sink;
  };
  const Case cases[] = {
      {"success", false, true, "", {}},
      {"failure to handler", true, true, "worker failed", {}},
      {"failure without handler", true, false, "", {"worker failed"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SinkMessages.clear();
    bool handlerOnMain = false;
    bool handlerRan = false;
    std::string handlerSaw;
    TWorkerThread::EndHandler onEnd;
    if (c.withHandler)
      onEnd = [&](std::exception_ptr e) {
        handlerRan = true;
        handlerOnMain = IsMainThread();
        handlerSaw = ExceptionMessage(e);
      };
    auto worker = TWorkerThread::Start(
        [&] {
          if (c.raise) throw EPanicException("worker failed", 0);
        },
        onEnd);
    ASSERT_TRUE(worker.WaitFor(kEventWait));
    EXPECT_EQ(handlerRan, c.withHandler);
    if (c.withHandler) {
      EXPECT_TRUE(handlerOnMain);
    }
    EXPECT_EQ(handlerSaw, c.handlerSaw);
    EXPECT_EQ(SinkMessages, c.sink);
  }
}

TEST_F(MainThreadTest, MainWaitingForAWorkerBlockedInASynchronousCallDoesNotDeadlock) {
  std::atomic<int> done{0};
  auto worker = TWorkerThread::Start([&] {
    for (int i = 0; i < 50; ++i) Synchronize([&] { ++done; });
  });
  // No event loop runs here except the wait itself.
  ASSERT_TRUE(worker.WaitFor(kEventWait));
  EXPECT_EQ(done, 50);
}

TEST_F(MainThreadTest, ShutdownCancelsWaitingAndLaterSynchronousCalls) {
  std::atomic<bool> entered{false};
  std::atomic<int> cancelled{0};
  auto worker = TWorkerThread::Start([&] {
    entered = true;
    for (int i = 0; i < 2; ++i) {
      try {
        Synchronize([] {});
      } catch (const ECallCancelled&) {
        ++cancelled;
      }
    }
  });
  ShutdownMainCalls();
  ASSERT_TRUE(worker.WaitFor(kEventWait));
  EXPECT_TRUE(entered);
  EXPECT_EQ(cancelled, 2);
  ReopenMainCalls();
}

TEST_F(MainThreadTest, TimersOneShotPeriodicAndReArmed) {
  TTimer oneShot(10, true);
  int oneShotTicks = 0;
  oneShot.SetOnTimer([&] { ++oneShotTicks; });
  oneShot.SetEnabled(true);
  EXPECT_TRUE(oneShot.Enabled());

  TTimer periodic(5);
  int periodicTicks = 0;
  periodic.SetOnTimer([&] { ++periodicTicks; });
  periodic.SetEnabled(true);

  ASSERT_TRUE(WaitUntil([&] { return oneShotTicks == 1 && periodicTicks >= 3; }));
  EXPECT_FALSE(oneShot.Enabled()) << "a one-shot timer disables itself";
  EXPECT_TRUE(periodic.Enabled());
  periodic.SetEnabled(false);

  // Re-armed by its own handler, as the connection timers do.
  TTimer rearmed(5, true);
  int rearmedTicks = 0;
  rearmed.SetOnTimer([&] {
    if (++rearmedTicks < 3) rearmed.SetEnabled(true);
  });
  rearmed.SetEnabled(true);
  ASSERT_TRUE(WaitUntil([&] { return rearmedTicks == 3; }));
  EXPECT_EQ(oneShotTicks, 1);
}

TEST_F(MainThreadTest, EnablingARunningTimerDoesNotRestartIt) {
  TTimer timer(200, true);
  int ticks = 0;
  timer.SetOnTimer([&] { ++ticks; });
  const auto start = std::chrono::steady_clock::now();
  timer.SetEnabled(true);
  // Keeps enabling it while it runs; a restart would push the tick past 200 ms each time.
  TTimer poke(20);
  poke.SetOnTimer([&] { timer.SetEnabled(true); });
  poke.SetEnabled(true);
  ASSERT_TRUE(WaitUntil([&] { return ticks == 1; }, 2s));
  EXPECT_LT(std::chrono::steady_clock::now() - start, 1500ms);
}

TEST_F(MainThreadTest, TimerExceptionGoesToTheSink) {
  TTimer timer(1, true);
  timer.SetOnTimer([] { throw ERequireException("timer failed"); });
  timer.SetEnabled(true);
  ASSERT_TRUE(WaitUntil([&] { return !SinkMessages.empty(); }));
  EXPECT_EQ(SinkMessages, (std::vector<std::string>{"timer failed"}));
}

TEST_F(MainThreadTest, HandleUIExceptionFromAWorkerArrivesOnMain) {
  auto worker = TWorkerThread::Start(
      [] { HandleUIException(std::make_exception_ptr(ERequireException("from worker"))); });
  ASSERT_TRUE(worker.WaitFor(kEventWait));
  ASSERT_TRUE(WaitUntil([&] { return !SinkMessages.empty(); }));
  EXPECT_EQ(SinkMessages, (std::vector<std::string>{"from worker"}));
}

// A process that ends with a worker's end handler still queued (the main loop no longer runs it)
// joins the worker's thread itself: its own suite, since the check is the process's exit, where
// ThreadSanitizer reports a finished thread nobody joined and fails the run.
TEST(WorkerThreadAtExit, AWorkerWhoseEndHandlerNeverRanIsJoined) {
  TestApp();
  ReopenMainCalls();
  std::atomic<bool> ran{false};
  auto worker = TWorkerThread::Start([&] { ran = true; });
  // No event runs from here on: the end handler stays queued.
  const auto deadline = std::chrono::steady_clock::now() + kEventWait;
  while (!ran && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(1ms);
  EXPECT_TRUE(ran);
  EXPECT_FALSE(worker.Ended());
  // The thread is past its body; this lets it finish before the process ends.
  std::this_thread::sleep_for(200ms);
}

}  // namespace
}  // namespace norvex::test
