// Transfer statistics: per account, the transfers sent within a range of the transfer chain
// (the network rating of the node link weighs accounts by them); a holding's latest transfers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lib/UnixTime.h"

namespace norvex {

class TBlockchain;

namespace queries {

struct TAccountTransactions {
  int64_t AccountID = 0;
  int64_t Count = 0;
};
using TAccountsTransactions = std::vector<TAccountTransactions>;

// One transfer as one holding saw it.
struct THoldingTransfer {
  int64_t TransferID = 0;
  long double Amount = 0;  // whole tokens; positive when received, negative when sent
  TUnixTime Time;
  std::string Address;  // the other party's current address, empty for none (a mint)
  std::string Hash;     // 64 lower-case hex digits
};
using THoldingTransfers = std::vector<THoldingTransfer>;

}  // namespace queries

class TQueriesTransactions {
 public:
  explicit TQueriesTransactions(TBlockchain& Blockchain) : Blockchain(Blockchain) {}

  // Transfers from StartIndex to the end counted per sending account (ascending account
  // numbers); ViewCount receives the chain's count, the StartIndex of the next call. Transfers
  // without a debited holding (mints) are not counted.
  queries::TAccountsTransactions GetTransactionsCount(int64_t StartIndex, int64_t& ViewCount);
  // The holding's transfers, newest first, at most Limit; none for an unknown holding.
  queries::THoldingTransfers GetHoldingTransfers(int64_t TokenID, std::size_t Limit);

 private:
  TBlockchain& Blockchain;
};

}  // namespace norvex
