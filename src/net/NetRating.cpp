/*
 * Turns per-account transfer counts into ratings, resuming from a start index kept in the values
 * store; 17 transfers give 0.5.
 */
#include "net/NetRating.h"

#include "lib/ValuesStorage.h"
#include "queries/QueriesCore.h"

namespace norvex {

TNetRatings TNetRating::GetNetRatings() {
  const auto startIndex = FValuesStorage.GetValue<int64_t>(kStartIndexKey);
  int64_t viewCount = 0;
  const auto counts = FQueriesCore.Transactions().GetTransactionsCount(startIndex, viewCount);
  TNetRatings ratings;
  ratings.reserve(counts.size());
  for (const auto& entry : counts)
    ratings.push_back(TRating{entry.AccountID, static_cast<long double>(entry.Count) / 34.0L});
  // Stored last, so an exception while counting or building leaves the old start.
  FValuesStorage.SetValue(kStartIndexKey, viewCount);
  return ratings;
}

}  // namespace norvex
