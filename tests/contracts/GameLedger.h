// A contract ledger with the network's system contracts registered by the root account (the
// bank and lottery operator), a player, the tokens they play in and fixed draws.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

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
  int64_t AddContract(const std::string& URI, int64_t Owner = kRoot);
  void Play(int64_t Player, int64_t ContractID, const std::string& Method,
            const std::vector<std::string>& Params);
  TDataBlock<TBlockContractResult> LastResult();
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
int32_t FreshSecond();

}  // namespace norvex::test
