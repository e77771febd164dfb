// A contract ledger with the network's system contracts registered by the root account (the
// bank and lottery operator), a player, the tokens they play in and fixed draws.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "ContractLedger.h"
#include "FixedGameRandom.h"
#include "blockchain/Contracts.h"
#include "contracts/GameRecords.h"
#include "requests/ContractParams.h"
#include "requests/ParamHelpers.h"

namespace norvex::test {

class TGameLedger : public TContractLedger {
 public:
  using TContractLedger::TContractLedger;

  // Registers a contract record at URI under Owner (root for system addresses); its number.
  int64_t AddContract(const std::string& URI, int64_t Owner = kRoot) {
    TDataContract data;
    data.Name = URI;
    data.URI = URI;
    data.SourceHash = std::string(64, '0');
    Send(Owner, "Contract", "AddContract", DataContractToParams(data));
    return Ledger.Chain<TContractsChain>().GetCount() - 1;
  }

  void Play(int64_t Player, int64_t ContractID, const std::string& Method,
            const std::vector<std::string>& Params) {
    Send(Player, "#" + std::to_string(ContractID), Method, JoinParams(Params));
  }

  TDataBlock<TBlockContractResult> LastResult() {
    auto& results = Ledger.Chain<TContractsResultChain>();
    return results.Get(results.GetCount() - 1);
  }
  template <class T>
  T LastResultAs() {
    return FromResultData<T>(LastResult().Data.ResultData);
  }

  // Game amounts in the 10 decimals of the records.
  static TAmount GameUnits(long double Whole) {
    return static_cast<TAmount>(Whole * 10000000000.0L + 0.5L);
  }

  TFixedDraws Draws;
};

// The coin's salt takes the second of the request's raw block: start right after a second turns,
// so the test knows it.
inline int32_t FreshSecond() {
  using namespace std::chrono;
  for (;;) {
    const auto ms = duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
    if (ms % 1000 < 50) return static_cast<int32_t>((ms / 1000) % 60);
    std::this_thread::sleep_for(milliseconds(1000 - ms % 1000));
  }
}

}  // namespace norvex::test
