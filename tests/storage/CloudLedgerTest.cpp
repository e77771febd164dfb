/*
 * Builds a small ledger of two accounts, two tokens and four holdings, makes two transfers and
 * reads them back through TCloudChainLedger. The count taken before the transfers is then the
 * offset of the listing, so it returns just the two new rows.
 */
#include "storage/CloudLedger.h"

#include <gtest/gtest.h>

#include "queries/QueryLedger.h"

namespace norvex::test {
namespace {

TEST(CloudLedgerTest, TransfersCarryTokenSymbolDecimalsAndOwnerAccounts) {
  TQueryLedger T;
  const int64_t alice = T.AddAccount("a@x", "pw", {}, "");
  const int64_t bob = T.AddAccount("b@x", "pw", {}, "");
  const int64_t kob = T.AddToken(alice, "KOB", TTokenType::Coin, 8, 100'00000000ull);
  const int64_t solo = T.AddToken(bob, "SOLO", TTokenType::Token, 0, 10);
  const int64_t aliceKob = T.AddHolding(alice, kob, 5'00000000ull);  // a mint
  const int64_t bobKob = T.AddHolding(bob, kob, 0);
  const int64_t bobSolo = T.AddHolding(bob, solo, 10);
  const int64_t aliceSolo = T.AddHolding(alice, solo, 0);
  TCloudChainLedger ledger(T.L);
  const int64_t before = ledger.TransferCount();
  const int64_t first = T.Transfer(aliceKob, bobKob, 1'50000000ull);
  const int64_t second = T.Transfer(bobSolo, aliceSolo, 3);
  EXPECT_EQ(ledger.TransferCount(), before + 2);

  const auto items = ledger.Transfers(before);
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].ID, first);
  EXPECT_EQ(items[0].Symbol, "KOB");
  // The stored amount is scaled by the token's decimals: 1'50000000 with 8 decimals reads as 1.5,
  // while SOLO has 0 decimals and its 3 stays 3.
  EXPECT_EQ(items[0].Amount, 1.5L);
  EXPECT_EQ(items[0].AccountFrom, alice);
  EXPECT_EQ(items[0].AccountTo, bob);
  EXPECT_EQ(items[1].ID, second);
  EXPECT_EQ(items[1].Symbol, "SOLO");
  EXPECT_EQ(items[1].Amount, 3);
  EXPECT_EQ(items[1].AccountFrom, bob);
  // An offset equal to the count lies past the last row and gives an empty list, not an error.
  EXPECT_TRUE(ledger.Transfers(before + 2).empty());

  // The mint that funded alice's holding: no sending account.
  const auto all = ledger.Transfers(0);
  const auto mint = std::find_if(all.begin(), all.end(), [&](const auto& t) {
    return t.Symbol == "KOB" && t.AccountTo == alice;
  });
  ASSERT_NE(mint, all.end());
  EXPECT_EQ(mint->AccountFrom, 0);
  EXPECT_EQ(mint->Amount, 5);
}

}  // namespace
}  // namespace norvex::test
