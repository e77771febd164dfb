// The cloud exchange between the screens and the cloud client: the user's requests go out through
// the client, its reports come back here and go on to the screens.
#include <cstdlib>

#include "app/AppRefs.h"
#include "core/AppCore.h"
#include "core/CoreTexts.h"
#include "lib/Types.h"
#include "services/HistoryClients.h"
#include "text/TextTable.h"

namespace norvex {

namespace {

// The service's code for a transfer that the account cannot pay.
constexpr int kCloudInsufficientFunds = 782;

// A code that is not a whole number counts as 0.
int CodeOf(const std::string& Code) {
  // end shows where the number stopped. "782" is read in full and gives 782, while "782x" leaves
  // an x and gives 0. Empty text also leaves end on the terminator, so it is tested separately.
  char* end = nullptr;
  const long value = std::strtol(Code.c_str(), &end, 10);
  return Code.empty() || *end != '\0' ? 0 : static_cast<int>(value);
}

}  // namespace

// The common way out for cloud requests. It refuses when nobody is signed in, then arms the "no
// connection" message before Send, so that a drop reported during Send is shown too.
void TAppCore::CloudRequest(const std::function<void()>& Send) {
  CheckLoggedIn();
  FShowCloudDisconnected = true;
  Send();
}

// The connection message is tied to a request by the user. The first report after a request uses
// up the flag, whether it is good or bad, so if the link drops twice after one request, only the
// first drop shows a message.
void TAppCore::SetCloudConnected(bool Connected) {
  if (!Started()) return;
  FCloudConnected = Connected;
  UI->SetCloudConnected(Connected);
  if (!Connected && FShowCloudDisconnected) UI->ShowToastMessage("no connection");
  FShowCloudDisconnected = false;
}

void TAppCore::SetCloudConnecting() {
  if (!Started()) return;
  UI->SetCloudConnecting();
}

void TAppCore::SetCloudLogin() {
  if (!Started()) return;
  UI->SetCloudLogin();
}

void TAppCore::SetCloudError(const std::string& Code, const std::string& Text) {
  if (!Started()) return;
  // A pending exchange comes first and takes any error as its result, even the code for
  // insufficient funds. Without one, that code gets a text from the table and other codes show the
  // service's own text.
  if (FExchangeWait) {
    FExchangeWait = false;
    UI->ShowCloudExchangeResult(Text);
  } else if (CodeOf(Code) == kCloudInsufficientFunds) {
    UI->ShowException(GetText(texts::kInsufficientFunds));
  } else {
    UI->ShowException(Text);
  }
}

void TAppCore::CloudRequestBalance(const std::string& Symbol) {
  RequireStarted();
  // Capturing by reference relies on CloudRequest calling Send before it returns. If Send were
  // ever queued, Symbol would have to be copied.
  CloudRequest([&] { FCloudCore->SendRequestBalance(Symbol); });
}

void TAppCore::SetCloudBalance(const std::string& Address, const std::string& Symbol,
                               long double Amount) {
  if (!Started()) return;
  // The report brings the address first, while the screen takes the symbol first. Both are
  // strings, so the compiler would not notice a swap.
  UI->SetCloudBalance(Symbol, Address, Amount);
}

void TAppCore::CloudRequestBalances() {
  RequireStarted();
  CloudRequest([&] { FCloudCore->SendRequestBalances(); });
}

void TAppCore::CloudRequestCommission() {
  RequireStarted();
  CloudRequest([&] { FCloudCore->SendRequestCommission(); });
}

void TAppCore::SetCloudDynamicCommission(long double CommissionBTC, long double CommissionLTC,
                                         long double CommissionETH) {
  if (!Started()) return;
  UI->SetCloudDynamicCommission(CommissionBTC, CommissionLTC, CommissionETH);
}

void TAppCore::SetCloudStaticCommission(long double CommissionBTC, long double CommissionLTC,
                                        long double CommissionETH) {
  if (!Started()) return;
  UI->SetCloudStaticCommission(CommissionBTC, CommissionLTC, CommissionETH);
}

void TAppCore::CloudRequestTransfer(const std::string& Symbol, const std::string& Address,
                                    int32_t Confirms, long double Amount, long double Commission) {
  RequireStarted();
  // These checks come before CloudRequest, so a refused value neither arms the connection message
  // nor reaches the client. A commission of 0 is accepted, an amount of 0 is not.
  Require(Amount > 0, "wrong amount");
  Require(Commission >= 0, "wrong commission");
  CloudRequest(
      [&] { FCloudCore->SendRequestTransfer(Symbol, Address, Amount, Commission, Confirms); });
}

void TAppCore::CloudRequestRatio() {
  RequireStarted();
  CloudRequest([&] { FCloudCore->SendRequestRatio(); });
}

// The balances are shown in other currencies too, so they follow the new ratios.
void TAppCore::SetCloudRatio(long double RatioBTC, long double RatioLTC, long double RatioETH,
                             long double RatioTRX) {
  if (!Started()) return;
  // The screens take three ratios. The TRX ratio goes only to FStockCore.
  UI->SetCloudRatio(RatioBTC, RatioLTC, RatioETH);
  FStockCore->SetCloudRatio(RatioBTC, RatioLTC, RatioETH, RatioTRX);
  // Comes last, so that the balances are pushed after both receivers have the new ratios.
  PushWalletBalances();
}

// Nothing is sent here. The request is stored in FExchangeConfirmProc, and the dialog returns
// kActionCloudExchange to DoConfirmation, which runs or drops it. A new call replaces a request
// still waiting for its answer.
void TAppCore::DoCloudExchange(const std::string& Symbol, bool Reverse, long double Amount,
                               long double Commission) {
  RequireStarted();
  Require(Amount > 0, GetText(texts::kWrongAmount));
  if (Reverse) {
    // The cloud service holds the funds of a reverse exchange: nothing to check here.
    FExchangeConfirmProc = [this, Symbol, Amount, Commission] {
      FCloudCore->SendRequestExchangeBack(Symbol, Amount, Commission);
    };
  } else {
    // Checked before the dialog opens, so an amount that fails the check is never offered for
    // confirmation.
    CheckTransferBalance(Symbol, Amount);
    // The values are copied because the procedure runs after this call has ended.
    FExchangeConfirmProc = [this, Symbol, Amount, Commission] {
      FCloudCore->SendRequestExchange(Symbol, Amount, Commission);
    };
  }
  UI->ShowCloudExchangeConfirmation(Symbol, Reverse, Amount, kActionCloudExchange);
}

void TAppCore::DoCloudExchangeTransfer(const std::string& Symbol, const std::string& Address,
                                       long double Amount) {
  RequireStarted();
  // Cleared before the transfer, so a cloud error that arrives later is shown as an ordinary error
  // and not as the result of this exchange.
  FExchangeWait = false;
  DoTransfer(Symbol, Address, Amount);
  // Reached only when DoTransfer did not throw. The empty text means there is no error to show.
  UI->ShowCloudExchangeResult({});
}

void TAppCore::SetCloudExchangeResult(const std::string& Text) {
  if (!Started()) return;
  // The answer ends the wait, so later cloud errors go to the ordinary error message again.
  FExchangeWait = false;
  UI->ShowCloudExchangeResult(Text);
}

// The outside-chain histories arrive on the main thread from their clients.
void TAppCore::SetTronTxs(const std::string& ASymbol, const TTransactions& Transactions) {
  if (!Started()) return;
  UI->SetTronTxs(ASymbol, Transactions);
}

void TAppCore::SetTxs(const std::string& ASymbol, const TTransactions& Transactions) {
  if (!Started()) return;
  UI->SetTxs(ASymbol, Transactions);
}

void TAppCore::GetTronTransactions(const std::string& Address, const std::string& Symbol) {
  RequireStarted();
  FTRONClient->GetTransactions(Address, Symbol);
}

void TAppCore::GetWalletTransactions(const std::string& Address, const std::string& Symbol) {
  RequireStarted();
  FWalletClient->GetTransactions(Address, Symbol);
}

}  // namespace norvex
