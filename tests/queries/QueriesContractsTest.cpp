/*
 * Runs the contract queries against a generated test ledger, to which each test adds the result
 * records it needs. The fixture registers the contracts first, and the record numbers returned by
 * the add calls are the values that the queries must give back. The later tests ask the same
 * question before and after a change to the ledger, because the query object keeps what it has
 * found between calls. They cover growth, a cache reset, a rolled back transaction and a batch
 * whose updates were not applied.
 */
#include "queries/QueriesContracts.h"

#include <gtest/gtest.h>

#include <functional>

#include "queries/QueryLedger.h"

namespace norvex {
namespace {

using test::TQueryLedger;
namespace q = queries;

// The message of the ERequireException that Call raises; "" when it raises nothing.
std::string RequireMessage(const std::function<void()>& Call) {
  // Another exception type passes through and fails the test, so an empty result means that the
  // call returned normally.
  try {
    Call();
  } catch (const ERequireException& e) {
    return e.what();
  }
  return "";
}

class QueriesContractsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    T.Generate(7, 2000);
    // These two share one URI under different owners, so a lookup by URI has to choose between
    // them.
    First = T.AddContract(5, "first", "app://shared");
    Second = T.AddContract(6, "second", "app://shared");
    // Has the same owner as Market and a lower record number, so a match on the owner or on the
    // URI without its slash would find this one first.
    NoSlash = T.AddContract(5, "bare", "system://marketplace");
    Market = T.AddContract(5, "market", "system://marketplace/5");
    Lotto = T.AddContract(1, "lotto", std::string(q::kLotto649URI));
    Dorvita = T.AddContract(1, "dorvita", std::string(q::kDorvitaURI));
    Coin = T.AddContract(1, "coin", "system://coin");
  }

  TQueryLedger T;
  // Must stay below T: members are built in order of declaration, and Q is constructed from T's
  // ledger.
  TQueriesContracts Q{T.L};
  int64_t First = 0, Second = 0, NoSlash = 0, Market = 0, Lotto = 0, Dorvita = 0, Coin = 0;
};

TEST_F(QueriesContractsTest, LookupsByUriNumberAndOwner) {
  // Held for the direct Chain read below. The queries run while it is held, so their own locking
  // has to allow that.
  const std::lock_guard chainsLock(T.L.Monitor());
  const auto c = Q.GetContract("app://shared", true);
  EXPECT_EQ(c.ID, First);  // the lower record number of two with one URI
  EXPECT_EQ(c.Name, "first");
  EXPECT_EQ(c.OwnerID, 5);
  EXPECT_EQ(c.SourceHash.size(), 64u);
  EXPECT_EQ(c.SourceHash.substr(0, 4), "abab");

  EXPECT_EQ(Q.GetContract("APP://SHARED", false).ID, 0);  // exact comparison
  EXPECT_EQ(RequireMessage([&] { Q.GetContract("APP://SHARED", true); }),
            "unknown contract 'APP://SHARED'");
  EXPECT_EQ(Q.GetContract(Second, true).Name, "second");
  // Records are numbered from 0, so the count is the first number that has no record.
  const int64_t past = T.L.Chain<TContractsChain>().Count();
  EXPECT_EQ(Q.GetContract(past, false).ID, 0);
  EXPECT_EQ(RequireMessage([&] { Q.GetContract(past, true); }),
            "unknown contract '" + std::to_string(past) + "'");

  const auto owned = Q.GetOwnedContracts(5);
  ASSERT_EQ(owned.size(), 3u);
  EXPECT_EQ(owned[0].ID, First);
  EXPECT_EQ(owned[1].ID, NoSlash);
  EXPECT_EQ(owned[2].ID, Market);
  EXPECT_TRUE(Q.GetOwnedContracts(999999).empty());
}

TEST_F(QueriesContractsTest, MarketContractNeedsTheTrailingSlash) {
  EXPECT_EQ(Q.GetMarketContract(5, true).ID, Market);
  EXPECT_EQ(Q.GetMarketContract(6, false).ID, 0);
  EXPECT_EQ(RequireMessage([&] { Q.GetMarketContract(6, true); }), "market contract not found");
}

TEST_F(QueriesContractsTest, ResultsOfAnAccountAreReadIncrementally) {
  const std::lock_guard chainsLock(T.L.Monitor());
  // The third argument becomes the first byte of ResultData, which is checked further down.
  const int64_t r1 = T.AddResult(First, 77, 1, 0, "call-1");
  T.AddResult(Second, 78);
  const int64_t r2 = T.AddResult(Second, 77, 2);
  int64_t stop = 0;
  // The last argument is an output: it receives the position where reading ended, to be passed as
  // the start of the next call.
  const auto all = Q.GetContractResultOfAccount(77, 0, stop);
  EXPECT_EQ(stop, T.L.Chain<TContractsResultChain>().Count());
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0].ID, r1);
  EXPECT_EQ(all[0].Identity, "call-1");
  EXPECT_EQ(all[0].ContractURI, "app://shared");
  EXPECT_EQ(all[0].ResultData.size(), 64u);
  EXPECT_EQ(all[0].ResultData[0], 1);
  EXPECT_EQ(all[1].ID, r2);
  EXPECT_EQ(all[1].ContractID, Second);

  int64_t again = 0;
  // Starting at the end finds nothing and leaves the position where it was.
  EXPECT_TRUE(Q.GetContractResultOfAccount(77, stop, again).empty());
  EXPECT_EQ(again, stop);
  const int64_t r3 = T.AddResult(Market, 77);
  const auto newer = Q.GetContractResultOfAccount(77, stop, again);
  ASSERT_EQ(newer.size(), 1u);
  EXPECT_EQ(newer[0].ID, r3);

  T.AddResult(424242, 77);  // names no contract
  // Reading starts after r3, so the new record is the one that raises: a result whose contract
  // cannot be resolved is an error, not a skipped entry.
  EXPECT_EQ(RequireMessage([&] { Q.GetContractResultOfAccount(77, again, stop); }),
            "unknown contract '424242'");
}

