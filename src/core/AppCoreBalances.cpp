// Balances, last transactions and stakes pushed to the screens, and the screens that need a key
// ready in the pool before they open.
#include "app/AccountsCore.h"
#include "app/AppRefs.h"
#include "app/BalancesCore.h"
#include "app/StakingCore.h"
#include "core/AppCore.h"
#include "lib/ValuesStorage.h"
#include "queries/QueriesContracts.h"
#include "queries/QueriesCore.h"

namespace norvex {

// Outside node mode the rows come straight from FBalancesCore. In node mode the loaded list is
// shown if there is one. Otherwise this call only sends a request and shows nothing itself.
void TAppCore::PushWalletBalances() {
  if (!FNodeMode) {
    for (const TBalance& balance : FBalancesCore->Balances)
      UI->SetWalletBalance(balance.Symbol, balance.Address, balance.AmountS, balance.Amount);
  } else if (FBalancesLoaded) {
    DoLightBalancesData(FBalances);
  } else {
    RequestLightBalances(std::to_string(GetAccountID()));
  }
}

void TAppCore::PushLastTransactions() {
  if (!FNodeMode)
    UI->DoUpdateLastTransactions(FBalancesCore->LastTransactions);
  else if (FTransactionsLoaded)
    DoLightTransactionsData(FTransactions);
  else
    RequestLightTransactions(std::to_string(GetAccountID()));
}

std::string TAppCore::GetHiddenWallets() const {
  return FValuesStorage->GetValue<std::string>(HiddenWalletsKey());
}

// Each account has its own entry, so account 15 uses "HiddenWallets.15". Changing the prefix would
// leave the lists already saved unreachable.
std::string TAppCore::HiddenWalletsKey() const {
  return "HiddenWallets." + std::to_string(FAccountsCore->AccountID());
}

void TAppCore::SetHiddenWallets(const std::string& Value) {
  RequireStarted();
  // Stored before the screens are told, because GetHiddenWallets reads the value back from
  // storage.
  FValuesStorage->SetValue(HiddenWalletsKey(), Value);
  UI->DoChangeHiddenWallets(Value);
}

void TAppCore::DoUpdateWallets() {
  RequireStarted();
  PushWalletBalances();
  PushLastTransactions();
  UI->DoChangeHiddenWallets(GetHiddenWallets());
}

void TAppCore::DoUpdateBalances() {
  RequireStarted();
  if (GetAccountID() == 0) return;
  FBalancesCore->Update();
  PushWalletBalances();
  // The balances are pushed on every call, the transactions only when Update reports a change in
  // them.
  if (FBalancesCore->LastTransactionsUpdated) PushLastTransactions();
}

void TAppCore::DoUpdateStakings() {
  RequireStarted();
  // In node mode a single light update replaces both steps below, and FStakingCore is not used.
  if (FNodeMode) {
    UpdateLightStakings();
    return;
  }
  FStakingCore->DoUpdateStaking();
  FStakingCore->DoUpdateProfit();
}

queries::TContracts TAppCore::GetOwnedContracts() {
  RequireStarted();
  return FQueriesCore->Contracts().GetOwnedContracts(GetAccountID());
}

void TAppCore::ShowImportPrivateKey() {
  RequireStarted();
  // The key is generated first, so an exception here keeps the screen from opening without one.
  FAccountsCore->GeneratePoolPrivateKey();
  UI->ShowImportPrivateKey();
}

void TAppCore::ShowRegistration() {
  RequireStarted();
  FAccountsCore->GeneratePoolPrivateKey();
  UI->ShowRegistration();
}

}  // namespace norvex
