// Builds a ledger of many accounts and holdings by executing signed requests through the real
// engine: root (the main token's owner and crowdsale account), the miner and the fee account,
// then Accounts member accounts registered with e-mail addresses, then Tokens further tokens
// handed by royalty to every holder of the main token, and finally the main token itself handed
// out the same way, so every member can pay commissions.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ledger/EngineLedger.h"

namespace norvex::tools {

struct TLedgerShape {
  int64_t Accounts = 1000;  // members, besides root, miner and fee account
  int Tokens = 9;           // besides the main token
  int BatchSize = 1000;     // requests per batch of cached updates

  // The shape whose ledger holds Holdings holdings (rounded down to whole accounts) in
  // Tokens + 1 tokens.
  static TLedgerShape ForHoldings(int64_t Holdings, int Tokens = 9);
  // Holdings of the built ledger: every account holds every token.
  int64_t Holdings() const { return (Accounts + 3) * (Tokens + 1); }
};

struct TBuiltLedger {
  static constexpr int64_t kRoot = 1, kMiner = 2, kFees = 3;
  int64_t FirstMember = 4;
  int64_t LastMember = 3;
  std::vector<std::string> Symbols;  // the main token first
  std::vector<int64_t> IcoIDs;       // in the order of Symbols
};

// The symbol of the k-th further token (0-based).
std::string GeneratedSymbol(int Index);
// The e-mail address of the k-th member (0-based).
std::string MemberEmail(int64_t Index);

// Builds Shape on an empty ledger; raises when the ledger already has accounts or a request is
// refused. Root, miner and fee account get their own keys, the members share one (key
// generation would dominate the build otherwise); all are left in the ledger's key list (the
// members under SetMemberKey), and the engine's miner is set. Progress gets a line now and then.
TBuiltLedger BuildLedger(TEngineLedger& Ledger, const TLedgerShape& Shape,
                         const std::function<void(const std::string&)>& Progress = {});

}  // namespace norvex::tools
