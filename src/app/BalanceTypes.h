// Balances and transfer history rows as the wallet screens show them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lib/UnixTime.h"

namespace norvex {

struct TBalance {
  std::string Name;
  std::string ShortName;
  std::string Symbol;
  int64_t TokenID = 0;
  std::string Address;
  long double Amount = 0;
  std::string AmountS;              // formatted with the token's decimals
  long double AvailableAmount = 0;  // not bound in stakes
};
using TBalances = std::vector<TBalance>;

struct TTransaction {
  int64_t Index = 0;       // the transfer block's number
  long double Amount = 0;  // positive when received, negative when sent
  std::string Token;       // symbol
  TDateTime Date = 0;      // local time
  std::string Address;     // the other party
  std::string Hash;        // 64 lower-case hex digits
};
using TTransactions = std::vector<TTransaction>;

}  // namespace norvex