TEST_F(QueriesContractsTest, EditionListsKeepTheLatestRecordPerEdition) {
  // Edition 5 is recorded before edition 3, so that record order and edition order differ in the
  // checks below.
  const int64_t start5 = T.AddResult(Lotto, 1, q::kEditionStartKind, 5);
  const int64_t start3 = T.AddResult(Lotto, 1, q::kEditionStartKind, 3);
  T.AddResult(Coin, 1, q::kEditionStartKind, 4);  // a coin game result of the same kind
  T.AddResult(Lotto, 1, 63, 6);                   // a ticket
  const int64_t stop5 = T.AddResult(Lotto, 1, q::kEditionStopKind, 5);
  // Replaces start3 as the record of edition 3.
  const int64_t restart3 = T.AddResult(Lotto, 1, q::kEditionStartKind, 3);
  const int64_t dorvita1 = T.AddResult(Dorvita, 1, q::kEditionStartKind, 1);
  const std::string lotto(q::kLotto649URI);

  EXPECT_EQ(Q.GetStartEditionIndex(lotto, 5, true), start5);
  EXPECT_EQ(Q.GetStartEditionIndex(lotto, 3, true), restart3);
  EXPECT_EQ(Q.GetStopEditionIndex(lotto, 5, true), stop5);
  EXPECT_EQ(Q.GetStartEditionIndex(std::string(q::kDorvitaURI), 1, true), dorvita1);
  EXPECT_EQ(RequireMessage([&] { Q.GetStartEditionIndex(lotto, 4, true); }), "unknown edition '4'");
  // The flag covers the contract alone. Edition 3 has starts but no stop, so it raises even with
  // false.
  EXPECT_EQ(RequireMessage([&] { Q.GetStopEditionIndex(lotto, 3, false); }),
            "unknown edition '3'");  // the edition is always required
  // A lottery that is not registered has no editions.
  EXPECT_EQ(RequireMessage([&] { Q.GetStartEditionIndex(std::string(q::kTessaroURI), 1, true); }),
            "unknown contract 'system://magic.tessaro'");
  EXPECT_EQ(RequireMessage([&] { Q.GetStartEditionIndex(std::string(q::kTessaroURI), 1, false); }),
            "unknown edition '1'");

  // Edition 0: every start record by record number, whatever the edition numbers.
  const auto starts = Q.GetStartEditions(lotto, 0);
  // Three start records were added for this lottery, but the list holds two, since start3 gave way
  // to restart3.
  ASSERT_EQ(starts.size(), 2u);
  EXPECT_EQ(starts[0].ID, start5);
  EXPECT_EQ(starts[1].ID, restart3);
  const auto one = Q.GetStopEditions(lotto, 5);
  ASSERT_EQ(one.size(), 1u);
  EXPECT_EQ(one[0].ID, stop5);
  // The last edition is the one with the highest record number: restart3 belongs to edition 3, yet
  // it wins over edition 5.
  EXPECT_EQ(Q.GetLastStartEditionIndex(lotto), restart3);
  EXPECT_EQ(Q.GetLastStopEditionIndex(lotto), stop5);
  (void)start3;
}

TEST_F(QueriesContractsTest, EditionListsGrowAndRebuildAfterResetCache) {
  const std::string lotto(q::kLotto649URI);
  // Builds the list while there are no stops, so the next call has to extend an existing list.
  EXPECT_EQ(Q.GetLastStopEditionIndex(lotto), 0);
  const int64_t stop1 = T.AddResult(Lotto, 1, q::kEditionStopKind, 1);
  EXPECT_EQ(Q.GetLastStopEditionIndex(lotto), stop1);  // only the new records are read
  const int64_t stop2 = T.AddResult(Lotto, 1, q::kEditionStopKind, 2);
  EXPECT_EQ(Q.GetStopEditionIndex(lotto, 2, true), stop2);

  Q.ResetCache();
  EXPECT_EQ(Q.GetLastStopEditionIndex(lotto), stop2);  // rebuilt from record 1
  EXPECT_EQ(Q.GetStopEditionIndex(lotto, 1, true), stop1);
}

