// What the exchange, swap and NFT relays of the shell hand to their screens and overlays, and the
// ports of the other screens those relays feed. A screen implements its port; the shell finds it
// with a cast and calls nothing on a screen that does not exist or does not implement it.
#pragma once

#include <cstdint>
#include <string>

#include "app/DexTypes.h"
#include "app/NftViewTypes.h"
#include "app/PaymentTypes.h"
#include "app/SwapTypes.h"
#include "queries/StorageTypes.h"
#include "queries/TokenTypes.h"

class QWidget;

namespace norvex::ui {

// Exchange screens: the state of the exchange connection.
class IDEXStatusScreen {
 public:
  // The virtual destructor makes the port polymorphic, which a dynamic_cast from one port to
  // another depends on.
  virtual ~IDEXStatusScreen() = default;
  virtual void SetStatusOffline() = 0;
  virtual void SetStatusOnline() = 0;
};

// Virtual inheritance keeps a single IDEXStatusScreen in a screen that implements several exchange
// ports. With plain inheritance such a screen would hold two status bases, and a conversion to
// IDEXStatusScreen would be ambiguous.
class IDEXMarketsScreen : public virtual IDEXStatusScreen {
 public:
  // The pair comes as a string here, while the trades and trends ports take a whole TDexPair.
  virtual void SetPair(const std::string& Pair) = 0;
  virtual void SetPairs(const TDexPairs& DexPairs, const TDexCounters& DexCounters) = 0;
  virtual void SetToken(const std::string& Symbol) = 0;
  virtual void SetFirstConnection() = 0;
};

class IDEXTradesScreen : public virtual IDEXStatusScreen {
 public:
  virtual void SetPair(const TDexPair& DexPair, bool OrderType) = 0;
  virtual void SetPairs(const TDexPairs& DexPairs, const TDexConfig& Config) = 0;
  // APair travels with the book, so the receiver can tell which pair the data belongs to if its
  // own selection has changed meanwhile.
  virtual void OrderBookFilling(const std::string& APair, const TDexOrderBook& DexOrderBook) = 0;
  virtual void SetOrder(const TDexPair& DexPair, const TDexLineBook& DexLineBook) = 0;
  virtual void SetDEXActiveOrders(const std::string& APair, const TDexInfoOrders& InfoOrders) = 0;
  virtual void SetDEXTradingHistory(const std::string& APair, const TDexInfoOrders& InfoOrders) = 0;
  virtual void OrderAlert(const std::string& AError) = 0;
  virtual void CancelAlert(const std::string& AError) = 0;
  virtual void CandleUpdate(const TDexCandleUpdate& DexCandleUpdate) = 0;
  // AAmount and AComission are both long double and stand side by side, so swapped arguments would
  // compile. IDEXConfirmOrderOverlay::ConfirmOrder takes the same list with the form in front.
  virtual void NewestOrder(const TDexOrder& AOrder, const std::string& ASymbol,
                           const std::string& ACounter, long double AAmount,
                           long double AComission) = 0;
  virtual void CancelOrder(int32_t AOrderID) = 0;
  virtual void OrdersAndTradesAlert() = 0;
  virtual void SetCountActiveOrders(int32_t CountOrders) = 0;
  virtual void SetPairConfig(const TDexPairConfig& DexPairConfig) = 0;
  // A wallet's balance changed: the checks before sending read the balances again.
  virtual void SetWallet(const std::string& Symbol, long double Amount) = 0;
};

// A class that implements this port together with the trades port must define both overloads of
// SetPair and SetPairs, since here they take neither OrderType nor TDexConfig. OrderBookFilling,
// CandleUpdate and SetPairConfig have the same signature in both, so one definition serves both.
class IDEXTrendsScreen : public virtual IDEXStatusScreen {
 public:
  virtual void SetPair(const TDexPair& DexPair) = 0;
  virtual void SetPairs(const TDexPairs& DexPairs) = 0;
  virtual void OrderBookFilling(const std::string& APair, const TDexOrderBook& DexOrderBook) = 0;
  virtual void SetDEXHistoryTrades(const std::string& APair, const TDexTrades& DexTrades) = 0;
  // Delivers a run of candles for one pair. APeriod, ABegin and AEnd are all int32_t, so the
  // compiler does not notice a wrong order. CandleUpdate carries a single update object instead.
  virtual void SetCandles(const std::string& APair, int32_t APeriod, int32_t ABegin, int32_t AEnd,
                          const TDexCandles& DexCandles) = 0;
  virtual void CandleUpdate(const TDexCandleUpdate& DexCandleUpdate) = 0;
  virtual void TradingAlert() = 0;
  virtual void SetPairConfig(const TDexPairConfig& DexPairConfig) = 0;
  virtual void SetIndicator(uint8_t AIndicator) = 0;
  virtual void SetTimeframe(uint8_t ATimeframe) = 0;
};

// The order list, history, cancel and alert calls have the same signatures as in the trades port,
// so the same arguments can go to both screens.
class IDEXOrdersScreen : public virtual IDEXStatusScreen {
 public:
  virtual void SetDEXActiveOrders(const std::string& APair, const TDexInfoOrders& InfoOrders) = 0;
  virtual void SetDEXTradingHistory(const std::string& APair, const TDexInfoOrders& InfoOrders) = 0;
  virtual void CancelOrder(int32_t AOrderID) = 0;
  virtual void OrdersAndTradesAlert() = 0;
  virtual void SetOrdersTypes(bool OrderType) = 0;
};

class IDEXMyTokensScreen : public virtual IDEXStatusScreen {
 public:
  virtual void PairsStatus() = 0;
  virtual void SetCounters(const TDexCounters& Counters) = 0;
  virtual void SetTokensStatus(const TDexTokens& DexTokens) = 0;
};

class IDEXTermsAndRulesScreen : public virtual IDEXStatusScreen {
 public:
  virtual void UnChecked() = 0;
  virtual void SetIco(const queries::TIco& AIco) = 0;
};

class IDEXCreatePairsScreen : public virtual IDEXStatusScreen {
 public:
  // Both values arrive in one call, so the screen does not have to cope with one of them set and
  // the other still absent.
  virtual void SetIcoAndCounters(const queries::TIco& AIco, const TDexCounters& Counters) = 0;
  virtual void SetTokensStatus(const TDexTokens& DexTokens) = 0;
};

class IDEXSelectedPairsScreen : public virtual IDEXStatusScreen {
 public:
  virtual void SetNewPairs(const TDexTokens& DexTokens) = 0;
};

class IDEXConfirmPaymentScreen : public virtual IDEXStatusScreen {
 public:
  virtual void ShowPayment(const TDexTokens& DexTokens, const TDexConfig& DexConfig) = 0;
};

// Adds no calls of its own. The separate type still lets a cast tell this screen from the other
// exchange screens.
class IDEXCongratulationsScreen : public virtual IDEXStatusScreen {};

class IDEXYourZaZudiveScreen : public virtual IDEXStatusScreen {
 public:
  virtual void SetIco(const queries::TIco& AIco) = 0;
  virtual void SetTokens(const TDexTokens& ADexTokens) = 0;
};

// Exchange overlays; each is created once and placed over the form it is given.
class IDEXOrderInfoOverlay {
 public:
  virtual ~IDEXOrderInfoOverlay() = default;
  virtual void Show(QWidget* Form, const TDexInfoOrder& DexInfoOrder, const TDexPair& DexPair) = 0;
};

class IDEXConfirmOrderOverlay {
 public:
  virtual ~IDEXConfirmOrderOverlay() = default;
  virtual void ConfirmOrder(QWidget* Form, const TDexOrder& AOrder, const std::string& ASymbol,
                            const std::string& ACounter, long double AAmount,
                            long double AComission) = 0;
};

// The base of the overlays that need nothing but a form to appear on. The three below add one
// setter each and inherit virtually, so a class combining them keeps one Show.
class IFormOverlay {
 public:
  virtual ~IFormOverlay() = default;
  virtual void Show(QWidget* Form) = 0;
};

class IDEXIndicatorsOverlay : public virtual IFormOverlay {
 public:
  virtual void SetIndicator(uint8_t AIndicator) = 0;
};

class IDEXTimeframesOverlay : public virtual IFormOverlay {
 public:
  virtual void SetTimeframe(uint8_t ATimeframe) = 0;
};

class IDEXOrdersTypesOverlay : public virtual IFormOverlay {
 public:
  virtual void SetOrderType(bool OrderType) = 0;
};

// The exchange's, the swap's and the NFT screens' message frames.
class IMessageOverlay {
 public:
  virtual ~IMessageOverlay() = default;
  virtual void StartMessage(QWidget* Form, const std::string& AMessage) = 0;
};

// Ready takes no form, so it refers to whichever form ConnectWaiting was given before.
class IConnectionWaitingOverlay {
 public:
  virtual ~IConnectionWaitingOverlay() = default;
  virtual void ConnectWaiting(QWidget* Form) = 0;
  virtual void Ready() = 0;
};

class ISwapHelpWindow {
 public:
  virtual ~ISwapHelpWindow() = default;
  virtual void ShowSwapHelp(const std::string& Text) = 0;
};

// Swap.
class ISwapBuySellScreen {
 public:
  // ErrorShown is the one call of this port with a body, an empty one, so a screen may leave it
  // out; the rest are pure and have to be implemented.
  virtual ~ISwapBuySellScreen() = default;
  virtual void SetAccountAddress(const std::string& AccountAddress) = 0;
  virtual void SetCurrencyForPay(int32_t Index) = 0;
  virtual void SetCurrencyForGet(int32_t Index) = 0;
  virtual void SetTransactionsData(int32_t Page, int32_t Count,
                                   const TJOVSwapTransactionsData& Transactions) = 0;
  virtual void SetBuyGatesData(const TJOVSwapGates& Gates, bool OpenTransaction) = 0;
  virtual void SetSellGatesData(const TJOVSwapGates& Gates, bool OpenTransaction) = 0;
  virtual void SetBuy(const TJOVSwapTransaction& Transaction) = 0;
  virtual void SetSell(const TJOVSwapTransaction& Transaction) = 0;
  virtual void SetWallet(const std::string& Symbol, long double Amount) = 0;
  virtual void SetPayments(const TPayments& Payments) = 0;
  // The application showed an error: an order the screen waits for has failed.
  virtual void ErrorShown() {}
};

// File downloads shown by the screens that own the file.
class IDownloadScreen {
 public:
  // FileID ties the calls to one file: BeginDownload and DoProcessDownloadFile pass the number,
  // while EndDownload passes the whole TFileItem.
  virtual ~IDownloadScreen() = default;
  virtual void BeginDownload(int64_t FileID) = 0;
  // Size stands before Position, and both are int64_t, so swapped arguments would compile.
  virtual void DoProcessDownloadFile(int64_t FileID, int64_t Size, int64_t Position) = 0;
  virtual void EndDownload(const queries::TFileItem& FileItem) = 0;
};

// A token's picture arrived in the cache.
class ISymbolImageScreen {
 public:
  virtual ~ISymbolImageScreen() = default;
  virtual void UpdateSymbolImage(const std::string& Symbol) = 0;
};

// NFT.
class INFTMainScreen {
 public:
  virtual ~INFTMainScreen() = default;
  virtual void SetAccountAddress(const std::string& AccountAddress) = 0;
  virtual void NftOwnedUpdate(const TNftItems& Nfts) = 0;
  virtual void NftCreatedUpdate(const TNftsCreated& Nfts) = 0;
  virtual void NftMarketUpdate(const TNftsMarket& Nfts) = 0;
  virtual void NftUpdated() = 0;
  virtual void CreatedItemUpdate(const TNftCreated& Nft) = 0;
};

class INFTItemScreen {
 public:
  virtual ~INFTItemScreen() = default;
  // What the screen shows: 1 a created NFT, else an owned item.
  virtual int32_t NftType() const = 0;
  // The setter that goes with NftType() == 1; SetNftItem goes with other values.
  virtual void SetNftCreated(const TNftCreated& Nft) = 0;
  virtual void SetNftItem(const TNftItem& Nft) = 0;
  virtual void UpdateNftCreated(const TNftCreated& Nft) = 0;
  virtual void ShowBurnConfirmation(const std::string& Name, int32_t TargetID) = 0;
};

class INFTCongratulationsScreen {
 public:
  virtual ~INFTCongratulationsScreen() = default;
  virtual void SetNft(const TNftCreated& Nft) = 0;
};

class INFTCreateScreen {
 public:
  virtual ~INFTCreateScreen() = default;
  virtual void Reset() = 0;
  virtual void ShowForgeConfirmation(const std::string& CommissionSymbol,
                                     long double CommissionCreate, long double CommissionDataFile,
                                     int32_t TargetID) = 0;
  virtual void ShowGetAssetConfirmation(const std::string& CommissionSymbol, long double Commission,
                                        int32_t TargetID) = 0;
  // The address comes first and the symbol last, while in IWalletBalanceScreen::SetWallet the
  // symbol leads. Both are strings, so a mix-up would compile.
  virtual void SetWallet(const std::string& Address, long double Amount,
                         const std::string& Symbol) = 0;
};

// Other screens fed by the same operations. A balance: each screen takes what it shows of it.
class IWalletBalanceScreen {
 public:
  virtual ~IWalletBalanceScreen() = default;
  // The amount comes both as text and as a number, so a screen can display AmountS as it stands
  // and calculate with Amount.
  virtual void SetWallet(const std::string& Symbol, const std::string& Address,
                         const std::string& AmountS, long double Amount) = 0;
};

class IPaymentListScreen {
 public:
  virtual ~IPaymentListScreen() = default;
  virtual void CreateTransactionsItems(const TPayments& Payments) = 0;
};

class IMainMenuPayments {
 public:
  virtual ~IMainMenuPayments() = default;
  virtual void CreatePaymentItems(const TPayments& Payments) = 0;
  virtual void PaymentUpdate(const TPayment& Payment) = 0;
};

class IPaymentPaidScreen {
 public:
  virtual ~IPaymentPaidScreen() = default;
  // Lets the caller compare the payment on screen with an incoming one before it calls setInfo.
  virtual int64_t PaymentID() const = 0;
  virtual void setInfo(const TPayment& Payment) = 0;
};

// The overlay frames, created once on first use.
enum class TOverlay : int {
  // Values count up from 0 since none is set by hand: DEXOrderInfo is 0, NFTMessage is 10 and
  // Count is 11. A new overlay goes before Count, or kOverlayCount would not cover it.
  DEXOrderInfo,
  DEXConfirmOrder,
  DEXSuccess,
  DEXIndicators,
  DEXTimeframes,
  DEXOrdersTypes,
  DEXMessage,
  DEXConnectionWaiting,
  SwapMessage,
  SwapHelp,
  NFTMessage,
  Count
};

inline constexpr std::size_t kOverlayCount = static_cast<std::size_t>(TOverlay::Count);

}  // namespace norvex::ui
