// TContractContracts, registered as "Contract" (new contract records) and as "#" (a request to a
// system contract by record number, routed by the record's URI).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "contracts/Contract.h"
#include "requests/ContractParams.h"

namespace norvex {

// Vendors' payment contracts: registered for a price by anyone, reached only as payment targets.
inline constexpr std::string_view kVendorPaymentsURIPrefix = "system://payments/";
// The network's own contracts live under this scheme.
inline constexpr std::string_view kSystemURIPrefix = "system://";

class TContractContracts : public TContract {
 public:
  using TContract::TContract;

  void DoTransaction() override;

  void AddContract(const TDataContract& Data);
  // Runs the system contract that Request.Contract ("#" and a record number) addresses.
  void DoSource();
};

// Whether only the network's own account may register URI: "system://" addresses other than
// vendors' payment contracts and marketplaces, since the games and payments pay their owners.
bool IsReservedContractURI(std::string_view URI);

}  // namespace norvex
