/*
 * Carries out the feed's wallet calls through three services that have to agree on one account.
 * SignIn brings them in line, so it must come before TransferRequest and Balances.
 */
#include "services/DEXNodeWallet.h"

namespace norvex {

TDEXNodeAppWallet::TDEXNodeAppWallet(TBlockchain& blockchain, TQueriesCore& queries)
    : FAccountsCore(queries), FTransactionCore(blockchain, queries), FBalancesCore(blockchain) {}

void TDEXNodeAppWallet::DoSwitchNetwork(const std::string& networkName,
                                        const std::string& dataPath) {
  FAccountsCore.DoSwitchNetworkWeb(networkName, dataPath);
}

void TDEXNodeAppWallet::SignIn(const std::string& email, const std::string& password) {
  FAccountsCore.AuthLocalWeb(email, password, 0);
  const int32_t account = FAccountsCore.AccountID();
  // If the authentication raises, these steps are skipped, and the signing key and the balances
  // account stay as they were.
  FTransactionCore.SetPrivateKey(account, FAccountsCore.GetPrivateKey());
  FBalancesCore.SetAccount(account);
}

std::vector<uint8_t> TDEXNodeAppWallet::TransferRequest(const std::string& symbol,
                                                        int32_t toAccount, long double amount) {
  const int32_t account = FAccountsCore.AccountID();
  return FTransactionCore.GetRequestTransferToken(account, FAccountsCore.UserRandomKey(), symbol,
                                                  {}, {}, account, toAccount, amount);
}

std::vector<std::pair<std::string, long double>> TDEXNodeAppWallet::Balances() {
  // The list copied below is a member of the service, so it has to be refreshed first; otherwise
  // it would show an earlier state.
  FBalancesCore.Update();
  std::vector<std::pair<std::string, long double>> result;
  for (const auto& balance : FBalancesCore.Balances)
    result.emplace_back(balance.Symbol, balance.Amount);
  return result;
}

}  // namespace norvex
