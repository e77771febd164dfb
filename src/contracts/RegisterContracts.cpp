#include <mutex>

#include "contracts/ContractAccount.h"
#include "contracts/ContractContracts.h"
#include "contracts/ContractCore.h"
#include "contracts/ContractNotes.h"
#include "contracts/ContractStaking.h"
#include "contracts/ContractStorage.h"
#include "contracts/ContractSystem.h"
#include "contracts/ContractSystemPayment.h"
#include "contracts/ContractSystemTreasury.h"
#include "contracts/ContractToken.h"
#include "contracts/ContractUpdate.h"

namespace norvex {

void RegisterContracts() {
  static std::once_flag once;
  std::call_once(once, [] {
    TContractCore::RegisterContract<TContractToken>("Token");
    TContractCore::RegisterContract<TContractAccount>("Accounts");
    TContractCore::RegisterContract<TContractContracts>("Contract");
    TContractCore::RegisterContract<TContractContracts>("#");
    TContractCore::RegisterContract<TContractNotes>("Notes");
    TContractCore::RegisterContract<TContractUpdate>("Update");
    TContractCore::RegisterContract<TContractStaking>("Staking");
    TContractCore::RegisterContract<TContractStorage>("Storage");
    // System contracts reached through "#", by the URI of their record.
    RegisterSystemContract<TContractSystemPayment>(std::string(kPaymentsContractURI));
    RegisterSystemContract<TContractSystemTreasury>(std::string(kTreasuryURI));
  });
}

}  // namespace norvex
