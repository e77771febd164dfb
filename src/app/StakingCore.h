// The signed-in account's stakes of the main token: each stake with its rewards, the staked
// amount and the profit figures, pushed to the screens; and per network the miners stakes may
// be delegated to and the offered terms.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "app/StakingTypes.h"
#include "blockchain/Ico.h"
#include "lib/UnixTime.h"

namespace norvex {

class TBlockchain;
class TQueriesCore;
class IUI;

using TClock = std::function<TUnixTime()>;

class TStakingCore {
 public:
  static constexpr long double kAPY = 15;

  TStakingCore(TBlockchain& Blockchain, TQueriesCore& QueriesCore, IUI& UI,
               TClock Now = TUnixTime::Get);

  void DoSwitchNetwork(const std::string& NetName);
  void SetAccount(int64_t AccountID);
  void DoStaking();
  void DoUpdateStaking();
  void DoUpdateProfit();

  const TMiners& Miners() const { return FMiners; }
  const TStakingPeriods& StakingPeriods() const { return FStakingPeriods; }
  const std::string& StakingSymbol() const { return FStakingSymbol; }
  const TStakings& Stakings() const { return FStakings; }
  long double StakingAmount() const { return FStakingAmount; }
  long double TotalProfit() const { return FTotalProfit; }
  long double DailyProfit() const { return FDailyProfit; }
  long double APY() const { return FAPY; }
  int32_t ProfitLeftDays() const { return FProfitLeftDays; }

 private:
  bool ScanStakes();
  bool TimeFigures();
  bool ScanRewards();

  TBlockchain& Blockchain;
  TQueriesCore& QueriesCore;
  IUI& UI;
  TClock Now;
  int64_t LastStakingBlock = 0;
  int64_t LastUnstakingBlock = 0;
  int64_t LastTransferBlock = 0;
  TStakings FStakings;
  TDateTime StartWeek = 0;
  long double FTotalProfit = 0;
  long double FDailyProfit = 0;
  long double FAPY = 0;
  int32_t FProfitLeftDays = 0;
  std::string FStakingSymbol = "KOB";
  int64_t TokenID = 0;
  long double FStakingAmount = 0;
  TBlockIco Ico{};
  TMiners FMiners;
  TStakingPeriods FStakingPeriods;
};

}  // namespace norvex
