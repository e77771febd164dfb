/*
 * Checks the node, transaction and transfer queries on ledgers filled record by record. The node
 * tests read a node together with its latest update, by number or by identity. The transaction
 * tests count transfers per sending account from a chain position onwards, and read transfers
 * together with the holdings at both ends. A chain's count is the number its next record will get,
 * so the count after one read serves as the start of the next.
 */
#include "queries/QueriesLedger.h"
#include "queries/QueriesNodes.h"
#include "queries/QueriesTransactions.h"

#include <gtest/gtest.h>

#include "queries/QueryLedger.h"

namespace norvex {
namespace {

using test::TQueryLedger;

// Gives the first node two updates, the second one and the third none, so the tests can tell the
// latest update, a single one and a missing one apart.
class QueriesNodesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Taken right before the node is appended, because the test expects the node's record to carry
    // exactly this time. UpdatedAt is taken in the same way.
    InstalledAt = T.NextTime();
    First = T.AddNode("node-1");
    Second = T.AddNode("node-2");
    Fresh = T.AddNode("node-3");
    T.AddNodeUpdate(First, "/updates/1.0");
    UpdatedAt = T.NextTime();
    T.AddNodeUpdate(First, "/updates/1.1");
    T.AddNodeUpdate(Second, "/updates/2.0");
    T.Reindex();
  }

  TQueryLedger T;
  // Declared after T because it is built from T.L, and members are initialised in the order of
  // declaration.
  TQueriesNodes Q{T.L};
  int64_t InstalledAt = 0, UpdatedAt = 0, First = 0, Second = 0, Fresh = 0;
};

TEST_F(QueriesNodesTest, LatestUpdateByNumberAndIdentity) {
  const auto a = Q.GetNodeUpdate(First);
  EXPECT_EQ(a.NodeID, First);
  EXPECT_EQ(a.InstallationDate.Data, InstalledAt);
  EXPECT_EQ(a.UpdatePath, "/updates/1.1");
  EXPECT_EQ(a.UpdateDate.Data, UpdatedAt);
  EXPECT_EQ(Q.GetNodeUpdate("node-2").UpdatePath, "/updates/2.0");

  const auto none = Q.GetNodeUpdate("node-3");
  EXPECT_EQ(none.NodeID, Fresh);
  EXPECT_EQ(none.UpdatePath, "");
  EXPECT_EQ(none.UpdateDate.Data, 0);

  // Fresh is the last node, so Fresh + 1 is the first number without a record. 1 << 40 would turn
  // into 0 if it were cut to 32 bits.
  for (const int64_t id : {int64_t{0}, int64_t{-1}, Fresh + 1, int64_t{1} << 40})
    EXPECT_EQ(Q.GetNodeUpdate(id).NodeID, 0) << id;
  EXPECT_EQ(Q.GetNodeUpdate("node-9").NodeID, 0);
}

TEST_F(QueriesNodesTest, UpdateDroppedByADiscardReadsAsNone) {
  const std::lock_guard chainsLock(T.L.Monitor());
  T.L.Chain<TNodesUpdateChain>().Discard();  // keeps only the last update (node 2's)
  // The node's own record is untouched, so the node is still found and just its update reads as
  // empty.
  const auto a = Q.GetNodeUpdate(First);
  EXPECT_EQ(a.NodeID, First);
  EXPECT_EQ(a.UpdatePath, "");
  EXPECT_EQ(Q.GetNodeUpdate(Second).UpdatePath, "/updates/2.0");
}

class QueriesTransactionsTest : public ::testing::Test {
 protected:
  TQueryLedger T;
  TQueriesTransactions Q{T.L};
};

TEST_F(QueriesTransactionsTest, CountsTransfersPerSendingAccount) {
  const std::lock_guard chainsLock(T.L.Monitor());
  const int64_t kob = T.AddToken(1, "KOB", TTokenType::Coin, 0, 1000);
  const int64_t usd = T.AddToken(1, "USD", TTokenType::Token, 0, 1000);
  const int64_t aKob = T.AddHolding(7, kob, 100);  // mints: not counted
  const int64_t aUsd = T.AddHolding(7, usd, 100);
  const int64_t bKob = T.AddHolding(8, kob, 100);
  // Starts at a value no count can have, so the check below proves that the call sets it.
  int64_t view = -1;
  EXPECT_TRUE(Q.GetTransactionsCount(T.L.Chain<TTransferChain>().Count(), view).empty());
  EXPECT_EQ(view, T.L.Chain<TTransferChain>().Count());

  const int64_t start = view;
  T.Transfer(aKob, bKob, 1);
  T.Transfer(aUsd, bKob, 1);  // another holding of the same account
  T.Transfer(bKob, aKob, 1);
  T.Transfer(bKob, aKob, 1);
  T.Transfer(bKob, aKob, 1);
  // Transfers are counted under the owner of the sending holding: account 7 sends once from each
  // of its two holdings, which makes 2, and account 8 sends three times from one.
  const auto counts = Q.GetTransactionsCount(start, view);
  ASSERT_EQ(counts.size(), 2u);
  EXPECT_EQ(counts[0].AccountID, 7);
  EXPECT_EQ(counts[0].Count, 2);
  EXPECT_EQ(counts[1].AccountID, 8);
  EXPECT_EQ(counts[1].Count, 3);

  T.Transfer(aKob, bKob, 1);
  const auto next = Q.GetTransactionsCount(view, view);
  ASSERT_EQ(next.size(), 1u);
  EXPECT_EQ(next[0].AccountID, 7);
  EXPECT_EQ(next[0].Count, 1);
  // From the start of the chain account 7 has 2 + 1 = 3 transfers. The three mints lie in this
  // range too and add nothing.
  const auto all = Q.GetTransactionsCount(0, view);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].Count, 3);
}

