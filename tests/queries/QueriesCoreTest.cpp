/*
 * Checks that answers kept by the query core survive ledger changes until DoSwitchNetwork drops
 * them, and that a query waits while another thread holds the ledger monitor. Each test fills its
 * own TQueryLedger, reindexes it and reads it back through a TQueriesCore bound to the same ledger
 * object. Queries made before a change are what fill the caches, so their order matters.
 */
#include "queries/QueriesCore.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "queries/QueryLedger.h"

namespace norvex {
namespace {

using test::TQueryLedger;

TEST(QueriesCore, SwitchNetworkEmptiesTheCaches) {
  TQueryLedger t;
  TQueriesCore core(t.L);
  EXPECT_EQ(core.Tokens().GetBySymbol("NEW").ID, 0);  // a cached miss
  const int64_t id = t.AddToken(0, "NEW", TTokenType::Token, 0, 1);
  t.Reindex();
  // Still the old miss: Reindex renews the ledger's index, not the core's symbol cache.
  EXPECT_EQ(core.Tokens().GetBySymbol("NEW").ID, 0);
  core.DoSwitchNetwork("devnet", nullptr);
  EXPECT_EQ(core.Tokens().GetBySymbol("NEW").ID, id);
  EXPECT_EQ(core.Tokens().GetCloudBySymbol("TRON_USDT").DisplaySymbol, "USDT");
}

TEST(QueriesCore, ReopenedLedgerIsReadAfreshAfterTheSwitch) {
  TQueryLedger t;
  TQueriesCore core(t.L);
  t.AddContract(1, "old", "app://x");
  t.AddToken(1, "OLD", TTokenType::Token, 0, 1);
  t.Reindex();
  EXPECT_EQ(core.Contracts().GetContract("app://x", true).OwnerID, 1);
  EXPECT_EQ(core.Tokens().GetBySymbol("OLD").ID, 1);

  // Another network in another folder: the same ledger object, reopened.
  test::TempDir other;
  t.L.Close();
  t.L.Open("devnet", other / "data", nullptr, false);
  t.AddContract(2, "filler", "app://y");
  const int64_t renewed = t.AddContract(2, "new", "app://x");
  t.Reindex();
  core.DoSwitchNetwork("devnet", nullptr);
  const auto c = core.Contracts().GetContract("app://x", true);
  EXPECT_EQ(c.ID, renewed);
  EXPECT_EQ(c.OwnerID, 2);
  EXPECT_EQ(core.Contracts().GetContract(1, true).Name, "filler");
  EXPECT_EQ(core.Tokens().GetBySymbol("OLD").ID, 0);
  EXPECT_EQ(core.Account().GetByEmail("").AccountID, 0);
  t.L.Close();  // before its folder goes
}

TEST(QueriesCore, QueriesWaitForTheLedgerMonitor) {
  TQueryLedger t;
  const int64_t a = t.AddAccount("a@mail.test", "p", TQueryLedger::KeyOf(1), "A");
  t.Reindex();
  TQueriesCore core(t.L);
  // held tells the main thread that the writer owns the monitor. released is set while the lock is
  // still held, so reading it as true after the query proves that the query waited.
  std::atomic<bool> held{false}, released{false};
  std::thread writer([&] {
    std::lock_guard lock(t.L.Monitor());
    held = true;
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    released = true;
  });
  while (!held) std::this_thread::yield();
  EXPECT_EQ(core.Account().GetByEmail("A@MAIL.TEST").AccountID, a);
  EXPECT_TRUE(released);  // the query ran only once the writer let go
  writer.join();
}

}  // namespace
}  // namespace norvex
