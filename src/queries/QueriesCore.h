// TQueriesCore: the read side of the local ledger. It owns one query object per domain; each
// reads the chains of the open network directly, on the caller's thread, under the ledger's
// monitor. The ledger object stays the same across a network switch (it is reopened), so the
// query objects keep no chain between calls.
#pragma once

#include <cstddef>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "queries/QueriesAccount.h"
#include "queries/QueriesTokens.h"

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
  TQueriesTokens& Tokens() const { return *FTokens; }

 private:
  TBlockchain& FBlockchain;
  std::unique_ptr<TQueriesAccount> FAccount;
  std::unique_ptr<TQueriesTokens> FTokens;
};

}  // namespace norvex