TEST_F(QueriesTransactionsTest, SlicesCoverLongChains) {
  const int64_t kob = T.AddToken(1, "KOB", TTokenType::Coin, 0, 100000);
  const int64_t a = T.AddHolding(3, kob, 10000);
  const int64_t b = T.AddHolding(4, kob, 0);
  // The bulk of transfers is appended in cached mode; ApplyUpdates runs before the mode is
  // switched off and before anything is counted.
  T.L.SetCachedUpdates(true);
  for (int k = 0; k < 2500; ++k) T.Transfer(a, b, 1);  // more than two slices
  T.L.ApplyUpdates();
  T.L.SetCachedUpdates(false);
  int64_t view = 0;
  const auto counts = Q.GetTransactionsCount(0, view);
  ASSERT_EQ(counts.size(), 1u);
  EXPECT_EQ(counts[0].AccountID, 3);
  EXPECT_EQ(counts[0].Count, 2500);
}

// The transfer list the cloud exchange is told of and the pass the DEX feed reads: a mint names
// the receiver's token and no sender; a transfer its sending holding's token and owner.
TEST_F(QueriesTransactionsTest, TransfersWithTheirHoldings) {
  const int64_t kob = T.AddToken(1, "KOB", TTokenType::Coin, 2, 100000);
  const int64_t usd = T.AddToken(1, "USD", TTokenType::Token, 0, 1000);
  const int64_t start = Q.GetTransferCount();
  const int64_t aKob = T.AddHolding(7, kob, 250);  // a mint
  // A zero amount appends no transfer, so the records from start on are the KOB mint, the USD mint
  // and the one real transfer.
  const int64_t bKob = T.AddHolding(8, kob, 0);
  const int64_t aUsd = T.AddHolding(7, usd, 9);
  const int64_t sent = T.Transfer(aKob, bKob, 150);
  // Records are numbered from 0, so the count is the last number plus one.
  EXPECT_EQ(Q.GetTransferCount(), sent + 1);
  EXPECT_EQ(TQueriesLedger(T.L).GetMasterCount() > sent, true);

  const auto items = Q.GetTransfers(start);
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(items[0].Symbol, "KOB");
  // 250 units with 2 decimals. 2.5 and 1.5 have exact binary forms, so comparing for equality is
  // sound.
  EXPECT_EQ(items[0].Amount, 2.5L);
  EXPECT_EQ(items[0].AccountFrom, 0);
  EXPECT_EQ(items[0].AccountTo, 7);
  EXPECT_EQ(items[1].Symbol, "USD");
  EXPECT_EQ(items[2].ID, sent);
  EXPECT_EQ(items[2].Amount, 1.5L);
  EXPECT_EQ(items[2].AccountFrom, 7);
  EXPECT_EQ(items[2].AccountTo, 8);
  EXPECT_TRUE(Q.GetTransfers(sent + 1).empty());

  std::vector<std::pair<int64_t, queries::TTransferHoldings>> seen;
  // The end of the range is exclusive: sent to sent + 1 visits one transfer.
  Q.ReadTransfers(sent, sent + 1, [&](int64_t index, const queries::TTransferHoldings& transfer) {
    seen.emplace_back(index, transfer);
  });
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].first, sent);
  // This pass gives the amount in the token's smallest units, 150, where GetTransfers gives 1.5.
  EXPECT_EQ(seen[0].second.Amount, 150u);
  EXPECT_EQ(seen[0].second.FromHolding, aKob);
  EXPECT_EQ(seen[0].second.ToHolding, bKob);
  EXPECT_EQ(seen[0].second.FromOwner, 7);
  EXPECT_EQ(seen[0].second.ToOwner, 8);
  EXPECT_EQ(seen[0].second.FromIco, kob);
  EXPECT_EQ(seen[0].second.ToIco, kob);
  (void)aUsd;
}

}  // namespace
}  // namespace norvex
