// The DEX between the exchange screens and the DEX client: requests go out through the client,
// its answers come back here and go on to the screens. The core itself pays the DEX account for
// orders and listings, before the request that they pay for.
#include "app/AppRefs.h"
#include "core/AppCore.h"

namespace norvex {

namespace {

// Compared exactly with the order's symbols to decide whether the fee can join the main transfer.
constexpr const char* kMainSymbol = "KOB";
// What the DEX takes per order, in the main token.
constexpr long double kDEXOrderFee = 2;

}  // namespace

void TAppCore::DEXRequestPairs() {
  RequireStarted();
  FDEXClient->SendRequestPairs();
}

void TAppCore::DEXRequestSubscription(const std::string& Pair) {
  RequireStarted();
  FDEXClient->SendRequestSubscription(Pair);
}

void TAppCore::DEXRequestUnSubscription() {
  RequireStarted();
  FDEXClient->SendRequestUnSubscription();
}

// A failed check of a transfer stops the order; a transfer already sent stays sent.
void TAppCore::DEXRequestOrder(const TDexOrder& Order, const std::string& SymbolToDEX,
                               const std::string& Counter, long double Amount,
                               long double Commission) {
  // Pays first and orders last. The fee of 2 is added to the main transfer where that is already
  // in the main token, and otherwise goes as a transfer of its own. Commission is paid only when
  // Side is set.
  RequireStarted();
  const std::string& dex = FDEXClient->AccountDEX();
  const bool counterMain = Counter == kMainSymbol;
  if (Order.Side) {
    if (counterMain) {
      // SymbolToDEX must be the main token here, since the fee is added to the same sum. An amount
      // of 100 with a commission of 0.5 sends 102.5 in one transfer.
      DoTransfer(SymbolToDEX, dex, Amount + Commission + kDEXOrderFee);
    } else {
      // Two tokens need two transfers. With the same numbers, 100.5 goes out in SymbolToDEX and
      // then 2 in the main token. The fee comes second, so a failed first transfer costs no fee.
      DoTransfer(SymbolToDEX, dex, Amount + Commission);
      DoTransfer(kMainSymbol, dex, kDEXOrderFee);
    }
  } else if (!counterMain && SymbolToDEX == kMainSymbol) {
    // The token paid in is the main token itself, so an amount of 100 goes out as 102 in a single
    // transfer.
    DoTransfer(kMainSymbol, dex, Amount + kDEXOrderFee);
  } else {
    DoTransfer(SymbolToDEX, dex, Amount);
    DoTransfer(kMainSymbol, dex, kDEXOrderFee);
  }
  // Reached only when no transfer threw, so no order is sent without its payment.
  FDEXClient->SendRequestOrder(Order);
}

void TAppCore::DEXRequestOrderBook(const std::string& Pair) {
  RequireStarted();
  FDEXClient->SendRequestOrderBook(Pair);
}

void TAppCore::DEXRequestOrderCancel(int32_t OrderID) {
  RequireStarted();
  FDEXClient->SendRequestOrderCancel(OrderID);
}

bool TAppCore::IsDEXReady() {
  RequireStarted();
  // The pointer is tested first, so a missing client counts as not ready and is not dereferenced.
  return FDEXClient && FDEXClient->IsReady();
}

void TAppCore::DEXRequestActiveOrders(const std::string& Pair) {
  RequireStarted();
  FDEXClient->SendRequestActiveOrders(Pair);
}

void TAppCore::DEXRequestHistoryOrders(const std::string& Pair) {
  RequireStarted();
  FDEXClient->SendRequestHistoryOrders(Pair);
}

void TAppCore::DEXRequestTrades(const std::string& Pair) {
  RequireStarted();
  FDEXClient->SendRequestTrades(Pair);
}

void TAppCore::DEXConnectAndLogin() {
  RequireStarted();
  FDEXClient->ConnectAndLogin();
}

void TAppCore::DEXRequestCandles(const std::string& Pair, int32_t Period, int32_t BeginTime,
                                 int32_t EndTime) {
  // Period and the two times are all int32_t, so a changed order would still compile.
  // SetDEXCandles receives them in this same order.
  RequireStarted();
  FDEXClient->SendRequestCandles(Pair, Period, BeginTime, EndTime);
}

void TAppCore::DEXDisconnect() {
  // A disconnect on a core that is not started is ignored, whereas the requests around it insist
  // on a started core.
  if (!Started()) return;
  FDEXClient->Disconnect();
}

void TAppCore::DEXRequestCountActiveOrders() {
  RequireStarted();
  FDEXClient->SendRequestCountActiveOrders();
}

void TAppCore::DEXRequestPairConfig(const std::string& Pair) {
  RequireStarted();
  FDEXClient->SendRequestPairConfig(Pair);
}

void TAppCore::DEXRequestAddListing(const std::string& Token, const std::string& Counter,
                                    const TDexConfig& Config) {
  RequireStarted();
  // A listing is paid for only when it has both a price and a currency. With a price of 0 or no
  // currency, the request goes out without a transfer.
  if (Config.ListingPrice > 0 && !Config.ListingCurrency.empty())
    DoTransfer(Config.ListingCurrency, FDEXClient->AccountDEX(), Config.ListingPrice);
  // Sent after the payment, so a transfer that throws also stops the listing request.
  FDEXClient->SendRequestAddListing(Token, Counter);
}

void TAppCore::DEXRequestUnListing(const std::string& Token, const std::string& Counter) {
  RequireStarted();
  FDEXClient->SendRequestUnListing(Token, Counter);
}

void TAppCore::DEXRequestViewListing() {
  RequireStarted();
  FDEXClient->SendRequestViewListing();
}

// The DEX server's reports may still arrive while the core shuts down, after the screens are gone.

void TAppCore::SetDEXReady(const std::string& AError) {
  // The text is passed on unchanged, even when empty, so the screen itself has to tell success
  // from failure. The order and cancel reports below work the same way.
  if (!Started()) return;
  if (UI) UI->SetDEXReady(AError);
}

void TAppCore::SetDEXPairs(const TDexPairs& DexPairs, const TDexConfig& Config,
                           const TDexCounters& Counters) {
  if (!Started()) return;
  // Without screens the whole report is dropped, so FStockCore does not get the pairs either.
  if (!UI) return;
  UI->SetDEXPairs(DexPairs, Config, Counters);
  // FStockCore gets a reduced copy with just the two symbols and the ratio of each pair, in the
  // order received. An empty report passes on an empty list.
  TStockPairs pairs;
  pairs.reserve(DexPairs.size());
  for (const TDexPair& pair : DexPairs)
    pairs.push_back({pair.SymbolBase, pair.SymbolCounter, pair.Ratio});
  FStockCore->SetDEXPairs(pairs);
}

void TAppCore::SetDEXOrderBook(const std::string& APair, const TDexOrderBook& DexOrderBook) {
  if (!Started()) return;
  if (UI) UI->SetDEXOrderBook(APair, DexOrderBook);
}

void TAppCore::SetDEXOrder(const std::string& AError) {
  if (!Started()) return;
  if (UI) UI->SetDEXOrder(AError);
}

void TAppCore::SetDEXOrderCancel(const std::string& AError) {
  if (!Started()) return;
  if (UI) UI->SetDEXOrderCancel(AError);
}

void TAppCore::SetDEXActiveOrders(const std::string& APair, const TDexInfoOrders& InfoOrders) {
  // An empty list is passed on like any other, so the screen also hears that a pair has no orders.
  if (!Started()) return;
  if (UI) UI->SetDEXActiveOrders(APair, InfoOrders);
}

void TAppCore::SetDEXHistoryOrders(const std::string& APair, const TDexInfoOrders& InfoOrders) {
  if (!Started()) return;
  if (UI) UI->SetDEXHistoryOrders(APair, InfoOrders);
}

void TAppCore::SetDEXHistoryTrades(const std::string& APair, const TDexTrades& DexTrades) {
  if (!Started()) return;
  if (UI) UI->SetDEXHistoryTrades(APair, DexTrades);
}

void TAppCore::SetDEXCandles(const std::string& APair, int32_t APeriod, int32_t ABegin,
                             int32_t AEnd, const TDexCandles& DexCandles) {
  if (!Started()) return;
  // The pair, period and range go along with the candles, so the screen can match them to what it
  // asked for.
  if (UI) UI->SetDEXCandles(APair, APeriod, ABegin, AEnd, DexCandles);
}

void TAppCore::SetDEXCandleUpdate(const TDexCandleUpdate& DexCandleUpdate) {
  if (!Started()) return;
  if (UI) UI->SetDEXCandleUpdate(DexCandleUpdate);
}

void TAppCore::SetDEXOrderAlert() {
  if (!Started()) return;
  if (UI) UI->SetDEXOrderAlert();
}

void TAppCore::SetDEXTradeAlert() {
  if (!Started()) return;
  if (UI) UI->SetDEXTradeAlert();
}

void TAppCore::SetDEXOrderAndTradeAlert() {
  if (!Started()) return;
  if (UI) UI->SetDEXOrderAndTradeAlert();
}

void TAppCore::SetDEXPairConfig(const TDexPairConfig& DexPairConfig) {
  if (!Started()) return;
  if (UI) UI->SetDEXPairConfig(DexPairConfig);
}

// Accepts the report and does nothing with it, so no screen hears of a new token this way.
void TAppCore::SetDEXTokenNew() {}

void TAppCore::SetDEXEditTokens(const TDexTokens& DexTokens) {
  if (!Started()) return;
  if (UI) UI->SetDEXEditTokens(DexTokens);
}

// Has no effect either. Token lists reach the screens through SetDEXEditTokens.
void TAppCore::SetDEXTokenDel() {}

void TAppCore::SetDEXCountActiveOrders(int32_t CountOrders) {
  // As in the other reports, the two tests cover different moments: the core may not be started,
  // or it may still be running with its screens already gone.
  if (!Started()) return;
  if (UI) UI->SetDEXCountActiveOrders(CountOrders);
}

}  // namespace norvex
