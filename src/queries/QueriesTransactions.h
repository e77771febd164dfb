// Transfer statistics: per account, the transfers sent within a range of the transfer chain
// (the network rating of the node link weighs accounts by them).
#pragma once

#include <cstdint>
#include <vector>

namespace norvex {

class TBlockchain;

namespace queries {

struct TAccountTransactions {
  int64_t AccountID = 0;
  int64_t Count = 0;
};
using TAccountsTransactions = std::vector<TAccountTransactions>;

}  // namespace queries

class TQueriesTransactions {
 public:
  explicit TQueriesTransactions(TBlockchain& Blockchain) : Blockchain(Blockchain) {}

  // Transfers from StartIndex to the end counted per sending account (ascending account
  // numbers); ViewCount receives the chain's count, the StartIndex of the next call. Transfers
  // without a debited holding (mints) are not counted.
  queries::TAccountsTransactions GetTransactionsCount(int64_t StartIndex, int64_t& ViewCount);

 private:
  TBlockchain& Blockchain;
};

}  // namespace norvex
