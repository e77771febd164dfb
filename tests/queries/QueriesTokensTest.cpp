/*
 * Checks the token queries: descriptions of tokens, their holders, the holdings of an account and
 * the fixed table of outside coins. The fixture adds three accounts, three tokens and their
 * holdings on top of generated data. Amounts are stored in a token's smallest units and come back
 * scaled by its decimals. Lookups by symbol are cached, misses included, until ResetCache.
 */
#include "queries/QueriesTokens.h"

#include <gtest/gtest.h>

#include "queries/QueryLedger.h"

namespace norvex {
namespace {

using test::TQueryLedger;

class QueriesTokensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    T.Generate(42, 2000);
    // Added after Generate, so no generated token or holding belongs to these three accounts and
    // their lists can be checked exactly.
    Owner = T.AddAccount("owner@mail.test", "p", {}, "");
    Buyer = T.AddAccount("buyer@mail.test", "p", {}, "");
    Idle = T.AddAccount("idle@mail.test", "p", {}, "");
    Kob = T.AddToken(Owner, "KOB", TTokenType::Coin, 8, 100'000'000'00000000ull, 1.5f);
    Priced = T.AddToken(Owner, "PRC", TTokenType::Token, 2, 100000, 1.5f);
    T.AddTokenDetail(Priced, 7'0000000000ull, 1, 11);
    // Detail prices carry ten decimals whatever the token's own number is: this one reads as 25.5
    // although PRC has 2.
    T.AddTokenDetail(Priced, 25'5000000000ull, 3, 77);  // the latest detail counts
    Solo = T.AddToken(Buyer, "SOLO", TTokenType::Token, 0, 10);
    OwnerKob = T.AddHolding(Owner, Kob, 5'00000000);
    BuyerKob = T.AddHolding(Buyer, Kob, 0);
    // Leaves the owner 3.75 KOB and gives the buyer 1.25.
    T.Transfer(OwnerKob, BuyerKob, 1'25000000);
    IdleKob = T.AddHolding(Idle, Kob, 0);
    BuyerPrc = T.AddHolding(Buyer, Priced, 1234);
    T.AddHolding(Buyer, Solo, 10);
    T.Reindex();
  }

  TQueryLedger T;
  TQueriesTokens Q{T.L};
  int64_t Owner = 0, Buyer = 0, Idle = 0, Kob = 0, Priced = 0, Solo = 0;
  int64_t OwnerKob = 0, BuyerKob = 0, IdleKob = 0, BuyerPrc = 0;
};

TEST(QueriesTokensCloud, OutsideCoinTableIsExactAndFixed) {
  TQueryLedger t;
  TQueriesTokens q(t.L);
  const struct {
    const char* Symbol;
    const char* Display;
    const char* Name;
    int Decimals;
  } rows[] = {{"BTC", "BTC", "Bitcoin", 8},
              {"LTC", "LTC", "Litecoin", 8},
              {"ETH", "ETH", "Ethereum", 10},
              {"USDT", "USDT", "Tether USD (ERC-20)", 6},
              {"wKOB", "wKOB", "wKOB (ERC-20)", 4},
              {"TRX", "TRX", "TRX (Tron)", 6},
              {"TRON_USDT", "USDT", "Tron USD (TRC-20)", 6}};
  for (const auto& r : rows) {
    const auto ico = q.GetCloudBySymbol(r.Symbol);
    EXPECT_EQ(ico.Symbol, r.Symbol);
    EXPECT_EQ(ico.DisplaySymbol, r.Display);
    EXPECT_EQ(ico.Name, r.Name);
    EXPECT_EQ(ico.ShortName, r.Name);
    EXPECT_EQ(ico.Decimals, r.Decimals) << r.Symbol;
    EXPECT_EQ(ico.ID, 0);
    EXPECT_EQ(ico.TokenType, TTokenType::Coin);
  }
  // The table is matched with letter case, unlike GetBySymbol, which finds KOB under kob.
  for (const char* miss : {"usdt", "wkob", "KOB", ""}) {
    EXPECT_EQ(q.GetCloudBySymbol(miss).Symbol, "") << miss;
    EXPECT_EQ(q.GetCloudBySymbol(miss).Decimals, 0);
  }
  // ResetCache must leave the table in place, as it is not read from the ledger.
  q.ResetCache();
  EXPECT_EQ(q.GetCloudBySymbol("BTC").Name, "Bitcoin");
}

TEST_F(QueriesTokensTest, DescriptionTakesTheLatestDetail) {
  const auto plain = Q.GetIco(static_cast<int32_t>(Kob));
  EXPECT_EQ(plain.Symbol, "KOB");
  EXPECT_EQ(plain.Owner, Owner);
  EXPECT_EQ(plain.Decimals, 8);
  // The raw supply is 10^16 units; with 8 decimals that is 100,000,000.
  EXPECT_EQ(plain.TotalSupply, 100000000.0L);
  EXPECT_EQ(plain.FiatPrice, 1.5L);  // no detail: the record's own price
  EXPECT_EQ(plain.ImageID, 0);

  const auto priced = Q.GetIco(static_cast<int32_t>(Priced));
  EXPECT_EQ(priced.FiatPrice, 25.5L);
  EXPECT_EQ(priced.FiatCurrency, 3);
  EXPECT_EQ(priced.ImageID, 77);
  // 100000 units with 2 decimals.
  EXPECT_EQ(priced.TotalSupply, 1000.0L);
}

TEST_F(QueriesTokensTest, SymbolCacheIsKeyedByTheExactText) {
  // The ledger is searched without regard to case, but the cache key is the text as given, so kob
  // and KOB take an entry each and lead to the same record.
  const auto lower = Q.GetBySymbol("kob");
  EXPECT_EQ(lower.ID, Kob);
  EXPECT_EQ(lower.Symbol, "KOB");
  EXPECT_EQ(Q.GetBySymbol("KOB").ID, Kob);

  // A miss is cached too: a token created after it stays unknown until ResetCache.
  EXPECT_EQ(Q.GetBySymbol("LATE").ID, 0);
  const int64_t late = T.AddToken(Buyer, "LATE", TTokenType::Token, 0, 1);
  T.Reindex();
  EXPECT_EQ(Q.GetBySymbol("LATE").ID, 0);
  EXPECT_EQ(Q.GetBySymbol("late").ID, late);  // another text: looked up afresh
  Q.ResetCache();
  EXPECT_EQ(Q.GetBySymbol("LATE").ID, late);
}

TEST_F(QueriesTokensTest, HoldersLeaveOutTheCreator) {
  const auto holders = Q.GetHolders("kob");
  ASSERT_EQ(holders.size(), 2u);
  // The creator still has 3.75 KOB, yet its holding is left out and the list starts with the
  // buyer.
  EXPECT_EQ(holders[0].AccountID, Buyer);
  EXPECT_EQ(holders[0].Token, BuyerKob);
  EXPECT_EQ(holders[0].Amount, 1'25000000u);
  EXPECT_EQ(holders[0].AmountFloat, 1.25L);
  EXPECT_EQ(holders[1].AccountID, Idle);  // a zero amount is still a holding
  EXPECT_EQ(holders[1].Amount, 0u);
  EXPECT_EQ(queries::AmountSum(holders), 1'25000000u);

  EXPECT_TRUE(Q.GetHolders("SOLO").empty());  // only its creator holds it
  EXPECT_TRUE(Q.GetHolders("NONE").empty());
}

TEST(QueriesTokensSum, AmountSumOverflows) {
  queries::THolders holders(2);
  holders[0].Amount = kAmountMaxValue;
  holders[1].Amount = 1;
  // The inner catch checks the message and throws again, so that EXPECT_THROW can still check the
  // type.
  EXPECT_THROW(
      {
        try {
          queries::AmountSum(holders);
        } catch (const ERequireException& e) {
          EXPECT_STREQ(e.what(), "amount overflow");
          throw;
        }
      },
      ERequireException);
}

TEST_F(QueriesTokensTest, HoldingsOfAnAccount) {
  const std::lock_guard chainsLock(T.L.Monitor());
  const auto token = Q.GetToken(Buyer, "kob");
  EXPECT_EQ(token.TokenID, BuyerKob);
  EXPECT_EQ(token.AccountID, Buyer);
  EXPECT_EQ(token.IcoID, Kob);
  EXPECT_EQ(token.Symbol, "KOB");
  EXPECT_EQ(token.Amount, 1.25L);
  EXPECT_EQ(Q.GetToken(Buyer, "NONE").TokenID, 0);
  // Idle holds KOB alone: a known token without a holding gives 0, just as an unknown symbol does.
  EXPECT_EQ(Q.GetToken(Idle, "PRC").TokenID, 0);

  // GetTokenBy takes either a symbol or a token's number; the explicit std::string and int64_t
  // choose between them. The result is the number of the holding, not of the token.
  EXPECT_EQ(Q.GetTokenBy(Buyer, std::string("PRC")), BuyerPrc);
  EXPECT_EQ(Q.GetTokenBy(Buyer, Kob), BuyerKob);
  EXPECT_EQ(Q.GetTokenBy(Idle, std::string("PRC")), 0);
  EXPECT_EQ(Q.GetTokenBy(Idle, int64_t{1} << 40), 0);

  const auto mine = Q.GetTokensBy(static_cast<int32_t>(Buyer));
  ASSERT_EQ(mine.size(), 3u);
  EXPECT_EQ(mine[0].Symbol, "KOB");
  EXPECT_EQ(mine[1].Symbol, "PRC");
  // 1234 units with 2 decimals.
  EXPECT_EQ(mine[1].Amount, 12.34L);
  EXPECT_EQ(mine[2].Symbol, "SOLO");
  // Account 0 asks for the holdings of all accounts; record zero is not one of them.
  EXPECT_EQ(Q.GetTokensBy(0).size(),
            static_cast<size_t>(T.L.Chain<TOwnedTokenChain>().Count() - 1));
}

TEST_F(QueriesTokensTest, OwnedTokensAndCoinsInChainOrder) {
  const auto owned = Q.GetOwnedIco(static_cast<int32_t>(Owner));
  ASSERT_EQ(owned.size(), 2u);
  EXPECT_EQ(owned[0].ID, Kob);
  EXPECT_EQ(owned[1].ID, Priced);
  EXPECT_EQ(owned[1].ImageID, 77);
  const auto coins = Q.GetCoins();
  ASSERT_FALSE(coins.empty());
  for (size_t k = 1; k < coins.size(); ++k) EXPECT_LT(coins[k - 1].ID, coins[k].ID);
  for (const auto& c : coins) EXPECT_EQ(c.TokenType, TTokenType::Coin);
  // PRC and SOLO come later in the chain but are of type Token, so KOB is the last coin.
  EXPECT_EQ(coins.back().ID, Kob);
}

// In a new ledger each chain holds record zero alone. Asking for owner 0 must not return that
// record as if it were a token or holding.
TEST(QueriesTokensEmpty, ListsOverRecordZeroOnlyAreEmpty) {
  TQueryLedger t;
  TQueriesTokens q(t.L);
  EXPECT_TRUE(q.GetOwnedIco(0).empty());
  EXPECT_TRUE(q.GetCoins().empty());
  EXPECT_TRUE(q.GetTokensBy(0).empty());
  EXPECT_EQ(q.GetToken(0, "").TokenID, 0);
  EXPECT_EQ(q.GetBySymbol("KOB").ID, 0);
}

}  // namespace
}  // namespace norvex
