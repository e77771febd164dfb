// Light mode: each request asks the light-node client, and each answer (the operations ending in
// Data) fills the core's cache, goes on with the action that asked and updates the screens.
#include <algorithm>

#include "app/AccountsCore.h"
#include "app/AppRefs.h"
#include "app/BalancesCore.h"
#include "app/ContractsResultCore.h"
#include "app/LightNodeClient.h"
#include "app/StakingRewardTask.h"
#include "app/TransactionCore.h"
#include "blockchain/BlockchainLog.h"
#include "contracts/ContractCore.h"
#include "core/AppCore.h"
#include "core/CoreTexts.h"
#include "crypto/PasswordCipher.h"
#include "crypto/Rsa.h"
#include "lib/Encodings.h"
#include "lib/NumberFormat.h"
#include "lib/Types.h"
#include "queries/QueriesCore.h"
#include "queries/QueriesTokens.h"
#include "text/TextTable.h"

namespace norvex {

namespace {

// The public key of a private key as one-line Base64, the form the nodes' answers contain.
std::string PublicKeyText(std::span<const uint8_t> PrivateKey) {
  return BytesToBase64(DerivePublicKey(PrivateKey), false);
}

// Each pass searches from the start again, so A, B and C fill the placeholders from left to right:
// "%s %s to %s" with "5", "TEV" and "42" gives "5 TEV to 42". A text with fewer placeholders ends
// the loop early and leaves the remaining values out.
std::string Replace3(std::string Text, const std::string& A, const std::string& B,
                     const std::string& C) {
  for (const std::string* value : {&A, &B, &C}) {
    const auto at = Text.find("%s");
    if (at == std::string::npos) break;
    Text.replace(at, 2, *value);
  }
  return Text;
}

}  // namespace

void TAppCore::RequestLightTransactions(const std::string& Address) {
  RequireStarted();
  // Raised when the request goes out, not when the answer comes, so a check of the flag in between
  // does not ask twice. The chain hooks lower it again when a block concerns the account.
  FTransactionsLoaded = true;
  FLightNodeClient->GetTokenTransactions(Address);
}

void TAppCore::DoLightTransactionsData(const TTransactions& Transactions) {
  // An answer can arrive when the core is not running; it is dropped before it touches the cache
  // or the screens.
  if (!Started()) return;
  FTransactions = Transactions;
  UI->DoUpdateLastTransactions(FTransactions);
}

void TAppCore::RequestLightBalances(const std::string& Address) {
  RequireStarted();
  FBalancesLoaded = true;
  FLightNodeClient->GetBalances(Address);
}

void TAppCore::DoLightBalancesData(const TBalances& Balances) {
  if (!Started()) return;
  // The whole list is replaced. The hooks in HookChains and the token lookup in DoLightTokenData
  // search this cache, so they know only the tokens of the latest answer.
  FBalances = Balances;
  for (const TBalance& balance : FBalances)
    UI->SetWalletBalance(balance.Symbol, balance.Address, FloatToStrDigitsLocal(balance.Amount, 10),
                         balance.Amount);
}

// Only asks whether the account exists. The registration itself is sent by DoLightAccountData,
// which takes the e-mail, password, pass phrase and referrer from the answer's record.
void TAppCore::DoRegistrationLight(const std::string& Email, const std::string& Password,
                                   const std::string& PassPhrase, const std::string& Referrer) {
  RequireStarted();
  FLightNodeClient->CheckAccountData(Email, Password, PassPhrase, Referrer);
  UI->WaitLock();
}

void TAppCore::DoLightAccountData(const TAccountData& AccountData) {
  if (!Started()) return;
  // Tested before Error, so an answer that has both an account and an error is reported as an
  // existing account.
  if (AccountData.Account != 0) {
    UI->WaitCancel();
    UI->ShowMessage(GetText(texts::kAccountAlreadyExist));
    return;
  }
  if (AccountData.Error) {
    UI->WaitCancel();
    UI->ShowMessage(GetText(texts::kRemoteServerError));
    return;
  }
  // The candidate comes first: the account ID and key for the request are read after it, and the
  // detail-account hook compares the e-mail of a written block with it.
  FAccountsCore->SetCandidate(AccountData.Email, AccountData.Password);
  const int32_t candidate = FAccountsCore->AccountID();
  FTransactionCore->SetPrivateKey(candidate, FAccountsCore->GetPrivateKey());
  SendTransaction(FTransactionCore->GetRequestRegistrationLight(
      candidate, FAccountsCore->UserRandomKey(), AccountData.Email, AccountData.Password,
      AccountData.PassPhrase, static_cast<int32_t>(AccountData.Referrer)));
  // Stays set until the detail-account hook erases it. The hook shows the congratulations only if
  // there was an entry to erase, so they appear once for each registration.
  FWaitData.insert(TWaitItem::WaitRegistration);
  UI->WaitLock();
}

void TAppCore::ImportPrivateKeyLight(const std::string& KeyData, const std::string& Password) {
  RequireStarted();
  Require(IsBase64(KeyData), GetText(texts::kUnknownDataFormat));
  // Kept in fields because the import goes on only in DoLightPubKeyData, when the node has
  // answered. This call stands outside the try, so an exception from the decryption itself passes
  // on unchanged.
  SavedImportPrivateKey = DecryptBytes(HexOrBase64ToBytes(KeyData), Password);
  // Deriving the public key also tests the decrypted bytes: if they do not form a key, the failure
  // is reported as a decryption error with the cause below it.
  try {
    SavedImportPublicKey = DerivePublicKey(SavedImportPrivateKey);
  } catch (const std::exception& e) {
    RaiseError(GetText(texts::kKeyDecryptionError) + "\n\n" + e.what());
  }
  FLightNodeClient->CheckPubKeyData(Base64UrlEncode(SavedImportPublicKey));
}

void TAppCore::DoLightPubKeyData(const TAccountData& AccountData) {
  if (!Started()) return;
  // No account belongs to the key, or the request failed. Only the failure gets a message; both
  // cases end the wait.
  if (AccountData.Account == 0) {
    if (AccountData.Error) UI->ShowMessage(GetText(texts::kRemoteServerError));
    FWaitData.erase(TWaitItem::WaitSetKey);
    UI->WaitCancel();
    return;
  }
  // The empty test is needed because a search for an empty text succeeds at position 0, which
  // would accept any answer. A search is used instead of a comparison, so PubKey may contain more
  // than this one key.
  if (SavedImportPublicKey.empty() ||
      AccountData.PubKey.find(BytesToBase64(SavedImportPublicKey, false)) == std::string::npos) {
    UI->ShowMessage(GetText(texts::kPrivateKeyInactive));
    FWaitData.erase(TWaitItem::WaitSetKey);
    UI->WaitCancel();
    return;
  }
  FAccountsCore->SetCandidate(AccountData.Email, {});
  FAccountsCore->ImportPrivateKeyLight(SavedImportPrivateKey, AccountData);
  // The transaction core gets the imported key only for this one request. The reset to account 0
  // with an empty key must stay after the request is built.
  FTransactionCore->SetPrivateKey(AccountData.Account, SavedImportPrivateKey);
  SendTransaction(FTransactionCore->GetRequestSetAccountKey(
      static_cast<int32_t>(AccountData.Account), FAccountsCore->GetPrivateKey()));
  FWaitData.insert(TWaitItem::WaitSetKey);
  FTransactionCore->SetPrivateKey(0, {});
  UI->WaitLock();
}

void TAppCore::DoTransferLight(const std::string& Symbol, const std::string& Address,
                               long double Amount) {
  RequireStarted();
  // The amount goes along with the question and comes back in TokenData, so nothing is kept in the
  // core meanwhile. DoLightTokenData then asks the user and sends.
  FLightNodeClient->GetTokenID(Symbol, Address, Amount);
  UI->WaitLock();
}

void TAppCore::DoLightTokenData(const TTokenData& TokenData) {
  if (!Started()) return;
  UI->WaitCancel();
  if (TokenData.Error) {
    BlockchainLog("Send transfer transaction: Remote server error");
    UI->ShowMessage(GetText(texts::kRemoteServerError));
    return;
  }
  const auto balance = std::find_if(FBalances.begin(), FBalances.end(), [&](const TBalance& b) {
    return b.Symbol == TokenData.Symbol;
  });
  // Nothing to send without the token or the recipient; the waiting state has already ended.
  if (balance == FBalances.end() || TokenData.AccountID == 0) return;
  // Copied out of the cache before the question opens: a new balances answer replaces FBalances,
  // and the iterator would then be invalid. The callback captures its values by copy for the same
  // reason.
  const int64_t fromToken = balance->TokenID;
  const int64_t account = GetAccountID();
  // This text serves the question and the log only; the request takes the unrounded
  // TokenData.Amount.
  const std::string amount = FloatToStrDigitsInvariant(TokenData.Amount, 10);
  const std::string recipient = std::to_string(TokenData.AccountID);
  UI->ShowMessageOKCancel(
      Replace3(texts::kConfirmLightTransfer, amount, TokenData.Symbol, recipient),
      [this, TokenData, fromToken, account, amount](bool OK) {
        // The user may have signed out or in as someone else while the question was open.
        if (!OK || account == 0 || GetAccountID() != account) return;
        SendTransaction(FTransactionCore->GetRequestTransferToken2(
            FAccountsCore->UserRandomKey(), static_cast<int32_t>(account),
            static_cast<int32_t>(fromToken), static_cast<int32_t>(TokenData.AccountID),
            static_cast<int32_t>(TokenData.TokenID), TokenData.Amount));
        BlockchainLog("Send transfer transaction: " + amount + " " + TokenData.Symbol + " to " +
                      std::to_string(TokenData.AccountID));
      },
      false);
}

// Clears the loaded flags so that the lists are fetched again for the new account. The password
// waits in SavedPassword until the node's answer reaches DoSignInto_Light.
void TAppCore::DoSignIntoLight(const std::string& Email, const std::string& Password) {
  FBalancesLoaded = false;
  FTransactionsLoaded = false;
  FPaymentsLoaded = false;
  FStakingsLoaded = false;
  SavedPassword = Password;
  FLightNodeClient->CheckAccountRegistration(Email);
}

void TAppCore::DoLightAccountRegistration(const TAccountData& AccountData) {
  if (!Started()) return;
  if (AccountData.Account == 0) {
    UI->WaitCancel();
    UI->ShowMessage(AccountData.Error ? GetText(texts::kRemoteServerError)
                                      : GetText(texts::kNoAccountData));
    return;
  }
  DoSignInto_Light(AccountData);
}

void TAppCore::DoSignInto_Light(const TAccountData& AccountData) {
  DoLogout();
  // The password leaves the field before any step below can throw or return. The clear is needed
  // because a moved-from string has no specified content.
  const std::string password = std::move(SavedPassword);
  SavedPassword.clear();
  std::vector<uint8_t> key;
  try {
    key = FAccountsCore->GetPrivateKey(AccountData.Account, password);
  } catch (...) {
    // The wait ends here because the exception skips the rest; the bare throw keeps its type for
    // HandleException.
    UI->WaitCancel();
    throw;
  }
  // The node's answer must contain the public key of the locally stored key. This is tested before
  // AuthLocal_Light, so a key that has been replaced does not sign in.
  if (AccountData.PubKey.find(PublicKeyText(key)) == std::string::npos) {
    UI->ShowMessage(GetText(texts::kPrivateKeyChanged));
    UI->WaitCancel();
    return;
  }
  if (!FAccountsCore->AuthLocal_Light(password, AccountData)) {
    UI->ShowMessage(GetText(texts::kWrongPassword));
    UI->WaitCancel();
    return;
  }
  FUnlockPassword = password;
  // Read only after AuthLocal_Light has succeeded, since DoLogout ended the earlier session. The
  // services below all get this same ID.
  const int64_t account = GetAccountID();
  FTransactionCore->SetPrivateKey(account, FAccountsCore->GetPrivateKey());
  FStockCore->Authorization();
  FJOVSwap->Authorization(AccountData.Email, password, false);
  FCloudCore->SetAuth(AccountData.Email, password, account);
  if (FNetExchange) FNetExchange->SetAccount(account);
  // Keep-alive is switched on only for an account that owns at least one ICO.
  FCloudCore->SetKeepAlive(
      !FQueriesCore->Tokens().GetOwnedIco(static_cast<int32_t>(account)).empty(), 10000);
  FCloudCore->SendRequestRatio();
  UI->ShowAccount(FAccountsCore->GetAccountText(), FAccountsCore->GetAccountEntering());
  FContractCore->SetMiner(account, FAccountsCore->GetPrivateKey());
  FContractsResultCore->SetAccount(account);
  UpdateLightStakings();
  FBalancesCore->SetAccount(account);
  FStakingRewardTask->SetAccount(account);
  const std::string address = FAccountsCore->Address();
  if (!address.empty()) {
    UI->DoSetAccountAddress(address);
    UI->ShowMenu();
  } else {
    UI->ShowAccountAddress();
  }
  if (!FTransactionsLoaded) RequestLightTransactions(std::to_string(account));
  BlocksReceived();
}

// Shows the cached stakings, or asks for them if a hook or a new sign-in has lowered the flag. A
// call made while the answer is still on its way shows the values of the previous one.
void TAppCore::UpdateLightStakings() {
  const int64_t account = GetAccountID();
  if (account == 0) return;
  if (FStakingsLoaded) {
    UI->DoUpdateStakings(FStakings);
    UI->SetStakingBalance("KOB", FStakingInfo.Amount);
    UI->DoUpdateStakingProfit(FStakingInfo.TotalProfit, FStakingInfo.DailyProfit, FStakingInfo.APY,
                              FStakingInfo.ProfitLeftDays);
    return;
  }
  FStakingsLoaded = true;
  FLightNodeClient->GetStakings(account);
}

void TAppCore::DoLightPaymentsData(const TPayments& Payments, int64_t ContractID) {
  if (!Started()) return;
  FPayments = Payments;
  FContractID = ContractID;
  // The results core gets the cached copy, and this method does not update the screens itself.
  FContractsResultCore->DoLightUpdatePayments(FPayments);
}

void TAppCore::RequestLightPayments(int64_t Account) {
  RequireStarted();
  FPaymentsLoaded = true;
  FLightNodeClient->GetPayments(Account);
}

void TAppCore::DoLightStakingsData(const TStakings& Stakings, const TStakingInfo& Info) {
  if (!Started()) return;
  FStakings = Stakings;
  FStakingInfo = Info;
  // The same three updates as the cached branch of UpdateLightStakings; a change to one belongs in
  // the other too.
  UI->DoUpdateStakings(Stakings);
  UI->SetStakingBalance("KOB", Info.Amount);
  UI->DoUpdateStakingProfit(Info.TotalProfit, Info.DailyProfit, Info.APY, Info.ProfitLeftDays);
}

void TAppCore::RequestLightCoinData(const TLightCoinData& LightCoinData) {
  RequireStarted();
  FLightNodeClient->GetLightCoinGameData(LightCoinData);
}

void TAppCore::DoLightCoinData(const TLightCoinData& LightCoinData) {
  if (!Started()) return;
  if (LightCoinData.Error) {
    UI->WaitCancel();
    BlockchainLog("DoLightCoinData: Remote server error");
    UI->ShowMessage(GetText(texts::kRemoteServerError));
    return;
  }
  // Stored before DoCoinGame starts the game. The address depends on the currency: "TEV" has its
  // own contract, and every other currency uses the games contract.
  FCoinGameContractID = LightCoinData.ContractID;
  FCoinGameContractURI =
      LightCoinData.Currency == "TEV" ? "system://coin.tev" : "system://coin.games";
  DoCoinGame(LightCoinData.Side, LightCoinData.Currency, LightCoinData.MaxBet,
             LightCoinData.ContractID, LightCoinData.Amount);
}

}  // namespace norvex
