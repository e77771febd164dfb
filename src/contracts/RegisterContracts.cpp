/*
 * Ties names and URIs to the contract classes that serve them. The first group is entered in
 * TContractCore under short request names, the second, the system contracts, under the URI
 * constant of each. The whole list runs inside one call_once body, so a request must not be
 * dispatched before the first call has returned.
 */
#include <mutex>

#include "contracts/ContractAccount.h"
#include "contracts/ContractContracts.h"
#include "contracts/ContractCore.h"
#include "contracts/ContractNft.h"
#include "contracts/ContractNotes.h"
#include "contracts/ContractStaking.h"
#include "contracts/ContractStorage.h"
#include "contracts/ContractSystem.h"
#include "contracts/ContractSystemCoin.h"
#include "contracts/ContractSystemDice.h"
#include "contracts/ContractSystemDorvita.h"
#include "contracts/ContractSystemLotto.h"
#include "contracts/ContractSystemPayment.h"
#include "contracts/ContractSystemTessaro.h"
#include "contracts/ContractSystemTreasury.h"
#include "contracts/ContractToken.h"
#include "contracts/ContractUpdate.h"

namespace norvex {

void RegisterContracts() {
  static std::once_flag once;
  // A second call does nothing, and a caller arriving while the first is still at work waits until
  // the list is complete. If a registration throws, the flag stays unset and the next call starts
  // again from the top.
  std::call_once(once, [] {
    TContractCore::RegisterContract<TContractToken>("Token");
    TContractCore::RegisterContract<TContractAccount>("Accounts");
    TContractCore::RegisterContract<TContractNft>("NFT");
    TContractCore::RegisterContract<TContractContracts>("Contract");
    // Both "Contract" and "#" lead to the same class, so a change to TContractContracts changes
    // what either name does.
    TContractCore::RegisterContract<TContractContracts>("#");
    TContractCore::RegisterContract<TContractNotes>("Notes");
    TContractCore::RegisterContract<TContractUpdate>("Update");
    TContractCore::RegisterContract<TContractStaking>("Staking");
    TContractCore::RegisterContract<TContractStorage>("Storage");
    // System contracts reached through "#", by the URI of their record.
    RegisterSystemContract<TContractSystemPayment>(std::string(kPaymentsContractURI));
    RegisterSystemContract<TContractSystemTreasury>(std::string(kTreasuryURI));
    RegisterSystemContract<TContractSystemCoin>(std::string(kCoinGamesURI));
    RegisterSystemContract<TContractSystemCoinTev>(std::string(kCoinTevURI));
    RegisterSystemContract<TContractSystemDice>(std::string(kDiceGamesURI));
    RegisterSystemContract<TContractSystemLotto>(std::string(kLottoURI));
    RegisterSystemContract<TContractSystemTessaro>(std::string(kTessaroURI));
    RegisterSystemContract<TContractSystemFreeTessaro>(std::string(kFreeTessaroURI));
    RegisterSystemContract<TContractSystemDorvita>(std::string(kDorvitaURI));
  });
}

}  // namespace norvex
