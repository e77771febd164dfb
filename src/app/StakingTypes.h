// Stakes, their rewards and the choices the staking screens offer.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/UnixTime.h"

namespace norvex {

struct TProfit {
  TDateTime D = 0;  // local time
  long double Amount = 0;
};

struct TStaking {
  int64_t ID = 0;   // the staking block's number
  int32_t Num = 0;  // position among the account's stakes by ID, from 1
  int64_t DelegateAccountID = 0;
  long double Amount = 0;
  std::string Symbol;
  TDateTime StakeDate = 0;  // local time
  bool Unstaked = false;
  TDateTime UnstakeDate = 0;  // local time
  bool Waiting = false;
  long double Profit = 0;       // all rewards of the stake
  long double DailyProfit = 0;  // rewards of the current day
  std::vector<TProfit> Profits;
  long double APY = 0;
  int32_t StakeDays = 0;  // 0: none given
};
using TStakings = std::vector<TStaking>;

using TMiners = std::vector<int64_t>;          // account IDs stakes may be delegated to
using TStakingPeriods = std::vector<int32_t>;  // stake terms in months

}  // namespace norvex
