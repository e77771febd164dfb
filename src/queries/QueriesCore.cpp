/*
 * Builds the query objects over one shared ledger, frees them in a fixed order and clears cached
 * results after a network switch.
 */
#include "queries/QueriesCore.h"

#include "blockchain/Blockchain.h"

namespace norvex {

TQueriesCore::TQueriesCore(TBlockchain& Blockchain)
    : FBlockchain(Blockchain),
      FAccount(std::make_unique<TQueriesAccount>(Blockchain)),
      FStorage(std::make_unique<TQueriesStorage>(Blockchain)),
      FNodes(std::make_unique<TQueriesNodes>(Blockchain)),
      FTransactions(std::make_unique<TQueriesTransactions>(Blockchain)),
      FTokens(std::make_unique<TQueriesTokens>(Blockchain)),
      FContracts(std::make_unique<TQueriesContracts>(Blockchain)),
      FDevice(std::make_unique<TQueriesDevice>()),
      FLedger(std::make_unique<TQueriesLedger>(Blockchain)),
      FNft(std::make_unique<TQueriesNft>(Blockchain)) {}

// The explicit resets set the order; left to themselves, the members would be destroyed in
// reverse.
TQueriesCore::~TQueriesCore() {
  FAccount.reset();
  FStorage.reset();
  FNodes.reset();
  FTransactions.reset();
  FTokens.reset();
  FContracts.reset();
  FDevice.reset();
  FLedger.reset();
  FNft.reset();
}

void TQueriesCore::DoSwitchNetwork(const std::string& NetworkName, const nlohmann::json* jsConfig) {
  (void)NetworkName;
  (void)jsConfig;
  // Cached tokens, contracts and edition lists describe the previous network's chains, so they
  // must go before the next query.
  FTokens->ResetCache();
  FContracts->ResetCache();
}

void TQueriesCore::DoSwitchNetwork(const std::string& NetworkName,
                                   const nlohmann::ordered_json* jsConfig) {
  (void)jsConfig;
  // The typed null selects the overload that does the clearing.
  DoSwitchNetwork(NetworkName, static_cast<const nlohmann::json*>(nullptr));
}

}  // namespace norvex
