// The exchange's account for the node feed, kept in private accounts, transaction and balances
// services of its own, apart from the signed-in user's.
#pragma once

#include "app/AccountsCore.h"
#include "app/BalancesCore.h"
#include "app/TransactionCore.h"
#include "services/DEXNodeLedger.h"

namespace norvex {

class TDEXNodeAppWallet : public IDEXNodeWallet {
 public:
  TDEXNodeAppWallet(TBlockchain& blockchain, TQueriesCore& queries);

  void DoSwitchNetwork(const std::string& networkName, const std::string& dataPath) override;
  void SignIn(const std::string& email, const std::string& password) override;
  std::vector<uint8_t> TransferRequest(const std::string& symbol, int32_t toAccount,
                                       long double amount) override;
  std::vector<std::pair<std::string, long double>> Balances() override;

 private:
  TAccountsCore FAccountsCore;
  TTransactionCore FTransactionCore;
  TBalancesCore FBalancesCore;
};

}  // namespace norvex
