/*
 * Executes signed account requests by parsing the parameters for the named method and applying
 * them through TAccount. Registration also opens a main token record for the new account and may
 * fund it. Failed checks raise an error, except in sign-in, where the outcome is written to the
 * ledger as a status.
 */
#include "contracts/ContractAccount.h"

#include "blockchain/Blockchain.h"
#include "contracts/NetworkConstants.h"

namespace norvex {

// The record helpers work on the ledger they are given here and stamp their blocks with the
// request's own time, not the time of execution.
TContractAccount::TContractAccount(int64_t AMinerID, const TRequest& ARequest,
                                   TBlockchain& ABlockchain, TQueriesCore& AQueriesCore)
    : TContract(AMinerID, ARequest, ABlockchain, AQueriesCore) {
  Account.Init(ABlockchain, ARequest.TimeEvent);
  Ico.Init(ABlockchain, ARequest.TimeEvent);
  FromToken.Init(ABlockchain, ARequest.TimeEvent);
  ToToken.Init(ABlockchain, ARequest.TimeEvent);
}

void TContractAccount::DoTransaction() {
  RequireSigned();
  const std::string& method = Request.Method;
  if (method == "RegistrationLight")
    return RegistrationLight(ParamsToDataRegistrationLight(Request.Params));
  if (method == "SignInto") return SignInto(ParamsToDataSignInto(Request.Params));
  if (method == "SetAddress") return SetAddress(ParamsToDataSetAddress(Request.Params));
  if (method == "SetKey") return SetKey(ParamsToDataSetKey(Request.Params));
  RaiseUnknownCall(method);
}

void TContractAccount::RegistrationLight(const TDataRegistrationLight& Data) {
  // Must precede Create, or the new account would find itself. The comparison uses the stored
  // form, so two addresses that differ only beyond its capacity count as duplicates.
  Require(!Account.GetByEmail(Data.Email), "duplicate email");
  Account.Create(Data);
  // The account's key is the one the registration was signed with.
  Account.SetPublicKey(RequestPublicKey);
  GrantMainToken(Data);
}

void TContractAccount::GrantMainToken(const TDataRegistrationLight& Data) {
  const long double grant = RegistrationGrant(Blockchain().Network());
  // A network without the main token still registers accounts, just without a grant.
  if (!Ico.Get(std::string(kMainTokenSymbol))) return;
  const TAmount units = Ico.Ico.Data.ToAmount(grant);
  // Opened before the zero check, so the account gets its token record even when the grant is 0
  // units.
  ToToken.Create(0, Account.Account.ID, Ico.Ico.ID, Data.ClientAddress1, kOwnedTokenOrdinary, 0);
  if (units == 0) return;
  if (Ico.Ico.Data.TokenType == TTokenType::Coin) {
    // A coin grant comes from an indefinite source, so no owner's balance is checked; other token
    // types are paid by the token's owner below.
    FromToken.Indefinite();
    FromToken.TransferTo(ToToken, units, kTransferPlain, 0);
    return;
  }
  // An owner without the funds pays nothing; the registration still succeeds.
  FromToken.Create(0, Ico.Ico.Data.OwnerID, Ico.Ico.ID, TAddress{}, kOwnedTokenOrdinary, 0);
  if (FromToken.AvailableAmount(units, 1)) FromToken.TransferTo(ToToken, units, kTransferPlain, 0);
}

// An unknown account or wrong password does not raise an error, so that the attempt itself gets
// recorded.
void TContractAccount::SignInto(const TDataSignInto& Data) {
  int32_t status = kSignIntoNoAccount;
  if (Account.Get(Data.AccountID))
    status = Account.SamePassword(Data.PasswordHash) ? kSignIntoAccepted : kSignIntoRefused;
  Account.SetSignInto(Request.UserRandomKey, status);
}

void TContractAccount::SetKey(const TDataSetKey& Data) {
  Require(Account.Get(Data.AccountID), "unknown account");
  // A valid signature proves only who the sender is; this check ties the sender to the account
  // being changed.
  Require(Data.AccountID == Request.SenderID, "invalid signature");
  // The request names the hash of the key it installs; the envelope carries the key itself.
  Require(Data.Matches(RequestPublicKey), "invalid signature");
  Account.SetKey(RequestPublicKey);
}

void TContractAccount::SetAddress(const TDataSetAddress& Data) {
  Require(Account.Get(Data.AccountID), "unknown account");
  // As in SetKey, the sender may change only its own account.
  Require(Data.AccountID == Request.SenderID, "invalid signature");
  Account.SetAddress(Data.Address);
}

}  // namespace norvex
