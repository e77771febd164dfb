// The swap screens' requests go to the swap client one to one; its answers reach the screens
// from the client itself. The core keeps the service's login token of each account.
#include "core/AppCore.h"
#include "lib/ValuesStorage.h"

namespace norvex {

namespace {

// Values-store key of an account's swap token; the store keeps its files private (0600).
std::string SwapTokenKey(int64_t AccountID) {
  return "JOVSwapAPIToken." + std::to_string(AccountID);
}

}  // namespace

// Without a signed-in account there is no one to keep a token for.
void TAppCore::SetJOVSwapAPIToken(const std::string& Token) {
  if (!Started()) return;
  const int64_t account = GetAccountID();
  if (account <= 0) return;
  FValuesStorage->SetValue(SwapTokenKey(account), Token);
}

std::string TAppCore::GetJOVSwapAPIToken() {
  RequireStarted();
  const int64_t account = GetAccountID();
  if (account <= 0) return {};
  return FValuesStorage->GetValue<std::string>(SwapTokenKey(account));
}

void TAppCore::JOVSwapSetTransactionsListParams(int32_t Page, int32_t Count) {
  RequireStarted();
  FJOVSwap->SetTransactionsListParams(Page, Count);
}

void TAppCore::JOVSwapBuy(const std::string& Network, const std::string& Currency,
                          const std::string& Phone, const std::string& ClientMail,
                          long double Sum) {
  RequireStarted();
  FJOVSwap->DoBuy(Network, Currency, Phone, ClientMail, Sum);
}

void TAppCore::JOVSwapSell(const std::string& Network, const std::string& Currency,
                           const std::string& ReceiveWallet, long double Sum) {
  RequireStarted();
  FJOVSwap->DoSell(Network, Currency, ReceiveWallet, Sum);
}

void TAppCore::JOVSwapSetActive(bool Active) {
  if (!Started()) return;
  FJOVSwap->SetActive(Active);
}

void TAppCore::JOVSwapGetBuyGates(bool OpenTransaction) {
  RequireStarted();
  FJOVSwap->GetBuyGates(OpenTransaction);
}

void TAppCore::JOVSwapGetSellGates(bool OpenTransaction) {
  RequireStarted();
  FJOVSwap->GetSellGates(OpenTransaction);
}

void TAppCore::JOVSwapGetTransactions() {
  RequireStarted();
  FJOVSwap->GetTransactions();
}

void TAppCore::JOVSwapSetStatusWaiting(bool Waiting) {
  if (!Started()) return;
  FJOVSwap->SetStatusWaiting(Waiting);
}

}  // namespace norvex
