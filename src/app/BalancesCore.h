// The signed-in account's token balances and latest transfers, read from the local chain files and
// kept up to date incrementally as blocks arrive.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/BalanceTypes.h"
#include "blockchain/Ico.h"

namespace norvex {

class TBlockchain;

struct TTransactionsHelper {
  static TTransactions Copy(const TTransactions& Rows) { return Rows; }
  // A sorted copy: by Date, equal dates by Token; Asc False reverses the order in full.
  static TTransactions SortByTime(const TTransactions& Rows, bool Asc);
};

class TBalancesCore {
 public:
  // One holding of the account, in step with the balance of the same index.
  struct TToken {
    TBlockIco Ico{};
    int64_t ID = 0;
    int64_t LastTransactionBlock = 0;
    bool NeedUpdateTransactions = false;
    TTransactions Transactions;
  };

  static constexpr size_t kRowsPerHolding = 20;

  explicit TBalancesCore(TBlockchain& Blockchain) : Blockchain(Blockchain) {}

  void SetAccount(int64_t AccountID);
  void DoSetAddress();
  void Update();

  TBalances Balances;
  TTransactions LastTransactions;
  bool LastTransactionsUpdated = false;

  int64_t AccountID() const { return FAccountID; }
  const std::string& Address() const { return FAddress; }

 private:
  void ScanHoldings();
  void ScanAmounts();
  void ScanTransactions();
  TTransactions Rows(const TToken& Token);
  std::string AccountAddress(int64_t AccountID);

  TBlockchain& Blockchain;
  int64_t FAccountID = 0;
  std::string FAddress;
  int64_t OwnedTokenChainCount = 1;
  std::vector<TToken> Tokens;
};

}  // namespace norvex
