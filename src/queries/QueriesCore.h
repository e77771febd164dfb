// TQueriesCore: the read side of the local ledger. It owns one query object per domain; each
// reads the chains of the open network directly, on the caller's thread, under the ledger's
// monitor. The ledger object stays the same across a network switch (it is reopened), so the
// query objects keep no chain between calls.
#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "queries/QueriesAccount.h"
#include "queries/QueriesContracts.h"
#include "queries/QueriesDevice.h"
#include "queries/QueriesLedger.h"
#include "queries/QueriesNft.h"
#include "queries/QueriesNodes.h"
#include "queries/QueriesStorage.h"
#include "queries/QueriesTokens.h"
#include "queries/QueriesTransactions.h"

namespace norvex {

class TBlockchain;

class TQueriesCore {
 public:
  explicit TQueriesCore(TBlockchain& Blockchain);
  ~TQueriesCore();
  TQueriesCore(const TQueriesCore&) = delete;
  TQueriesCore& operator=(const TQueriesCore&) = delete;

  // Called once the ledger has been reopened on another network: empties every cache. The
  // arguments are not used.
  void DoSwitchNetwork(const std::string& NetworkName, const nlohmann::json* jsConfig);
  void DoSwitchNetwork(const std::string& NetworkName, const nlohmann::ordered_json* jsConfig);
  void DoSwitchNetwork(const std::string& NetworkName, std::nullptr_t) {
    DoSwitchNetwork(NetworkName, static_cast<const nlohmann::json*>(nullptr));
  }

  TBlockchain& Blockchain() const { return FBlockchain; }
  TQueriesAccount& Account() const { return *FAccount; }
  TQueriesStorage& Storage() const { return *FStorage; }
  TQueriesNodes& Nodes() const { return *FNodes; }
  TQueriesTransactions& Transactions() const { return *FTransactions; }
  TQueriesTokens& Tokens() const { return *FTokens; }
  TQueriesContracts& Contracts() const { return *FContracts; }
  TQueriesDevice& Device() const { return *FDevice; }
  TQueriesLedger& Ledger() const { return *FLedger; }
  TQueriesNft& Nft() const { return *FNft; }

 private:
  TBlockchain& FBlockchain;
  // Created in this order, and freed in the same order.
  std::unique_ptr<TQueriesAccount> FAccount;
  std::unique_ptr<TQueriesStorage> FStorage;
  std::unique_ptr<TQueriesNodes> FNodes;
  std::unique_ptr<TQueriesTransactions> FTransactions;
  std::unique_ptr<TQueriesTokens> FTokens;
  std::unique_ptr<TQueriesContracts> FContracts;
  std::unique_ptr<TQueriesDevice> FDevice;
  std::unique_ptr<TQueriesLedger> FLedger;
  std::unique_ptr<TQueriesNft> FNft;
};

}  // namespace norvex
