#include "queries/QueriesCore.h"

#include "blockchain/Blockchain.h"

namespace norvex {

TQueriesCore::TQueriesCore(TBlockchain& Blockchain)
    : FBlockchain(Blockchain),
      FAccount(std::make_unique<TQueriesAccount>(Blockchain)),
      FTokens(std::make_unique<TQueriesTokens>(Blockchain)) {}

TQueriesCore::~TQueriesCore() {
  // Freed in the order they were created.
  FAccount.reset();
  FTokens.reset();
}

void TQueriesCore::DoSwitchNetwork(const std::string& NetworkName, const nlohmann::json* jsConfig) {
  (void)NetworkName;
  (void)jsConfig;
  FTokens->ResetCache();
}

void TQueriesCore::DoSwitchNetwork(const std::string& NetworkName,
                                   const nlohmann::ordered_json* jsConfig) {
  (void)jsConfig;
  DoSwitchNetwork(NetworkName, static_cast<const nlohmann::json*>(nullptr));
}

}  // namespace norvex
