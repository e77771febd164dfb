// Confirmation answers, the sign-in check, sign-out, the lock screen, registration and the choice
// of account.
#include <algorithm>
#include <climits>
#include <stdexcept>

#include "app/AccountsCore.h"
#include "app/AppRefs.h"
#include "app/BalancesCore.h"
#include "app/ContractsResultCore.h"
#include "app/StakingCore.h"
#include "app/StakingRewardTask.h"
#include "app/TransactionCore.h"
#include "core/AppCore.h"
#include "core/CoreTexts.h"
#include "crypto/AccountCode.h"
#include "lib/TextChecks.h"
#include "lib/Types.h"
#include "queries/QueriesAccount.h"
#include "queries/QueriesCore.h"
#include "text/TextTable.h"

namespace norvex {

// Takes the user's answer to a confirmation dialog. ActionID selects the stored procedure that was
// set aside when the dialog opened, and an unknown ActionID or a core that is not started does
// nothing.
void TAppCore::DoConfirmation(bool Confirmed, int32_t ActionID) {
  if (!Started()) return;
  switch (ActionID) {
    case kActionCloudExchange: {
      // The procedure is moved out and the member emptied before the answer is looked at. A
      // refusal therefore drops the request as well, and a second answer to the same dialog finds
      // nothing to run.
      auto proc = std::move(FExchangeConfirmProc);
      FExchangeConfirmProc = nullptr;
      if (Confirmed && proc) {
        proc();
        // Set only after the procedure has returned, so an exception from it leaves no exchange
        // pending. While the flag is true, SetCloudError shows the next error as the result of
        // this exchange.
        FExchangeWait = true;
      }
      break;
    }
    case kActionNftForge:
      // Kept: its own flow releases it, so it runs from a copy.
      if (Confirmed && FNftForgeConfirmationProc) {
        const auto proc = FNftForgeConfirmationProc;
        proc();
      }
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
  RequireStarted();
  Require(GetAccountID() != 0, "must logged in");
}

// Signs the user out and empties what the screens show. It is a no-op when nobody is signed in.
void TAppCore::DoLogout() {
  if (!Started()) return;
  if (GetAccountID() == 0) return;
  // With the counts at zero, the next BlocksReceived sees a difference from any non-empty ledger
  // and tells the screens about tokens and contracts again.
  ContractsChainCount = 0;
  IcoDetailChainCount = 0;
  IcoChainCount = 0;
  SetAccount({});
  // The DEX client keeps no credentials of a signed-out user, so no reconnect logs in as them.
  FDEXClient->SignOut();
  UI->DoLogout();
  FTransactions.clear();
  FBalances.clear();
  // The lists are marked as loaded although they are empty. PushWalletBalances and
  // PushLastTransactions then show an empty list in node mode instead of requesting data for
  // account 0.
  FBalancesLoaded = true;
  FTransactionsLoaded = true;
  FPayments.clear();
  FPaymentsLoaded = true;
  FStakingsLoaded = true;
}

void TAppCore::DoLockScreen() {
  if (!Started()) return;
  // SetAccount clears the unlock password on sign-out, so without an account there is nothing to
  // unlock with and the lock is not set.
  if (GetAccountID() == 0) return;
  FScreenLocked = true;
  UI->DoLockScreen();
}

void TAppCore::DoUnlockScreen(const std::string& Password) {
  RequireStarted();
  // Checked before the flag changes, so a wrong password leaves the screen locked and shows the
  // text for it.
  Require(Password == FUnlockPassword, GetText(texts::kWrongPassword));
  FScreenLocked = false;
  UI->DoUnlockScreen();
}

void TAppCore::DoRegistration(const std::string& Email, const std::string& Password,
                              const std::string& ConfirmPassword, const std::string& PassPhrase,
                              const std::string& Referrer) {
  RequireStarted();
  // A registration already on its way makes a second call return silently. BlocksReceived removes
  // the mark once the registration is found in the blocks.
  if (FWaitData.contains(TWaitItem::WaitRegistration)) return;
  const auto hasBlank = [](const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c == ' '; });
  };
  Require(!hasBlank(Email) && IsValidEmail(Email), GetText(texts::kWrongEmail));
  Require(!Password.empty(), GetText(texts::kEmptyPassword));
  Require(!hasBlank(Password), GetText(texts::kWrongPassword));
  Require(Password == ConfirmPassword, GetText(texts::kDifferentPasswords));
  if (FNodeMode) {
    DoRegistrationLight(Email, Password, PassPhrase, Referrer);
    return;
  }
  // The strings are captured by value because the procedure may run after this call has returned.
  // ConfirmPassword is left out, as its comparison is already done.
  RunAfterBlocksReceived([this, Email, Password, PassPhrase, Referrer] {
    Require(FQueriesCore->Account().GetByEmail(Email).AccountID == 0, "duplicate user");
    FAccountsCore->SetCandidate(Email, Password);
    const int32_t candidate = FAccountsCore->AccountID();
    // The candidate's key is handed over before the request is built for that same candidate
    // number.
    FTransactionCore->SetPrivateKey(candidate, FAccountsCore->GetPrivateKey());
    int64_t refer = 0;
    try {
      std::size_t used = 0;
      refer = std::stoll(Referrer, &used);
      // stoll stops at the first character that is not a digit, so the length decides whether the
      // whole text was a number. "15" gives 15, while "15abc" uses 2 of 5 characters and is looked
      // up as an address. Text without digits and numbers too large for stoll end in the same
      // catch, since both exceptions derive from logic_error.
      if (used != Referrer.size()) throw std::invalid_argument(Referrer);
    } catch (const std::logic_error&) {
      refer = FQueriesCore->Account().GetByAddress(Referrer);
    }
    // The request takes a 32-bit account number, so anything outside 1 to INT32_MAX falls back to
    // account 1. "0", "-5" and "3000000000" all end up as 1.
    if (refer <= 0 || refer > INT32_MAX) refer = 1;
    SendTransaction(FTransactionCore->GetRequestRegistrationLight(
        candidate, FAccountsCore->UserRandomKey(), Email, Password, PassPhrase,
        static_cast<int32_t>(refer)));
    // Marked after the send, so a failed send leaves no mark and the user can try again.
    FWaitData.insert(TWaitItem::WaitRegistration);
    UI->WaitLock();
  });
}

