// The mode choice at start, the contract call of light mode, the webhooks of a signed-in account
// and the staking lists.
#include "app/AppRefs.h"
#include "app/ContractsResultCore.h"
#include "app/StakingCore.h"
#include "app/TransactionCore.h"
#include "core/AppCore.h"

namespace norvex {

void TAppCore::SetPaymentsWebhook(const std::string& Url, const std::string& PayName) {
  RequireStarted();
  CheckLoggedIn();
  FContractsResultCore->SetWebhook(Url, PayName);
}

void TAppCore::SetGamesWebhook(const std::string& Url, const std::string& GameURI,
                               const std::string& Game) {
  RequireStarted();
  CheckLoggedIn();
  FContractsResultCore->SetGamesWebhook(Url, GameURI, Game);
}

void TAppCore::DoStartNode(const std::string& NetworkName) {
  RequireStarted();
  if (!FNodeMode) {
    DoStartFullNode(NetworkName);
    return;
  }
  UI->ShowStart();
  UI->DoStartWork();
  if (NetworkName.empty())
    UI->ShowNetworkSelect();
  else
    DoSwitchNetwork(NetworkName);
}

// The light node gave the contract's ID; there is no local ledger to look it up in.
void TAppCore::DoContractLight(const std::string& Identity, const std::string& Method,
                               const std::string& Params, int64_t ContractID) {
  RequireStarted();
  SendTransaction(
      FTransactionCore->GetRequestDoContract(SignedInID(), Identity, ContractID, Method, Params));
}

TMiners TAppCore::GetMiners() {
  RequireStarted();
  return FStakingCore->Miners();
}

TStakingPeriods TAppCore::GetStakingPeriods() {
  RequireStarted();
  return FStakingCore->StakingPeriods();
}

}  // namespace norvex