TEST_F(QueriesContractsTest, EditionListsForgetRolledBackRecords) {
  const std::string lotto(q::kLotto649URI);
  EXPECT_EQ(Q.GetLastStartEditionIndex(lotto), 0);
  T.L.SetCachedUpdates(true);
  T.L.StartTransaction();
  const int64_t dropped = T.AddResult(Lotto, 1, q::kEditionStartKind, 9);
  // A query inside an open transaction already sees its records, which is how the list comes to
  // hold one that is later dropped.
  EXPECT_EQ(Q.GetStartEditionIndex(lotto, 9, true), dropped);
  T.L.RollbackTransaction();  // the request failed

  T.L.StartTransaction();
  const int64_t kept = T.AddResult(Lotto, 1, q::kEditionStartKind, 10);
  // Because the number is reused, a remembered number still points to a record, but to edition 10
  // instead of 9. Checking that the record exists would not reveal this.
  ASSERT_EQ(kept, dropped);  // the same record number, another record
  EXPECT_EQ(Q.GetStartEditionIndex(lotto, 10, true), kept);
  EXPECT_EQ(RequireMessage([&] { Q.GetStartEditionIndex(lotto, 9, true); }), "unknown edition '9'");
  T.L.CommitTransaction();
  // Has to come before cached updates are switched off, or the committed record would be lost.
  T.L.ApplyUpdates();
  T.L.SetCachedUpdates(false);
  EXPECT_EQ(Q.GetLastStartEditionIndex(lotto), kept);
}

// An edition already in the list is answered from it: the answer must not outlive the record.
TEST_F(QueriesContractsTest, KnownEditionIsForgottenWithItsRolledBackRecord) {
  const std::string lotto(q::kLotto649URI);
  EXPECT_EQ(Q.GetLastStartEditionIndex(lotto), 0);
  T.L.SetCachedUpdates(true);
  T.L.StartTransaction();
  const int64_t dropped = T.AddResult(Lotto, 1, q::kEditionStartKind, 9);
  EXPECT_EQ(Q.GetStartEditionIndex(lotto, 9, true), dropped);
  T.L.RollbackTransaction();

  // Asked straight after the rollback, before a new record takes the number, so the list must
  // notice the loss without any growth.
  EXPECT_EQ(RequireMessage([&] { Q.GetStartEditionIndex(lotto, 9, true); }), "unknown edition '9'");
  T.L.StartTransaction();
  const int64_t ticket = T.AddResult(Lotto, 1, 63, 9);  // another record in its place
  ASSERT_EQ(ticket, dropped);
  // The ticket carries edition number 9 as well, so the record's kind has to be checked again too.
  // A named edition without a record raises here, unlike edition 0, which asks for the whole list.
  EXPECT_EQ(RequireMessage([&] { Q.GetStartEditions(lotto, 9); }), "unknown edition '9'");
  T.L.CommitTransaction();
  T.L.ApplyUpdates();
  T.L.SetCachedUpdates(false);
}

// A contract found while a request ran must not outlive that request's rollback, nor a batch
// left without its updates applied.
TEST_F(QueriesContractsTest, ContractCachesForgetContractsThatWereNeverWritten) {
  // Each Drop discards the new contract and ends with cached updates on and a transaction open,
  // the state that the rest of the loop relies on.
  struct TCase {
    const char* Name;
    std::function<void(TBlockchain&)> Drop;
  };
  const TCase cases[] = {
      {"request rolled back",
       [](TBlockchain& L) {
         L.RollbackTransaction();
         L.StartTransaction();
       }},
      {"batch left unapplied",
       [](TBlockchain& L) {
         // The commit ends the transaction but does not apply the batch. Switching cached updates
         // off and on again then discards it.
         L.CommitTransaction();
         L.SetCachedUpdates(false);
         L.SetCachedUpdates(true);
         L.StartTransaction();
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // A new object for each case, so nothing remembered from the previous one can affect the
    // result. It hides the namespace alias q inside the loop.
    TQueriesContracts q(T.L);
    T.L.SetCachedUpdates(true);
    T.L.StartTransaction();
    const int64_t phantom = T.AddContract(3, "payments", "system://payments");
    // This lookup and the next one go by URI and by number, so both ways of remembering the
    // contract are filled before the drop.
    EXPECT_EQ(q.GetContract("system://payments", true).ID, phantom);
    EXPECT_EQ(q.GetContract(phantom, true).Name, "payments");
    c.Drop(T.L);

    EXPECT_EQ(q.GetContract("system://payments", false).ID, 0);
    EXPECT_EQ(q.GetContract(phantom, false).ID, 0);
    const int64_t other = T.AddContract(4, "other", "app://other");
    ASSERT_EQ(other, phantom);  // the same number, another contract
    EXPECT_EQ(q.GetContract(other, true).URI, "app://other");
    // Asked again now that the number is taken: an entry kept under the old URI would lead to the
    // other contract.
    EXPECT_EQ(q.GetContract("system://payments", false).ID, 0);
    // Removes the second contract as well, so the next case starts from the same ledger.
    T.L.RollbackTransaction();
    T.L.SetCachedUpdates(false);
  }
}

}  // namespace
}  // namespace norvex