void TAppCore::ShowMenu() {
  UI->ShowMenu();
}

void TAppCore::DoSetAccountAddress(const std::string& Address) {
  RequireStarted();
  const int32_t account = static_cast<int32_t>(GetAccountID());
  // An empty Address means the one derived from the account number itself.
  const std::string address =
      Address.empty() ? EncodeCode(static_cast<uint64_t>(account), 32) : Address;
  SendTransaction(FTransactionCore->GetRequestSetAccountAddress(account, address));
  FWaitData.insert(TWaitItem::WaitSetAddress);
  UI->ShowMenu();
}

void TAppCore::SetAccount(const std::string& AccountName) {
  RequireStarted();
  // The cloud sign-in and the reward task are reset before the account changes, so neither goes on
  // with the old account during the switch.
  FCloudCore->SetAuth({}, {}, 0);
  FStakingRewardTask->SetAccount(0);
  FAccountsCore->SetAccount(AccountName);
  // GetAccountID is read after FAccountsCore has switched, so these services receive the new
  // account. Moving them above that call would hand them the old one.
  FContractsResultCore->SetAccount(GetAccountID());
  FStakingCore->SetAccount(GetAccountID());
  FBalancesCore->SetAccount(GetAccountID());
  FNftCore->SetAccount(GetAccountID());
  if (GetAccountID() == 0) FUnlockPassword.clear();
  UI->WaitCancel();
  UI->SetAccount(FAccountsCore->AccountName());
  UI->WaitUnlock();
  FStockCore->DEXDisconnect();
  FTransactions.clear();
}

void TAppCore::DoUpdate(const std::string& NodeIdentity, const std::string& UpdatePath) {
  RequireStarted();
  SendTransaction(FTransactionCore->GetRequestUpdate(static_cast<int32_t>(GetAccountID()),
                                                     NodeIdentity, UpdatePath));
}

}  // namespace norvex
