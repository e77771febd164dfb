// TContractSystemTreasury ("system://treasury"): mints tokens for a buyer and invoices tokens
// that a seller hands back, both on record as payments of the payment contract.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "contracts/ContractSystem.h"

namespace norvex {

inline constexpr std::string_view kTreasuryURI = "system://treasury";

class TContractSystemTreasury : public TContractSystem {
 public:
  using TContractSystem::TContractSystem;

  void DoTransaction() override;

  void DoMint(const std::string& Params);
  void DoBurn(const std::string& Params);
  // Burns what the payer of a burn invoice pays, and charges the payer the commission.
  void DoPaid(int64_t AccountID, const std::string& Currency, long double Amount);
};

}  // namespace norvex
