// Confirmation answers, the sign-in check, sign-out, the lock screen, registration and the choice
// of account.
#include <algorithm>

#include "app/AppRefs.h"
#include "core/AppCore.h"
#include "core/CoreTexts.h"
#include "lib/TextChecks.h"
#include "lib/Types.h"

namespace norvex {

void TAppCore::DoConfirmation(bool Confirmed, int32_t ActionID) {
  switch (ActionID) {
    case kActionCloudExchange: {
      auto proc = std::move(FExchangeConfirmProc);
      FExchangeConfirmProc = nullptr;
      if (Confirmed && proc) {
        proc();
        FExchangeWait = true;
      }
      break;
    }
    case kActionNftForge:
      // Kept: its own flow releases it.
      if (Confirmed && FNftForgeConfirmationProc) FNftForgeConfirmationProc();
      break;
    case kActionNftBurn: {
      auto proc = std::move(FNftBurnConfirmationProc);
      FNftBurnConfirmationProc = nullptr;
      if (Confirmed && proc) proc();
      break;
    }
    default:
      break;
  }
}

void TAppCore::CheckLoggedIn() {
  Require(GetAccountID() != 0, "must logged in");
}

void TAppCore::DoLogout() {
  if (GetAccountID() == 0) return;
  ContractsChainCount = 0;
  IcoDetailChainCount = 0;
  IcoChainCount = 0;
  SetAccount({});
  UI->DoLogout();
  FTransactions.clear();
  FBalances.clear();
  FBalancesLoaded = true;
  FTransactionsLoaded = true;
  FPayments.clear();
  FPaymentsLoaded = true;
  FStakingsLoaded = true;
}

void TAppCore::DoLockScreen() {
  if (GetAccountID() == 0) return;
  FScreenLocked = true;
  UI->DoLockScreen();
}

void TAppCore::DoUnlockScreen(const std::string& Password) {
  Require(Password == FUnlockPassword, texts::kWrongPassword);
  FScreenLocked = false;
  UI->DoUnlockScreen();
}

void TAppCore::DoRegistration(const std::string& Email, const std::string& Password,
                              const std::string& ConfirmPassword, const std::string& PassPhrase,
                              const std::string& Referrer) {
  if (FWaitData.contains(TWaitItem::WaitRegistration)) return;
  const auto hasBlank = [](const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c == ' '; });
  };
  Require(!hasBlank(Email) && IsValidEmail(Email), texts::kWrongEmail);
  Require(!Password.empty(), texts::kEmptyPassword);
  Require(!hasBlank(Password), texts::kWrongPassword);
  Require(Password == ConfirmPassword, texts::kDifferentPasswords);
  if (FNodeMode) {
    DoRegistrationLight(Email, Password, PassPhrase, Referrer);
    return;
  }
  // Sending needs the accounts service and the request builders.
  ThrowRequire("operation not available yet: DoRegistration", 0);
}

void TAppCore::ShowMenu() {
  UI->ShowMenu();
}

// The services that follow the account (cloud, staking reward, accounts, results, staking,
// balances, NFT) are not composed yet; the core's own part of the choice is made here.
void TAppCore::SetAccount(const std::string& AccountName) {
  FAccountName = AccountName;
  if (GetAccountID() == 0) FUnlockPassword.clear();
  UI->WaitCancel();
  UI->SetAccount(GetAccountID() != 0 ? FAccountName : std::string());
  UI->WaitUnlock();
  FTransactions.clear();
}

}  // namespace norvex
