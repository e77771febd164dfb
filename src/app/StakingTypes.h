// Stakes of an account as the screens see them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/UnixTime.h"

namespace norvex {

// One reward of a stake.
struct TProfit {
  TDateTime D = 0;  // local time
  long double Amount = 0;
};

struct TStaking {
  int64_t ID = 0;   // the staking block's number
  int32_t Num = 0;  // position among the account's stakes in order of ID, from 1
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
  int32_t StakeDays = 0;
};
using TStakings = std::vector<TStaking>;

using TMiners = std::vector<int64_t>;
using TStakingPeriods = std::vector<int32_t>;

}  // namespace norvex
