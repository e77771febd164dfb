/*
 * Checks the balance service against a small ledger built by hand. The fixture creates three
 * accounts with one KOB holding each, and Move appends transfers that update the running balances
 * and list links kept beside the ledger. The tests then reindex, choose an account and call
 * Update, which refills the balances and the recent rows. The last test needs no ledger and covers
 * only the sorting of rows.
 */
#include "app/BalancesCore.h"

#include <gtest/gtest.h>

#include <map>

#include "app/AppTestSupport.h"
#include "blockchain/Transfer.h"

namespace norvex::test {
namespace {

class BalancesCoreTest : public LedgerTest {
 protected:
  void SetUp() override {
    LedgerTest::SetUp();
    Alice = T.AddAccount("alice@mail.test", "pw", {}, "ALICE-ADDR");
    Bob = T.AddAccount("bob@mail.test", "pw", {}, "BOB-ADDR");
    Carol = T.AddAccount("carol@mail.test", "pw", {}, "");
    Kob = T.AddToken(Alice, "KOB", TTokenType::Coin, 2, 0);
    AliceKob = T.AddHolding(Alice, Kob, 0);
    BobKob = T.AddHolding(Bob, Kob, 0);
    CarolKob = T.AddHolding(Carol, Kob, 0);
  }
  // A transfer that links both holdings' lists, as the token contract writes it.
  int64_t Move(int64_t From, int64_t To, TAmount Delta) {
    const std::lock_guard chainsLock(T.L.Monitor());
    // The monitor stays locked for the whole method, since both chains are written and the chain
    // accessors assert that it is held.
    auto& chain = T.L.Chain<TTransferChain>();
    auto t = TTransferChain::NewBlock();
    t.Status = 1;
    t.TimeEvent.Data = 1700000000 + chain.GetCount() * 60;
    t.Data.Delta = Delta;
    // A mint passes From as 0, so nothing is debited and the first side is written with balance 0.
    if (From != 0) Balance[From] -= Delta;
    Balance[To] += Delta;
    // Each side stores the balance after this transfer and the id of the holding's previous
    // transfer, so the maps must have the new balance but still the old link here.
    t.Data.Tkn[0] = {From, From == 0 ? 0 : Balance[From], Last[From]};
    t.Data.Tkn[1] = {To, Balance[To], Last[To]};
    const int64_t id = chain.Add(t);
    T.L.Chain<TMasterChain>().AddBlock(chain.ID(), t);
    if (From != 0) Last[From] = id;
    Last[To] = id;
    return id;
  }

  int64_t Alice = 0, Bob = 0, Carol = 0, Kob = 0, AliceKob = 0, BobKob = 0, CarolKob = 0;
  std::map<int64_t, TAmount> Balance;
  std::map<int64_t, int64_t> Last;
  TBalancesCore Core{T.L};
};

TEST_F(BalancesCoreTest, AccountWithoutHoldingsHasEmptyLists) {
  T.Reindex();
  Core.SetAccount(9999);
  Core.Update();
  EXPECT_TRUE(Core.Balances.empty());
  EXPECT_TRUE(Core.LastTransactions.empty());
  EXPECT_FALSE(Core.LastTransactionsUpdated);
}

TEST_F(BalancesCoreTest, BalancesAndRowsFollowAppendedBlocks) {
  const int64_t mint = Move(0, AliceKob, 100000);
  const int64_t toBob = Move(AliceKob, BobKob, 30000);
  T.Reindex();
  Core.SetAccount(Alice);
  Core.Update();
  ASSERT_EQ(Core.Balances.size(), 1u);
  EXPECT_EQ(Core.Balances[0].Symbol, "KOB");
  EXPECT_EQ(Core.Balances[0].Address, "ALICE-ADDR");
  // KOB has 2 decimals: 100000 - 30000 = 70000 units, shown as 700.
  EXPECT_EQ(Core.Balances[0].Amount, 700.0L);
  EXPECT_EQ(Core.Balances[0].AvailableAmount, 700.0L);
  EXPECT_TRUE(Core.LastTransactionsUpdated);
  ASSERT_EQ(Core.LastTransactions.size(), 2u);
  EXPECT_EQ(Core.LastTransactions[0].Index, toBob);
  EXPECT_EQ(Core.LastTransactions[0].Amount, -300.0L);
  EXPECT_EQ(Core.LastTransactions[0].Address, "BOB-ADDR");
  EXPECT_EQ(Core.LastTransactions[0].Hash.size(), 64u);
  EXPECT_EQ(Core.LastTransactions[1].Index, mint);
  EXPECT_EQ(Core.LastTransactions[1].Amount, 1000.0L);
  EXPECT_EQ(Core.LastTransactions[1].Address, "") << "minted from no holding";

  Core.Update();
  EXPECT_FALSE(Core.LastTransactionsUpdated) << "nothing new";

  const int64_t fromCarol = Move(AliceKob, CarolKob, 500);
  const int64_t tok = T.AddToken(Bob, "TOK", TTokenType::Token, 0, 10);
  T.AddHolding(Alice, tok, 0);
  T.Reindex();
  Core.Update();
  ASSERT_EQ(Core.Balances.size(), 2u);
  EXPECT_EQ(Core.Balances[1].Symbol, "TOK");
  EXPECT_EQ(Core.Balances[1].Address, "ALICE-ADDR");
  // A further 500 units went to Carol: 70000 - 500 = 69500, shown as 695.
  EXPECT_EQ(Core.Balances[0].Amount, 695.0L);
  ASSERT_EQ(Core.LastTransactions.size(), 3u);
  EXPECT_EQ(Core.LastTransactions[0].Index, fromCarol);
  EXPECT_EQ(Core.LastTransactions[0].Address, "") << "Carol has no address";
}

TEST_F(BalancesCoreTest, RowsStopAtTwentyPerHolding) {
  Move(0, AliceKob, 100000);
  // With the mint this makes 26 transfers on Alice's holding, more than the row limit.
  for (int i = 0; i < 25; ++i) Move(AliceKob, BobKob, 1);
  T.Reindex();
  Core.SetAccount(Alice);
  Core.Update();
  EXPECT_EQ(Core.LastTransactions.size(), TBalancesCore::kRowsPerHolding);
}

TEST(TransactionsHelper, SortByTimeBreaksTiesByToken) {
  const TTransactions rows = {
      {1, 1, "B", 10, "", ""}, {2, 1, "A", 10, "", ""}, {3, 1, "C", 5, "", ""}};
  const auto order = [](const TTransactions& sorted) {
    std::string s;
    for (const auto& r : sorted) s += r.Token;
    return s;
  };
  // Ascending order puts C with time 5 first, then A before B, although B precedes A in the input.
  EXPECT_EQ(order(TTransactionsHelper::SortByTime(rows, true)), "CAB");
  EXPECT_EQ(order(TTransactionsHelper::SortByTime(rows, false)), "BAC");
  EXPECT_EQ(order(rows), "BAC") << "the rows themselves stay";
}

}  // namespace
}  // namespace norvex::test
