/*
 * Tests that the ledger monitor knows which thread holds it, through nested holds, a failed
 * try_lock and release. In builds without NDEBUG it also checks that the ledger's chain accessors
 * stop the program unless the calling thread holds the monitor. Promises fix the order between
 * threads, so no test depends on timing.
 */
#include "blockchain/LedgerMonitor.h"

#include <gtest/gtest.h>

#include <future>
#include <mutex>
#include <thread>

#include "blockchain/Blockchain.h"
#include "blockchain/Master.h"
#include "support/TempDir.h"

namespace norvex {
namespace {

bool HeldOnAnotherThread(const TLedgerMonitor& Monitor) {
  // The async policy forces a new thread; a deferred call would run inside get() on the caller's
  // thread and give the caller's answer.
  return std::async(std::launch::async, [&] { return Monitor.HeldByThisThread(); }).get();
}

TEST(LedgerMonitor, KnowsItsHolderThroughNestedHolds) {
  TLedgerMonitor monitor;
  EXPECT_FALSE(monitor.HeldByThisThread());
  {
    const std::lock_guard outer(monitor);
    {
      const std::lock_guard inner(monitor);
      EXPECT_TRUE(monitor.HeldByThisThread());
    }
    // The inner hold ended; the outer one still counts.
    EXPECT_TRUE(monitor.HeldByThisThread());
    EXPECT_FALSE(HeldOnAnotherThread(monitor));
  }
  EXPECT_FALSE(monitor.HeldByThisThread());
}

TEST(LedgerMonitor, TryLockFailsWhileAnotherThreadHolds) {
  TLedgerMonitor monitor;
  std::promise<void> held, release;
  std::thread holder([&] {
    const std::lock_guard lock(monitor);
    held.set_value();
    release.get_future().wait();
  });
  // Waits until the holder really has the monitor, so the try below cannot win by arriving first.
  held.get_future().wait();
  EXPECT_FALSE(monitor.try_lock());
  // A failed try must not mark this thread as the holder.
  EXPECT_FALSE(monitor.HeldByThisThread());
  release.set_value();
  holder.join();
  // Joining first guarantees that the other hold has ended. The assertion stops the test on
  // failure, because unlocking a monitor that was not acquired would be invalid.
  ASSERT_TRUE(monitor.try_lock());
  EXPECT_TRUE(monitor.HeldByThisThread());
  monitor.unlock();
  EXPECT_FALSE(monitor.HeldByThisThread());
}

#ifndef NDEBUG
// Reading a chain without the monitor is the race this rule exists for: it must stop the
// program where it happens, not corrupt a read later.
TEST(LedgerMonitorDeathTest, ChainReadWithoutTheMonitorIsCaught) {
  // This style runs each death check in a freshly started process, which matters because some
  // checks run while a second thread is alive.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  test::TempDir dir;
  TBlockchain ledger;
  ledger.Open("testnet", (dir.Path() / "data").string(), nullptr, false);
  // The unary plus turns each lambda into a plain function pointer, giving the list a single
  // element type.
  const auto unlocked = {
      +[](TBlockchain& L) { (void)L.Chain<TMasterChain>(); },
      +[](TBlockchain& L) { (void)L.ChainAt(0); },
      +[](TBlockchain& L) { (void)L.ChainByDataName("master"); },
      +[](TBlockchain& L) { (void)L.ChainByID(L.ChainAt(0).ID()); },
      +[](TBlockchain& L) { (void)L.Chains(); },
  };
  for (auto read : unlocked) {
    EXPECT_DEATH(read(ledger), "ledger chains are read under Monitor");
    // Held by another thread is no better than not held.
    std::promise<void> held, release;
    std::thread holder([&] {
      const std::lock_guard lock(ledger.Monitor());
      held.set_value();
      release.get_future().wait();
    });
    held.get_future().wait();
    EXPECT_DEATH(read(ledger), "ledger chains are read under Monitor");
    release.set_value();
    holder.join();
  }
  // The same read succeeds once this thread holds the monitor; the newly opened ledger has one
  // master record.
  const std::lock_guard lock(ledger.Monitor());
  EXPECT_EQ(ledger.Chain<TMasterChain>().Count(), 1);
}
#endif

}  // namespace
}  // namespace norvex
