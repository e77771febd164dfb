#include <mutex>

#include "contracts/ContractAccount.h"
#include "contracts/ContractCore.h"
#include "contracts/ContractToken.h"

namespace norvex {

void RegisterContracts() {
  static std::once_flag once;
  std::call_once(once, [] {
    TContractCore::RegisterContract<TContractToken>("Token");
    TContractCore::RegisterContract<TContractAccount>("Accounts");
  });
}

}  // namespace norvex
