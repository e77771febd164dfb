// The user's actions on the ledger: each becomes a signed request queued at the network exchange.
// Nothing waits for its result; the effect comes back with the received blocks.
#include <limits>
#include <stdexcept>

#include "app/AccountsCore.h"
#include "app/AppRefs.h"
#include "app/BalancesCore.h"
#include "app/ContractsResultCore.h"
#include "app/StakingCore.h"
#include "app/StakingRewardTask.h"
#include "app/TransactionCore.h"
#include "contracts/ContractCore.h"
#include "contracts/ServicePrices.h"
#include "core/AccountIDText.h"
#include "core/AppCore.h"
#include "core/CoreTexts.h"
#include "lib/Log.h"
#include "lib/Types.h"
#include "net/MainThread.h"
#include "nft/NftCore.h"
#include "queries/QueriesAccount.h"
#include "queries/QueriesContracts.h"
#include "queries/QueriesCore.h"
#include "queries/QueriesTokens.h"
#include "services/DEXClient.h"
#include "services/SwapClient.h"
#include "storage/CloudCore.h"
#include "text/TextTable.h"

namespace norvex {

int32_t TAppCore::SignedInID() {
  return static_cast<int32_t>(GetAccountID());
}

// Returns the request builder that holds AccountID's private key. The signed-in account uses
// FTransactionCore; another account gets its own builder, made on first use and kept in
// TransactionCores. The returned reference points into an object owned by that map, so callers
// must not outlive the entry.
TTransactionCore& TAppCore::GetSignerTransactionCore(int64_t AccountID) {
  if (AccountID == GetAccountID()) return *FTransactionCore;
  if (const auto kept = TransactionCores.find(AccountID); kept != TransactionCores.end())
    return *kept->second;
  // The key is set before the builder enters the map, so if fetching the key throws, no keyless
  // builder is left behind for later calls to find.
  auto core = std::make_unique<TTransactionCore>(*FBlockchain, *FQueriesCore);
  core->SetPrivateKey(AccountID, FAccountsCore->GetPrivateKey(AccountID));
  return *TransactionCores.emplace(AccountID, std::move(core)).first->second;
}

// Shows the price and sends an already built request only after the user agrees. The callbacks own
// copies of the request, price and currency because this method returns before they run. The
// dialog's last argument is true only for a price of 0.
void TAppCore::SendCharged(TBytes Request, long double Price, const std::string& Currency) {
  const std::string text =
      GetText(texts::kYouWillBeCharged) + " " + FormatAmount(Currency, true, Price);
  UI->ShowMessageOKCancel(
      text,
      [this, Request = std::move(Request), Price, Currency](bool OK) {
        if (!OK) return;
        UI->WaitLock();
        // After the dialog has closed.
        PostToCore([this, Request, Price, Currency] {
          // The balance is checked after the answer, not when the dialog opens, because it may
          // have changed while the question was on the screen. It has to stay ahead of the send.
          CheckBalance(Currency, Price);
          SendTransaction(Request);
          UI->Backward();
          UI->WaitUnlock();
        });
      },
      Price == 0);
}

// Resolves the recipient to an account ID and sends from the signed-in account. CheckFunds set to
// false skips the balance check here.
void TAppCore::SendTransfer(const std::string& Symbol, const std::string& ToAddress,
                            bool CheckFunds, long double Amount) {
  CheckLoggedIn();
  if (CheckFunds) CheckTransferBalance(Symbol, Amount);
  int64_t recipient = 0;
  // Text that parses as an account ID is used directly; only other text is looked up as an
  // address. The request then carries the resolved number, and its two address fields stay empty.
  if (!ParseAccountID(ToAddress, recipient))
    recipient = FQueriesCore->Account().GetByAddress(ToAddress);
  const int32_t account = SignedInID();
  SendTransaction(FTransactionCore->GetRequestTransferToken(
      account, FAccountsCore->UserRandomKey(), Symbol, {}, {}, account,
      static_cast<int32_t>(recipient), Amount));
  Log("chain", Format("Send transfer transaction: %s to %d",
                      FormatAmount(Symbol, true, Amount).c_str(), static_cast<int32_t>(recipient)));
}

// Returns quietly when the core is not started, where the other actions here call RequireStarted.
void TAppCore::DoStakingReward() {
  if (!Started()) return;
  SendTransaction(FTransactionCore->GetRequestStakingReward(SignedInID()));
}

void TAppCore::DoCrowdsale(const std::string& Name, const std::string& ShortName,
                           const std::string& Symbol, int32_t Decimals, int64_t Amount,
                           long double Bounty, TDateTime StartDate, TDateTime EndDate,
                           long double FiatPrice, int32_t FiatCurrency, int32_t ImageID) {
  RequireStarted();
  CheckLoggedIn();
  TBytes request = FTransactionCore->GetRequestCrowdsale(
      SignedInID(), {}, Name, ShortName, Symbol, Decimals, static_cast<long double>(Amount), Bounty,
      StartDate, EndDate, FiatPrice, FiatCurrency, ImageID);
  // Account 1 is not charged: its price becomes 0, which SendCharged also passes on as its
  // free-of-charge flag. The request is built before the dialog, so the values confirmed are the
  // ones entered at this call.
  const long double price = GetAccountID() == 1 ? 0 : GetTokenPrice(0);
  SendCharged(std::move(request), price, GetTokenPriceCurrency(0));
}

void TAppCore::DoIcoDetail(const std::string& Symbol, long double NewPrice, int32_t FiatCurrency,
                           int32_t ImageID) {
  RequireStarted();
  CheckLoggedIn();
  SendTransaction(FTransactionCore->GetRequestIcoDetail(SignedInID(), {}, Symbol, NewPrice,
                                                        FiatCurrency, ImageID));
}

void TAppCore::DoMineCoin(const std::string& Symbol, long double Amount) {
  RequireStarted();
  CheckLoggedIn();
  const int32_t account = SignedInID();
  SendTransaction(FTransactionCore->GetRequestMineCoin(account, {}, Symbol, account, {}, Amount));
}

// The balance check comes before the request is built, so an amount the account cannot cover is
// meant to stop here. DoMineCoin has no such check.
void TAppCore::DoBurnToken(const std::string& Symbol, long double Amount) {
  RequireStarted();
  CheckLoggedIn();
  CheckBalance(Symbol, Amount);
  const int32_t account = SignedInID();
  SendTransaction(FTransactionCore->GetRequestBurnToken(account, Symbol, account, Amount));
}

// Unlike SendTransfer, this resolves no address and checks no balance: both addresses and
// ToClientID go into the request as given. The unnamed parameter is ignored.
void TAppCore::DoTransferToken(const std::string& Symbol, const std::string& FromAddress,
                               const std::string& ToAddress, int32_t, int32_t ToClientID,
                               long double Amount) {
  RequireStarted();
  const int32_t account = SignedInID();
  SendTransaction(FTransactionCore->GetRequestTransferToken(account, FAccountsCore->UserRandomKey(),
                                                            Symbol, FromAddress, ToAddress, account,
                                                            ToClientID, Amount));
}

// Node mode takes the light path; otherwise SendTransfer runs with its balance check switched on.
void TAppCore::DoTransfer(const std::string& Symbol, const std::string& ToAddress,
                          long double Amount) {
  RequireStarted();
  if (FNodeMode)
    DoTransferLight(Symbol, ToAddress, Amount);
  else
    SendTransfer(Symbol, ToAddress, true, Amount);
}

void TAppCore::DoStakeToken(const std::string& Symbol, int64_t DelegateAccountID, int32_t StakeDays,
                            long double Amount) {
  RequireStarted();
  // The smallest KOB stake is 10 on devnet and testnet and 100000 on any other network. On testnet
  // a stake of 9 is refused and 10 passes. Other symbols have no minimum here, only the balance
  // check.
  const long double minimum = FNetwork == "devnet" || FNetwork == "testnet" ? 10 : 100000;
  CheckBalance(Symbol, Amount);
  if (Symbol == "KOB")
    Require(Amount >= minimum,
            GetTextFmt(texts::kMinimumStake, {FormatAmount("KOB", true, minimum)}));
  const int32_t account = SignedInID();
  const auto delegate = static_cast<int32_t>(DelegateAccountID);
  // The light request identifies the token by its numeric ID, taken from the loaded balances,
  // where the full request takes the symbol itself.
  if (FNodeMode) {
    int64_t tokenID = 0;
    for (const TBalance& balance : FBalances)
      if (balance.Symbol == "KOB") {
        tokenID = balance.TokenID;
        break;
      }
    SendTransaction(
        FTransactionCore->GetRequestStakeTokenLight(account, tokenID, Amount, delegate, StakeDays));
    return;
  }
  SendTransaction(
      FTransactionCore->GetRequestStakeToken(account, Symbol, Amount, delegate, StakeDays));
}

// The full request needs just the staking ID. The light one is built from the whole staking
// record, so node mode first finds that record in FStakings and depends on the list being loaded.
void TAppCore::DoUnstakeToken(int64_t StakingID) {
  RequireStarted();
  const int32_t account = SignedInID();
  if (!FNodeMode) {
    SendTransaction(
        FTransactionCore->GetRequestUnstakeToken(account, static_cast<int32_t>(StakingID)));
    return;
  }
  for (const TStaking& staking : FStakings)
    if (staking.ID == StakingID) {
      SendTransaction(FTransactionCore->GetRequestUnstakeTokenLight(account, staking));
      return;
    }
}

// Turns the symbol into the token's ID and owner, then hands over to DoForging with the owner as
// the request's account. A token ID of 0 means the symbol was not found. The last, unnamed
// parameter is ignored.
void TAppCore::DoForgingBySymbol(int64_t ToClientID, const std::string& Symbol, long double Amount,
                                 long double Commission, long double) {
  RequireStarted();
  const queries::TIco token = FQueriesCore->Tokens().GetBySymbol(Symbol);
  Require(token.ID != 0, "unknown symbol");
  DoForging(token.Owner, static_cast<int32_t>(ToClientID), token.ID, Amount, Commission);
}

void TAppCore::DoForging(int32_t AccountID, int32_t ToClientID, int64_t SymbolID,
                         long double Amount, long double Commission) {
  RequireStarted();
  CheckLoggedIn();
  SendTransaction(FTransactionCore->GetRequestForging(AccountID, static_cast<int32_t>(SymbolID),
                                                      ToClientID, Amount, Commission));
}

void TAppCore::DoRoyalty(int64_t TokenID, const std::string& HoldersSymbol) {
  RequireStarted();
  SendTransaction(
      FTransactionCore->GetRequestRoyalty(static_cast<int32_t>(TokenID), HoldersSymbol));
}

// An empty password is refused before either mode starts. Node mode leaves at once through its own
// sign-in, so the loaded flags below are cleared only for the full one.
void TAppCore::DoSignInto(const std::string& Email, const std::string& Password) {
  RequireStarted();
  Require(!Password.empty(), GetText(texts::kEmptyPassword));
  if (FNodeMode) {
    DoSignIntoLight(Email, Password);
    return;
  }
  FBalancesLoaded = false;
  FTransactionsLoaded = false;
  FPaymentsLoaded = false;
  FStakingsLoaded = false;
  // The sign-in runs later, through RunAfterBlocksReceived, so the lambda keeps its own copies of
  // the email and password.
  RunAfterBlocksReceived([this, Email, Password] { SignIntoFull(Email, Password); });
}

// Replaces the current session with a new one. The old session is logged out first, so if
// AuthLocal throws, nobody is signed in any more. The account ID and private key are read after
// AuthLocal because they belong to the account it has just opened.
void TAppCore::SignIntoFull(const std::string& Email, const std::string& Password) {
  DoLogout();
  FAccountsCore->AuthLocal(Email, Password);
  FUnlockPassword = Password;
  const int32_t account = SignedInID();
  const std::vector<uint8_t> key = FAccountsCore->GetPrivateKey();
  // From here on, requests built by FTransactionCore are signed for the new account, so this must
  // precede any action of the new session.
  FTransactionCore->SetPrivateKey(account, key);

  FDEXClient->SetAuth(Email, Password, account);
  FStockCore->Authorization();
  FJOVSwap->Authorization(Email, Password, false);
  FCloudCore->SetAuth(Email, Password, account);
  if (FNetExchange) FNetExchange->SetAccount(account);
  // Keep-alive is switched on only for an account that owns at least one token.
  FCloudCore->SetKeepAlive(!FQueriesCore->Tokens().GetOwnedIco(account).empty(), 10000);
  FCloudCore->SendRequestRatio();

  UI->ShowAccount(FAccountsCore->GetAccountText(), FAccountsCore->GetAccountEntering());
  FContractCore->SetMiner(account, key);
  FContractsResultCore->SetAccount(account);
  FStakingCore->SetAccount(account);
  FBalancesCore->SetAccount(account);
  FNftCore->SetAccount(account);
  FStakingRewardTask->SetAccount(account);

  // An account without an address is sent to the address screen instead of the menu.
  const std::string address = FAccountsCore->Address();
  if (!address.empty()) {
    UI->DoSetAccountAddress(address);
    UI->ShowMenu();
  } else {
    UI->ShowAccountAddress();
  }
  // Comes last, when the services above already know the new account, so that block handling does
  // not run for the previous one.
  BlocksReceived();
}

void TAppCore::DoAddContract(const std::string& Name, const std::string& URI,
                             const std::string& SourceHash) {
  RequireStarted();
  SendTransaction(FTransactionCore->GetRequestAddContract(SignedInID(), Name, URI, SourceHash, {}));
}

void TAppCore::DoAddPaymentContract(const std::string& VendorName, const std::string& ContractName,
                                    const std::string& Agent) {
  RequireStarted();
  CheckLoggedIn();
  TBytes request =
      FTransactionCore->GetRequestAddPaymentContract(SignedInID(), VendorName, ContractName, Agent);
  // As in DoCrowdsale, account 1 pays nothing; others are shown the contract price before the
  // request is sent.
  const long double price = GetAccountID() == 1 ? 0 : GetContractPrice();
  SendCharged(std::move(request), price, GetContractPriceCurrency());
}

void TAppCore::DoContract(const std::string& Identity, const std::string& ContractURI,
                          const std::string& Method, const std::string& Params) {
  RequireStarted();
  const queries::TContract contract = FQueriesCore->Contracts().GetContract(ContractURI, true);
  SendTransaction(
      FTransactionCore->GetRequestDoContract(SignedInID(), Identity, contract.ID, Method, Params));
}

// Differs from DoContract in the signer: the request is made in the name of the contract's owner
// and signed with the owner's key, which FAccountsCore must be able to supply when the owner is
// not the signed-in account.
void TAppCore::DoContractAsOwner(const std::string& Identity, const std::string& ContractURI,
                                 const std::string& Method, const std::string& Params) {
  RequireStarted();
  const queries::TContract contract = FQueriesCore->Contracts().GetContract(ContractURI, true);
  SendTransaction(GetSignerTransactionCore(contract.OwnerID)
                      .GetRequestDoContract(static_cast<int32_t>(contract.OwnerID), Identity,
                                            contract.ID, Method, Params));
}

}  // namespace norvex
