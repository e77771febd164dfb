// Ratings of accounts by the transfers they made since the previous rating run.
#pragma once

#include <cstdint>
#include <vector>

namespace norvex {

class TQueriesCore;
class TValuesStorage;

struct TRating {
  int64_t AccountID = 0;
  long double Value = 0;
};
using TNetRatings = std::vector<TRating>;

class TNetRating {
 public:
  // Where the transfers already counted end, in the network's values store.
  static constexpr const char* kStartIndexKey = "NetRating.TransactionsStartIndex";

  // Keeps both references; owns neither.
  TNetRating(TQueriesCore& queriesCore, TValuesStorage& valuesStorage)
      : FQueriesCore(queriesCore), FValuesStorage(valuesStorage) {}

  // Counts the transfers added since the last run (value: count / 34) and moves the stored start
  // to the transfer chain's end.
  TNetRatings GetNetRatings();

 private:
  TQueriesCore& FQueriesCore;
  TValuesStorage& FValuesStorage;
};

}  // namespace norvex
