// Transfer statistics: per account, the transfers sent within a range of the transfer chain
// (the network rating of the node link weighs accounts by them); a holding's latest transfers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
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

// One transfer with its token and the accounts of its two holdings.
struct TTransferItem {
  int64_t ID = 0;
  std::string Symbol;
  long double Amount = 0;
  int64_t AccountFrom = 0;  // 0 for a mint
  int64_t AccountTo = 0;
};
using TTransferItems = std::vector<TTransferItem>;

// One transfer as stored, with the owner and token of its two holdings.
struct TTransferHoldings {
  uint64_t Amount = 0;  // smallest units
  int64_t FromHolding = 0, ToHolding = 0;
  int32_t FromOwner = 0, FromIco = 0;
  int32_t ToOwner = 0, ToIco = 0;
};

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
  // Records of the transfer chain, record 0 included.
  int64_t GetTransferCount();
  // The transfers from From to the last, in chain order; a mint (no debited holding) names the
  // receiver's token and account 0 as its sender.
  queries::TTransferItems GetTransfers(int64_t From);
  // Visit(Index, Transfer) for the transfers From to Count - 1 in one opened pass, under the
  // ledger's monitor.
  void ReadTransfers(int64_t From, int64_t Count,
                     const std::function<void(int64_t, const queries::TTransferHoldings&)>& Visit);

 private:
  TBlockchain& Blockchain;
};

}  // namespace norvex
