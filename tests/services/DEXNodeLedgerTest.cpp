/*
 * Runs the node's ledger reader and wallet against a small ledger built inside each test. The
 * records go in first, then the ledger is reindexed, and only after that are the query object and
 * the class under test created over it. The first test reads transfers, password hashes and tokens
 * back; the second covers sign-ins that must be refused.
 */
#include "services/DEXNodeLedger.h"

#include <gtest/gtest.h>

#include <vector>

#include "QueryLedger.h"
#include "crypto/HashValues.h"
#include "queries/QueriesCore.h"
#include "services/DEXNodeWallet.h"
#include "support/Raises.h"

namespace norvex::test {
namespace {

// Copies of what the visitor is handed by reference, so that they can be compared after the read
// has ended.
struct Seen {
  int64_t index;
  uint64_t amount;
  int32_t from, to, ico;
};

TEST(DEXNodeLedgerTest, ReadsTheChains) {
  TQueryLedger t;
  const int64_t alice = t.AddAccount("alice@mail.test", "pw-a", {}, "");
  const int64_t bob = t.AddAccount("bob@mail.test", "pw-b", {}, "");
  const int64_t zorb = t.AddToken(alice, "ZORB", TTokenType::Token, 6, 5000);
  const int64_t aliceHolding = t.AddHolding(alice, zorb, 0);
  const int64_t bobHolding = t.AddHolding(bob, zorb, 0);
  const int64_t first = t.Transfer(aliceHolding, bobHolding, 70);
  t.Transfer(bobHolding, aliceHolding, 20);
  t.Reindex();

  TQueriesCore queries(t.L);
  TDEXNodeChainLedger ledger(t.L, queries);
  ASSERT_EQ(ledger.TransferCount(), first + 2);
  std::vector<Seen> seen;
  // The second argument is the index to stop before, not a number of transfers: first to first + 2
  // visits exactly two.
  ledger.ReadTransfers(first, first + 2,
                       [&](int64_t i, const TDEXNodeTransfer& tr, const TDEXNodeHolding& from,
                           const TDEXNodeHolding& to) {
                         seen.push_back({i, tr.Amount, from.OwnerID, to.OwnerID, from.IcoID});
                       });
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0].index, first);
  EXPECT_EQ(seen[0].amount, 70u);
  EXPECT_EQ(seen[0].from, alice);
  EXPECT_EQ(seen[0].to, bob);
  EXPECT_EQ(seen[0].ico, zorb);
  EXPECT_EQ(seen[1].from, bob);

  const std::string pw = "pw-b";
  // The hash covers the bare password bytes and is handed out as 64 characters of text; an account
  // that does not exist gives no value.
  EXPECT_EQ(ledger.PasswordHash(bob),
            TBlockHash::Create(pw.data(), static_cast<uint32_t>(pw.size())).ToString());
  EXPECT_EQ(ledger.PasswordHash(bob)->size(), 64u);
  EXPECT_FALSE(ledger.PasswordHash(99).has_value());

  const auto token = ledger.FindToken(alice, "ZORB");
  ASSERT_TRUE(token.has_value());
  EXPECT_EQ(token->ID, zorb);
  EXPECT_EQ(token->TotalSupply, 5000);
  EXPECT_EQ(token->Decimals, 6);
  EXPECT_FALSE(ledger.FindToken(alice, "zorb").has_value()) << "letter case counts";
  EXPECT_FALSE(ledger.FindToken(bob, "ZORB").has_value()) << "another owner";
  EXPECT_EQ(ledger.AccountByAddress("no such address"), 0);
}

TEST(DEXNodeLedgerTest, WalletSignInChecksTheCredentials) {
  TQueryLedger t;
  t.AddAccount("dex@mail.test", "operator-pass", {}, "");
  t.Reindex();
  TQueriesCore queries(t.L);
  TDEXNodeAppWallet wallet(t.L, queries);
  TempDir data;
  wallet.DoSwitchNetwork("devnet", data.Path().string());
  // The two refusals carry different messages: one for an email without an account, one for a
  // known email with the wrong password.
  EXPECT_RAISES(wallet.SignIn("nobody@mail.test", "operator-pass"), ERequireException,
                "unknown account");
  EXPECT_RAISES(wallet.SignIn("dex@mail.test", "wrong"), ERequireException, "Wrong password");
}

}  // namespace
}  // namespace norvex::test
