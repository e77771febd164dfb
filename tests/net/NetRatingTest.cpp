/*
 * Checks that a rating run covers just the transfers added since the previous run, with the
 * position kept in a value storage between calls on one ledger.
 */
#include "net/NetRating.h"

#include <gtest/gtest.h>

#include "lib/ValuesStorage.h"
#include "queries/QueriesCore.h"
#include "queries/QueryLedger.h"
#include "support/TempDir.h"

namespace norvex::test {
namespace {

TEST(NetRatingTest, RatesTransfersSinceTheLastRun) {
  TQueryLedger T;
  // Declared after the ledger, so the monitor is released before the ledger that owns it is
  // destroyed.
  const std::lock_guard chainsLock(T.L.Monitor());
  TQueriesCore queries(T.L);
  TempDir values;
  TValuesStorage storage;
  storage.Open(values.Path().string());
  TNetRating rating(queries, storage);

  const int64_t kob = T.AddToken(1, "KOB", TTokenType::Coin, 0, 100000);
  const int64_t a = T.AddHolding(7, kob, 1000);
  const int64_t b = T.AddHolding(8, kob, 1000);
  EXPECT_TRUE(rating.GetNetRatings().empty()) << "the mints are not transfers";
  // Account 7 sends 68 and gets 17 back; the expected ratings equal the square roots of 68/17 = 4
  // and 17/68 = 0.25, so 2 and 0.5.
  for (int i = 0; i < 68; ++i) T.Transfer(a, b, 1);
  for (int i = 0; i < 17; ++i) T.Transfer(b, a, 1);

  const TNetRatings ratings = rating.GetNetRatings();
  ASSERT_EQ(ratings.size(), 2u);
  EXPECT_EQ(ratings[0].AccountID, 7);
  EXPECT_EQ(ratings[0].Value, 2.0L);
  EXPECT_EQ(ratings[1].AccountID, 8);
  EXPECT_EQ(ratings[1].Value, 0.5L);
  // The stored index equals the transfer count, which leaves the next run nothing to rate.
  EXPECT_EQ(storage.GetValue<int64_t>(TNetRating::kStartIndexKey),
            T.L.Chain<TTransferChain>().Count());
  EXPECT_TRUE(rating.GetNetRatings().empty()) << "a run without new transfers";
}

}  // namespace
}  // namespace norvex::test
