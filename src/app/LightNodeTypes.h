// The answers of a full node's HTTP service in light mode.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "contracts/GameResults.h"

namespace norvex {

struct TAccountData {
  int64_t Account = 0;  // 0: none
  std::string Email;
  std::string Password;
  std::string PassPhrase;
  std::string PassHash;  // as the node keeps it
  std::string Address;
  std::string PubKey;
  int64_t Referrer = 0;
  bool Error = false;
};
using TAccountsData = std::vector<TAccountData>;

struct TTokenData {
  std::string Symbol;
  std::string Address;  // the receiver's
  long double Amount = 0;
  int64_t TokenID = 0;
  int64_t AccountID = 0;  // the receiver
  bool Error = false;
};

struct TStakingInfo {
  long double Amount = 0;
  long double DailyProfit = 0;
  long double TotalProfit = 0;
  int32_t ProfitLeftDays = 0;
  long double APY = 0;
};

struct TLightCoinData {
  TCoinSide Side = TCoinSide::Head;
  long double Amount = 0;
  std::string Currency;
  int64_t ContractID = 0;
  std::string ContractURI;
  int64_t MaxBet = 0;
  bool Error = false;
};

}  // namespace norvex
