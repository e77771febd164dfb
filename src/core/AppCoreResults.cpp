// Payments and games through the contract results service.
#include "app/ContractsResultCore.h"
#include "core/AppCore.h"

namespace norvex {

void TAppCore::DoPayment(int64_t PaymentID, TPaymentStatus Status) {
  RequireStarted();
  FContractsResultCore->DoPayment(PaymentID, Status);
}

void TAppCore::DoDiceGame(const TBytes& Sides, long double Amount, const std::string& Currency) {
  RequireStarted();
  FContractsResultCore->DoDiceGame(Sides, Amount, Currency);
}

// The maximum bet and the contract are a light node's to pass: a full node finds them itself.
void TAppCore::DoCoinGame(TCoinSide Side, const std::string& Currency, int64_t MaxBet,
                          int64_t ContractID, long double Amount) {
  RequireStarted();
  const bool tev = Currency == "TEV";
  if (!FNodeMode) {
    if (tev)
      FContractsResultCore->DoCoinTevGame(Side, Amount, Currency);
    else
      FContractsResultCore->DoCoinGame(Side, Amount, Currency);
  } else if (tev) {
    FContractsResultCore->DoCoinTevGameLight(Side, Amount, Currency, MaxBet, ContractID);
  } else {
    FContractsResultCore->DoCoinGameLight(Side, Amount, Currency, MaxBet, ContractID);
  }
}

void TAppCore::DoUpdatePayments() {
  RequireStarted();
  if (!FNodeMode) {
    FContractsResultCore->DoUpdatePayments();
  } else if (GetAccountID() != 0) {
    if (FPaymentsLoaded)
      FContractsResultCore->DoLightUpdatePayments(FPayments);
    else
      RequestLightPayments(GetAccountID());
  }
}

}  // namespace norvex
