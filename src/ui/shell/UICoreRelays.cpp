// The IUI operations that open and feed the exchange, swap and NFT screens and their overlays,
// and those that feed them together with other screens. Each only picks the screen, creates it
// on demand, shows it and hands the data over.
#include <QPointer>
#include <string_view>

#include "app/AppRefs.h"
#include "lib/Log.h"
#include "ui/resources/Resources.h"
#include "ui/shell/CoreGuard.h"
#include "ui/shell/UICore.h"
#include "ui/staking/StakingScreens.h"

namespace norvex::ui {
namespace {

constexpr std::string_view kLogCategory = "ui";
// The item screen's kind for a created NFT.
constexpr int32_t kNftTypeCreated = 1;

// The screens SetDEXReady switches between online and offline. A screen must be listed here and
// also offer IDEXStatusScreen to be told.
constexpr TScreen kDEXStatusScreens[] = {
    TScreen::DEXMarkets,         TScreen::DEXOrders,         TScreen::DEXTrends,
    TScreen::DEXTrades,          TScreen::DEXTermsAndRules,  TScreen::DEXSelectedPairs,
    TScreen::DEXCreatePairs,     TScreen::DEXConfirmPayment, TScreen::DEXMyTokens,
    TScreen::DEXCongratulations, TScreen::DEXYourZaZudive};

// Shared by the three download operations at the end, so that a screen told of a download's
// beginning also hears of its progress and end.
constexpr TScreen kDownloadScreens[] = {TScreen::StorageFile, TScreen::NFTMain, TScreen::NFTItem,
                                        TScreen::NFTCongratulations};

}  // namespace

// The overlay's enum value is the index into both arrays. Registering again replaces the factory
// but not a frame that is already built, since NewFrame returns the existing one first.
void TUICore::RegisterOverlay(TOverlay Overlay, TOverlayFactory Factory) {
  FOverlayFactories[static_cast<size_t>(Overlay)] = std::move(Factory);
}

// Only looks the frame up and gives null when none has been built; NewFrame is the one that
// creates.
QWidget* TUICore::Overlay(TOverlay Overlay) const {
  return FOverlays[static_cast<size_t>(Overlay)];
}

// Builds the frame on first use and returns the same one afterwards. With no factory it logs and
// returns null, and as dynamic_cast of null gives null, the callers then simply show nothing.
QWidget* TUICore::NewFrame(TOverlay Overlay) {
  // A reference, so that the assignment at the end fills the array's own slot.
  auto& slot = FOverlays[static_cast<size_t>(Overlay)];
  if (slot) return slot;
  const auto& factory = FOverlayFactories[static_cast<size_t>(Overlay)];
  if (!factory) {
    Log(kLogCategory, "no frame registered for overlay " +
                          std::to_string(static_cast<int>(Overlay)) + ": nothing shown");
    return nullptr;
  }
  slot = factory();
  return slot;
}

void TUICore::ReleaseOverlays() {
  // A frame placed in a form goes with the form; the others are the shell's.
  for (auto& overlay : FOverlays)
    if (overlay && !overlay->parent()) delete overlay.data();
}

// Creates the form if needed and shows it through ShowFormUnremembered. It logs a missing screen
// itself, so its callers do not use LogMissing; the null it returns is accepted by ShowAndFeed.
QWidget* TUICore::CreateAndShowUnremembered(TScreen Screen) {
  QWidget* form = CreateFormOnce(Screen, false);
  if (!form) {
    Log(kLogCategory, "no screen registered for slot " + std::to_string(static_cast<int>(Screen)) +
                          ": nothing shown");
    return nullptr;
  }
  ShowFormUnremembered(form);
  return form;
}

bool TUICore::IsCurrent(TScreen Screen) const {
  // The parameter hides the method of the same name, hence this->. The null test below matters
  // because a screen that was never created would otherwise equal a CurrentForm that is null.
  QWidget* form = this->Screen(Screen);
  return form && form == CurrentForm();
}

// Opens a screen and hands it its port; logs and does nothing when the family is missing.
template <class TPort, class TFeed>
static void ShowAndFeed(QWidget* Form, TFeed&& Feed) {
  // The form has already been opened by the caller. A null form and one that lacks the port both
  // give a null cast, and Feed is then not called.
  if (auto* port = dynamic_cast<TPort*>(Form)) Feed(*port);
}

// Goes with CreateAndShowForm and CreateFormOnce; a form that exists passes without a log line.
static void LogMissing(TScreen Screen, QWidget* Form) {
  if (!Form)
    Log(kLogCategory, "no screen registered for slot " + std::to_string(static_cast<int>(Screen)) +
                          ": nothing shown");
}

// Exchange.

void TUICore::ShowDEXStart() {
  // Called while the screen the user comes from is still in front. ShowDEXMarketsNew opens the
  // same markets screen without it, for moves that are not an entry into the exchange.
  Savepoint();
  LogMissing(TScreen::DEXMarkets, CreateAndShowForm(TScreen::DEXMarkets, false));
}

// Sets no savepoint, and the pair is handed over only after the markets screen is shown.
void TUICore::ShowSafeDEXStart(const std::string& Pair) {
  QWidget* form = CreateAndShowForm(TScreen::DEXMarkets, false);
  LogMissing(TScreen::DEXMarkets, form);
  ShowAndFeed<IDEXMarketsScreen>(form, [&](auto& S) { S.SetPair(Pair); });
}

void TUICore::ShowDEXMarketsNew() {
  LogMissing(TScreen::DEXMarkets, CreateAndShowForm(TScreen::DEXMarkets, false));
}

// If the trades screen is already in front the call is ignored altogether, so it keeps its pair
// and order type even when other ones are passed.
void TUICore::ShowDEXTrades(const TDexPair& DexPair, bool OrderType) {
  if (IsCurrent(TScreen::DEXTrades)) return;
  QWidget* form = CreateAndShowForm(TScreen::DEXTrades, false);
  LogMissing(TScreen::DEXTrades, form);
  ShowAndFeed<IDEXTradesScreen>(form, [&](auto& S) { S.SetPair(DexPair, OrderType); });
}

// Has no such test as ShowDEXTrades: a call while this screen is in front gives it the new pair.
void TUICore::ShowDEXTrends(const TDexPair& DexPair) {
  QWidget* form = CreateAndShowForm(TScreen::DEXTrends, false);
  LogMissing(TScreen::DEXTrends, form);
  ShowAndFeed<IDEXTrendsScreen>(form, [&](auto& S) { S.SetPair(DexPair); });
}

void TUICore::ShowDEXOrdersNew() {
  LogMissing(TScreen::DEXOrders, CreateAndShowForm(TScreen::DEXOrders, false));
}

// Opened from the markets screen it is shown the ordinary way, from anywhere else unremembered.
// Only the first branch needs LogMissing, as the other one logs by itself.
void TUICore::ShowDEXMyTokens() {
  if (IsCurrent(TScreen::DEXMarkets))
    LogMissing(TScreen::DEXMyTokens, CreateAndShowForm(TScreen::DEXMyTokens, false));
  else
    CreateAndShowUnremembered(TScreen::DEXMyTokens);
}

void TUICore::ShowDEXTermsAndRules(const queries::TIco& AIco) {
  QWidget* form = CreateAndShowForm(TScreen::DEXTermsAndRules, false);
  LogMissing(TScreen::DEXTermsAndRules, form);
  ShowAndFeed<IDEXTermsAndRulesScreen>(form, [&](auto& S) {
    // The form may be left over from an earlier call, so UnChecked comes before the new data is
    // set.
    S.UnChecked();
    S.SetIco(AIco);
  });
}

// The counters are not an argument: they are the copy SetDEXPairs stored last, and hold their
// initial value until it has been called once.
void TUICore::ShowDEXCreatePairs(const queries::TIco& AIco) {
  ShowAndFeed<IDEXCreatePairsScreen>(CreateAndShowUnremembered(TScreen::DEXCreatePairs),
                                     [&](auto& S) { S.SetIcoAndCounters(AIco, ADexCounters); });
}

void TUICore::ShowDEXSelectedPairs(const TDexTokens& DexTokens) {
  ShowAndFeed<IDEXSelectedPairsScreen>(CreateAndShowUnremembered(TScreen::DEXSelectedPairs),
                                       [&](auto& S) { S.SetNewPairs(DexTokens); });
}

// ADexConfig is likewise the copy from the latest SetDEXPairs.
void TUICore::ShowDEXPayment(const TDexTokens& ADexTokens) {
  ShowAndFeed<IDEXConfirmPaymentScreen>(CreateAndShowUnremembered(TScreen::DEXConfirmPayment),
                                        [&](auto& S) { S.ShowPayment(ADexTokens, ADexConfig); });
}

// Takes no data, so there is nothing to feed and the returned form is not needed.
void TUICore::ShowDEXCongratulations() {
  CreateAndShowUnremembered(TScreen::DEXCongratulations);
}

void TUICore::ShowDEXEditTokens(const queries::TIco& AIco) {
  QWidget* form = CreateAndShowForm(TScreen::DEXYourZaZudive, false);
  LogMissing(TScreen::DEXYourZaZudive, form);
  ShowAndFeed<IDEXYourZaZudiveScreen>(form, [&](auto& S) { S.SetIco(AIco); });
}

// The pattern of the overlay operations: NewFrame builds or reuses the frame, the cast finds its
// interface, and the frame is given the form now in front. As one frame serves all calls, a second
// call replaces what the first one showed.
void TUICore::ShowDEXOrderInfo(const TDexInfoOrder& DexInfoOrder, const TDexPair& DexPair) {
  if (auto* frame = dynamic_cast<IDEXOrderInfoOverlay*>(NewFrame(TOverlay::DEXOrderInfo)))
    frame->Show(CurrentForm(), DexInfoOrder, DexPair);
}

void TUICore::ShowDEXConfirmOrder(const TDexOrder& AOrder, const std::string& ASymbol,
                                  const std::string& ACounter, long double AAmount,
                                  long double AComission) {
  if (auto* frame = dynamic_cast<IDEXConfirmOrderOverlay*>(NewFrame(TOverlay::DEXConfirmOrder)))
    frame->ConfirmOrder(CurrentForm(), AOrder, ASymbol, ACounter, AAmount, AComission);
}

void TUICore::ShowDEXSuccess() {
  if (auto* frame = dynamic_cast<IFormOverlay*>(NewFrame(TOverlay::DEXSuccess)))
    frame->Show(CurrentForm());
}

// The frame is given its form first and the value second; timeframes and order types below keep
// the same order.
void TUICore::ShowDEXIndicators(uint8_t AIndicator) {
  if (auto* frame = dynamic_cast<IDEXIndicatorsOverlay*>(NewFrame(TOverlay::DEXIndicators))) {
    frame->Show(CurrentForm());
    frame->SetIndicator(AIndicator);
  }
}

void TUICore::ShowDEXTimeframes(uint8_t ATimeframe) {
  if (auto* frame = dynamic_cast<IDEXTimeframesOverlay*>(NewFrame(TOverlay::DEXTimeframes))) {
    frame->Show(CurrentForm());
    frame->SetTimeframe(ATimeframe);
  }
}

void TUICore::ShowDEXOrdersTypes(bool OrderType) {
  if (auto* frame = dynamic_cast<IDEXOrdersTypesOverlay*>(NewFrame(TOverlay::DEXOrdersTypes))) {
    frame->Show(CurrentForm());
    frame->SetOrderType(OrderType);
  }
}

void TUICore::ShowDEXAlertMessage(const std::string& AMessage) {
  if (auto* frame = dynamic_cast<IMessageOverlay*>(NewFrame(TOverlay::DEXMessage)))
    frame->StartMessage(CurrentForm(), AMessage);
}

// Spreads the pair list and keeps what later operations need. Screens that do not exist yet miss
// the pairs themselves, as the shell stores only the configuration and the counters.
void TUICore::SetDEXPairs(const TDexPairs& DexPairs, const TDexConfig& Config,
                          const TDexCounters& Counters) {
  // Stored before any screen is fed, because ShowDEXCreatePairs, ShowDEXPayment and
  // SetDEXEditTokens read these copies.
  ADexConfig = Config;
  ADexCounters = Counters;
  if (auto* s = Port<IDEXMarketsScreen>(TScreen::DEXMarkets)) s->SetPairs(DexPairs, Counters);
  if (auto* s = Port<IDEXTrendsScreen>(TScreen::DEXTrends)) s->SetPairs(DexPairs);
  if (auto* s = Port<IDEXTradesScreen>(TScreen::DEXTrades)) s->SetPairs(DexPairs, Config);
  // This screen gets no pairs, only the signal that they have arrived.
  if (auto* s = Port<IDEXMyTokensScreen>(TScreen::DEXMyTokens)) s->PairsStatus();
}

// No pair is compared here; APair goes along with the book, as it does with the orders, trades and
// candles below.
void TUICore::SetDEXOrderBook(const std::string& APair, const TDexOrderBook& DexOrderBook) {
  if (auto* s = Port<IDEXTradesScreen>(TScreen::DEXTrades))
    s->OrderBookFilling(APair, DexOrderBook);
  if (auto* s = Port<IDEXTrendsScreen>(TScreen::DEXTrends))
    s->OrderBookFilling(APair, DexOrderBook);
}

void TUICore::SetDEXMarketToken(const std::string& Symbol) {
  if (auto* s = Port<IDEXMarketsScreen>(TScreen::DEXMarkets)) s->SetToken(Symbol);
}

void TUICore::SetDEXOrderData(const TDexPair& DexPair, const TDexLineBook& DexLineBook) {
  if (auto* s = Port<IDEXTradesScreen>(TScreen::DEXTrades)) s->SetOrder(DexPair, DexLineBook);
}

// An empty AError means the exchange is ready. For example, "timeout" while the trades screen is
// in front puts the waiting frame over it and sets the exchange screens offline; a later "" calls
// Ready on that frame and sets them online.
void TUICore::SetDEXReady(const std::string& AError) {
  const bool exchangeInFront = IsCurrent(TScreen::DEXMarkets) || IsCurrent(TScreen::DEXOrders) ||
                               IsCurrent(TScreen::DEXTrades) || IsCurrent(TScreen::DEXTrends);
  // With none of these four screens in front nothing is changed, not even the status of exchange
  // screens that exist behind another one.
  if (!exchangeInFront) return;
  // The two branches get the frame differently: an error has to show it, so NewFrame may build it,
  // while success uses Overlay, because a frame that was never built has no waiting to end.
  if (!AError.empty()) {
    if (auto* frame =
            dynamic_cast<IConnectionWaitingOverlay*>(NewFrame(TOverlay::DEXConnectionWaiting)))
      frame->ConnectWaiting(CurrentForm());
  } else if (auto* frame = dynamic_cast<IConnectionWaitingOverlay*>(
                 Overlay(TOverlay::DEXConnectionWaiting))) {
    frame->Ready();
  }
  // Goes through the full list and not just the four screens tested above, so existing ones
  // further back get the same status.
  for (TScreen target : kDEXStatusScreens)
    if (auto* s = Port<IDEXStatusScreen>(target)) {
      if (AError.empty())
        s->SetStatusOnline();
      else
        s->SetStatusOffline();
    }
}

void TUICore::SetDEXActiveOrders(const std::string& APair, const TDexInfoOrders& InfoOrders) {
  if (auto* s = Port<IDEXOrdersScreen>(TScreen::DEXOrders))
    s->SetDEXActiveOrders(APair, InfoOrders);
  if (auto* s = Port<IDEXTradesScreen>(TScreen::DEXTrades))
    s->SetDEXActiveOrders(APair, InfoOrders);
}

// History orders arrive at the screens as SetDEXTradingHistory; the trades of SetDEXHistoryTrades
// below are separate data and go to the trends screen alone.
void TUICore::SetDEXHistoryOrders(const std::string& APair, const TDexInfoOrders& InfoOrders) {
  if (auto* s = Port<IDEXOrdersScreen>(TScreen::DEXOrders))
    s->SetDEXTradingHistory(APair, InfoOrders);
  if (auto* s = Port<IDEXTradesScreen>(TScreen::DEXTrades))
    s->SetDEXTradingHistory(APair, InfoOrders);
}

void TUICore::SetDEXHistoryTrades(const std::string& APair, const TDexTrades& DexTrades) {
  if (auto* s = Port<IDEXTrendsScreen>(TScreen::DEXTrends))
    s->SetDEXHistoryTrades(APair, DexTrades);
}

// The text is passed on as it is, empty included, so the screen tells success from failure.
// SetDEXOrderCancel does the same.
void TUICore::SetDEXOrder(const std::string& AError) {
  if (auto* s = Port<IDEXTradesScreen>(TScreen::DEXTrades)) s->OrderAlert(AError);
}

void TUICore::SetDEXOrderCancel(const std::string& AError) {
  if (auto* s = Port<IDEXTradesScreen>(TScreen::DEXTrades)) s->CancelAlert(AError);
}

void TUICore::SetDEXCandles(const std::string& APair, int32_t APeriod, int32_t ABegin, int32_t AEnd,
                            const TDexCandles& DexCandles) {
  if (auto* s = Port<IDEXTrendsScreen>(TScreen::DEXTrends))
    s->SetCandles(APair, APeriod, ABegin, AEnd, DexCandles);
}

void TUICore::SetDEXCandleUpdate(const TDexCandleUpdate& DexCandleUpdate) {
  if (auto* s = Port<IDEXTrendsScreen>(TScreen::DEXTrends)) s->CandleUpdate(DexCandleUpdate);
  if (auto* s = Port<IDEXTradesScreen>(TScreen::DEXTrades)) s->CandleUpdate(DexCandleUpdate);
}

void TUICore::SetDexNewestOrder(const TDexOrder& AOrder, const std::string& ASymbol,
                                const std::string& ACounter, long double AAmount,
                                long double AComission) {
  if (auto* s = Port<IDEXTradesScreen>(TScreen::DEXTrades))
    s->NewestOrder(AOrder, ASymbol, ACounter, AAmount, AComission);
}

// Both screens receive active orders through SetDEXActiveOrders, so the cancelled one has to be
// reported to both.
void TUICore::SetDexCanceledOrder(int32_t AOrderID) {
  if (auto* s = Port<IDEXTradesScreen>(TScreen::DEXTrades)) s->CancelOrder(AOrderID);
  if (auto* s = Port<IDEXOrdersScreen>(TScreen::DEXOrders)) s->CancelOrder(AOrderID);
}

void TUICore::SetDEXTradeAlert() {
  if (auto* s = Port<IDEXTrendsScreen>(TScreen::DEXTrends)) s->TradingAlert();
}

void TUICore::SetDEXOrderAndTradeAlert() {
  if (auto* s = Port<IDEXOrdersScreen>(TScreen::DEXOrders)) s->OrdersAndTradesAlert();
  if (auto* s = Port<IDEXTradesScreen>(TScreen::DEXTrades)) s->OrdersAndTradesAlert();
}

void TUICore::SetDEXCountActiveOrders(int32_t CountOrders) {
  if (auto* s = Port<IDEXTradesScreen>(TScreen::DEXTrades)) s->SetCountActiveOrders(CountOrders);
}

void TUICore::SetDEXPairConfig(const TDexPairConfig& DexPairConfig) {
  if (auto* s = Port<IDEXTradesScreen>(TScreen::DEXTrades)) s->SetPairConfig(DexPairConfig);
  if (auto* s = Port<IDEXTrendsScreen>(TScreen::DEXTrends)) s->SetPairConfig(DexPairConfig);
}

// My tokens first gets the counters kept from the last SetDEXPairs and then the statuses; the
// other two screens take the tokens alone.
void TUICore::SetDEXEditTokens(const TDexTokens& DexTokens) {
  if (auto* s = Port<IDEXMyTokensScreen>(TScreen::DEXMyTokens)) {
    s->SetCounters(ADexCounters);
    s->SetTokensStatus(DexTokens);
  }
  if (auto* s = Port<IDEXYourZaZudiveScreen>(TScreen::DEXYourZaZudive)) s->SetTokens(DexTokens);
  if (auto* s = Port<IDEXCreatePairsScreen>(TScreen::DEXCreatePairs)) s->SetTokensStatus(DexTokens);
}

// Has to be called after the form has changed, since it looks at the form now in front. After
// DoLogout has cleared FCancelForm it does nothing.
void TUICore::CheckDEXClosing() {
  // Only leaving the exchange for the screen it was entered from closes the connection.
  if (!FCancelForm || FCancelForm != CurrentForm()) return;
  WithCore([&](IAppCore& core) { core.DEXDisconnect(); });
  if (auto* s = Port<IDEXMarketsScreen>(TScreen::DEXMarkets)) s->SetFirstConnection();
}

void TUICore::SetFirstConnection() {
  if (auto* s = Port<IDEXMarketsScreen>(TScreen::DEXMarkets)) s->SetFirstConnection();
}

void TUICore::SetDEXIndicator(uint8_t AIndicator) {
  if (auto* s = Port<IDEXTrendsScreen>(TScreen::DEXTrends)) s->SetIndicator(AIndicator);
}

void TUICore::SetDEXTimeframe(uint8_t ATimeframe) {
  if (auto* s = Port<IDEXTrendsScreen>(TScreen::DEXTrends)) s->SetTimeframe(ATimeframe);
}

void TUICore::SetDEXOrdersTypes(bool OrderType) {
  if (auto* s = Port<IDEXOrdersScreen>(TScreen::DEXOrders)) s->SetOrdersTypes(OrderType);
}

// Swap.

void TUICore::ShowJOVSwapMain() {
  // Precedes both branches, so the return point is the same whether or not there is a token.
  Savepoint();
  // Stays empty when the core call does not run, so that case leads to SwapMain just like a
  // missing token.
  std::string token;
  WithCore([&](IAppCore& core) { token = core.GetJOVSwapAPIToken(); });
  if (!token.empty())
    ShowJOVSwapBuySell();
  else
    CreateAndShowUnremembered(TScreen::SwapMain);
}

// The address comes from the shell's copy because the screen may have been created after the
// account was set; later changes reach it through DoSetAccountAddress.
void TUICore::ShowJOVSwapBuySell() {
  ShowAndFeed<ISwapBuySellScreen>(CreateAndShowUnremembered(TScreen::SwapBuySell),
                                  [&](auto& S) { S.SetAccountAddress(FAccountAddress); });
}

void TUICore::ShowJOVSwapAlertMessage(const std::string& AMessage) {
  if (auto* frame = dynamic_cast<IMessageOverlay*>(NewFrame(TOverlay::SwapMessage)))
    frame->StartMessage(CurrentForm(), AMessage);
}

// Unlike the message overlays, the help window is not given the current form.
void TUICore::ShowJOVSwapHelpMessage(const std::string& Text) {
  if (auto* window = dynamic_cast<ISwapHelpWindow*>(NewFrame(TOverlay::SwapHelp)))
    window->ShowSwapHelp(Text);
}

// TokenType chooses the side: true sets the currency to pay with, false the one to get.
void TUICore::SetJOVSwapSelectedToken(int32_t TokenIndex, bool TokenType) {
  auto* s = Port<ISwapBuySellScreen>(TScreen::SwapBuySell);
  if (!s) return;
  if (TokenType)
    s->SetCurrencyForPay(TokenIndex);
  else
    s->SetCurrencyForGet(TokenIndex);
}

// As with the other swap data below, the shell keeps no copy: without a swap screen the answer is
// dropped and has to be requested again.
void TUICore::SetJOVSwapTransactions(int32_t Page, int32_t Count,
                                     const TJOVSwapTransactionsData& Transactions) {
  if (auto* s = Port<ISwapBuySellScreen>(TScreen::SwapBuySell))
    s->SetTransactionsData(Page, Count, Transactions);
}

void TUICore::SetJOVSwapBuyGatesData(const TJOVSwapGates& BuyGatesData, bool OpenTransaction) {
  if (auto* s = Port<ISwapBuySellScreen>(TScreen::SwapBuySell))
    s->SetBuyGatesData(BuyGatesData, OpenTransaction);
}

void TUICore::SetJOVSwapSellGatesData(const TJOVSwapGates& SellGatesData, bool OpenTransaction) {
  if (auto* s = Port<ISwapBuySellScreen>(TScreen::SwapBuySell))
    s->SetSellGatesData(SellGatesData, OpenTransaction);
}

void TUICore::SetJOVSwapBuyData(const TJOVSwapTransaction& BuyData) {
  if (auto* s = Port<ISwapBuySellScreen>(TScreen::SwapBuySell)) s->SetBuy(BuyData);
}

void TUICore::SetJOVSwapSellData(const TJOVSwapTransaction& SellData) {
  if (auto* s = Port<ISwapBuySellScreen>(TScreen::SwapBuySell)) s->SetSell(SellData);
}

// NFT.

void TUICore::ShowNftStart() {
  // The entry from outside sets the savepoint; moves within the NFT screens call ShowNftMain
  // directly and leave it alone.
  Savepoint();
  ShowNftMain();
}

// Opens the gallery from the lists the shell has kept. Address and lists are set before the form
// is shown, so it does not come up with old content, and NftUpdated follows once it is visible.
void TUICore::ShowNftMain() {
  QWidget* form = CreateFormOnce(TScreen::NFTMain, false);
  LogMissing(TScreen::NFTMain, form);
  auto* main = dynamic_cast<INFTMainScreen*>(form);
  if (main) {
    main->SetAccountAddress(FAccountAddress);
    main->NftOwnedUpdate(FNftOwned);
    main->NftCreatedUpdate(FNftCreated);
    main->NftMarketUpdate(FNftMarket);
  }
  ShowForm(form, false);
  if (main) main->NftUpdated();
}

void TUICore::ShowNftCreate() {
  QWidget* form = CreateFormOnce(TScreen::NFTCreate, false);
  LogMissing(TScreen::NFTCreate, form);
  ShowForm(form, false);
  // Reset runs on every opening and only after the form is shown, unlike the screens below, which
  // get their data first.
  if (auto* s = dynamic_cast<INFTCreateScreen*>(form)) s->Reset();
}

void TUICore::ShowNftCongratulations(const TNftCreated& Nft) {
  QWidget* form = CreateFormOnce(TScreen::NFTCongratulations, false);
  LogMissing(TScreen::NFTCongratulations, form);
  // Set before showing, because the form is reused and would otherwise appear with the previous
  // NFT for a moment.
  if (auto* s = dynamic_cast<INFTCongratulationsScreen*>(form)) s->SetNft(Nft);
  ShowForm(form, false);
}

// Shares the item screen with ShowNftItem. The two use different setters, and UpdateNftCreated
// asks the screen's NftType before it touches the content.
void TUICore::ShowNftCreated(const TNftCreated& Nft) {
  QWidget* form = CreateFormOnce(TScreen::NFTItem, false);
  LogMissing(TScreen::NFTItem, form);
  if (auto* s = dynamic_cast<INFTItemScreen*>(form)) s->SetNftCreated(Nft);
  ShowForm(form, false);
}

void TUICore::ShowNftItem(const TNftItem& Nft) {
  QWidget* form = CreateFormOnce(TScreen::NFTItem, false);
  LogMissing(TScreen::NFTItem, form);
  if (auto* s = dynamic_cast<INFTItemScreen*>(form)) s->SetNftItem(Nft);
  ShowForm(form, false);
}

// Only reaches a forge screen that exists; this does not open one. ShowNftGetAssetConfirmation and
// ShowNftBurnConfirmation work the same way.
void TUICore::ShowNftForgeConfirmation(const std::string& CommissionSymbol,
                                       long double CommissionCreate, long double CommissionDataFile,
                                       int32_t TargetID) {
  if (auto* s = Port<INFTCreateScreen>(TScreen::NFTCreate))
    s->ShowForgeConfirmation(CommissionSymbol, CommissionCreate, CommissionDataFile, TargetID);
}

void TUICore::ShowNftGetAssetConfirmation(const std::string& CommissionSymbol,
                                          long double Commission, int32_t TargetID) {
  if (auto* s = Port<INFTCreateScreen>(TScreen::NFTCreate))
    s->ShowGetAssetConfirmation(CommissionSymbol, Commission, TargetID);
}

void TUICore::ShowNftBurnConfirmation(const std::string& Name, int32_t TargetID) {
  if (auto* s = Port<INFTItemScreen>(TScreen::NFTItem)) s->ShowBurnConfirmation(Name, TargetID);
}

// Keeps the list first, so that a gallery opened later gets it from ShowNftMain. This operation
// and the two after it do not call NftUpdated; that is a separate step after the lists are in.
void TUICore::NftOwnedUpdate(const TNftItems& Nfts) {
  FNftOwned = Nfts;
  if (auto* s = Port<INFTMainScreen>(TScreen::NFTMain)) s->NftOwnedUpdate(Nfts);
}

void TUICore::NftCreatedUpdate(const TNftsCreated& Nfts) {
  FNftCreated = Nfts;
  if (auto* s = Port<INFTMainScreen>(TScreen::NFTMain)) s->NftCreatedUpdate(Nfts);
}

void TUICore::NftMarketUpdate(const TNftsMarket& Nfts) {
  FNftMarket = Nfts;
  if (auto* s = Port<INFTMainScreen>(TScreen::NFTMain)) s->NftMarketUpdate(Nfts);
}

void TUICore::NftUpdated() {
  if (auto* s = Port<INFTMainScreen>(TScreen::NFTMain)) s->NftUpdated();
}

void TUICore::ShowNftForgedItems(const TNftItems&) {
  // The stored lists are the current ones; the argument is the core's copy of one of them.
  if (auto* s = Port<INFTMainScreen>(TScreen::NFTMain)) {
    // Only the owned and created lists are sent again; the market list is left as the screen has
    // it.
    s->NftOwnedUpdate(FNftOwned);
    s->NftCreatedUpdate(FNftCreated);
    s->NftUpdated();
  }
}

// The gallery is told wherever it is, but the item screen only while it is in front and showing a
// created NFT, so that an item of another kind is not overwritten. The stored FNftCreated does not
// change here; NftCreatedUpdate replaces it.
void TUICore::UpdateNftCreated(const TNftCreated& Nft) {
  if (auto* s = Port<INFTMainScreen>(TScreen::NFTMain)) s->CreatedItemUpdate(Nft);
  if (!IsCurrent(TScreen::NFTItem)) return;
  if (auto* s = Port<INFTItemScreen>(TScreen::NFTItem); s && s->NftType() == kNftTypeCreated)
    s->UpdateNftCreated(Nft);
}

void TUICore::ShowNftMessage(const std::string& AMessage) {
  if (auto* frame = dynamic_cast<IMessageOverlay*>(NewFrame(TOverlay::NFTMessage)))
    frame->StartMessage(CurrentForm(), AMessage);
}

// Operations that feed these screens together with others.

void TUICore::DoSetAccountAddress(const std::string& AccountAddress) {
  // Kept for ShowJOVSwapBuySell and ShowNftMain, which pass it to screens that do not exist yet.
  FAccountAddress = AccountAddress;
  if (auto* s = Port<ISwapBuySellScreen>(TScreen::SwapBuySell))
    s->SetAccountAddress(AccountAddress);
  if (auto* s = Port<INFTMainScreen>(TScreen::NFTMain)) s->SetAccountAddress(AccountAddress);
}

void TUICore::SetWalletBalance(const std::string& Symbol, const std::string& Address,
                               const std::string& AmountS, long double Amount) {
  // The token's picture is fetched into the cache before any screen draws the balance.
  WithCore([&](IAppCore& core) { core.DownloadSymbolImage(Symbol, 0); });
  // These screens take the amount both as ready text and as a number; the ones after the loop get
  // only the number.
  for (TScreen target : {TScreen::Wallets, TScreen::Wallet, TScreen::MainMenu, TScreen::GameCoin,
                         TScreen::StakingList, TScreen::StakingCreate, TScreen::CloudExchange})
    if (auto* s = Port<IWalletBalanceScreen>(target))
      s->SetWallet(Symbol, Address, AmountS, Amount);
  // The argument order differs from port to port: the forge takes address, amount, symbol. Symbol
  // and address are both strings, so a mix-up would still compile.
  if (auto* s = Port<ISwapBuySellScreen>(TScreen::SwapBuySell)) s->SetWallet(Symbol, Amount);
  if (auto* s = Port<INFTCreateScreen>(TScreen::NFTCreate)) s->SetWallet(Address, Amount, Symbol);
  if (auto* s = Port<IDEXTradesScreen>(TScreen::DEXTrades)) s->SetWallet(Symbol, Amount);
  FeedStakingWallet(*this, Symbol, Amount);
}

void TUICore::DoContractPayments(const TPayments& Payments) {
  if (auto* s = Port<IPaymentListScreen>(TScreen::PaymentList))
    s->CreateTransactionsItems(Payments);
  if (auto* s = Port<IMainMenuPayments>(TScreen::MainMenu)) s->CreatePaymentItems(Payments);
  // This screen follows a single payment, so its own ID is looked up in the list. With ID 7 and
  // payments 5, 7 and 9, the second one is handed over and the loop stops. If the ID is not in the
  // list the screen keeps what it shows.
  if (auto* s = Port<IPaymentPaidScreen>(TScreen::PaymentPaid)) {
    const int64_t id = s->PaymentID();
    for (const TPayment& payment : Payments)
      if (payment.ID == id) {
        s->setInfo(payment);
        break;
      }
  }
  if (auto* s = Port<ISwapBuySellScreen>(TScreen::SwapBuySell)) s->SetPayments(Payments);
}

// The file is not matched to a screen here: every existing screen of the list is told, and FileID
// is what it can compare.
void TUICore::DoBeginDownloadFile(int64_t FileID) {
  for (TScreen target : kDownloadScreens)
    if (auto* s = Port<IDownloadScreen>(target)) s->BeginDownload(FileID);
}

// Size comes before Position, the reverse of the received and total order in the progress
// operations. Both are int64_t, so the compiler does not notice a swap.
void TUICore::DoProcessDownloadFile(int64_t FileID, int64_t Size, int64_t Position) {
  for (TScreen target : kDownloadScreens)
    if (auto* s = Port<IDownloadScreen>(target)) s->DoProcessDownloadFile(FileID, Size, Position);
}

// The end carries the whole file item, where the earlier steps carry only the ID.
void TUICore::DoEndDownloadFile(const queries::TFileItem& FileItem) {
  for (TScreen target : kDownloadScreens)
    if (auto* s = Port<IDownloadScreen>(target)) s->EndDownload(FileItem);
}

void TUICore::DoEndDownloadSymbolImage(const std::string& Symbol,
                                       const std::string& LocalFileName) {
  // The screens are told only the symbol, so the picture must be in the cache before they are
  // asked to update.
  TResourcesForm::Instance().AddCacheSymbolImage(Symbol, LocalFileName);
  for (TScreen target :
       {TScreen::Wallets, TScreen::Wallet, TScreen::TokenList, TScreen::Token, TScreen::TokenChange,
        TScreen::TokenCreate, TScreen::NFTMain, TScreen::NFTItem, TScreen::NFTCongratulations})
    if (auto* s = Port<ISymbolImageScreen>(target)) s->UpdateSymbolImage(Symbol);
}

}  // namespace norvex::ui
