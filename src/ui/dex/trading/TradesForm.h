// The trading screen of one pair: balances, the order entry, the order book and the user's open
// and past orders of the pair, with the buy and sell bar at the foot.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "app/DexTypes.h"
#include "ui/dex/DexCommon.h"
#include "ui/dex/trading/OrderEntry.h"
#include "ui/shell/RelayPorts.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace norvex::ui {

class TDEXBuySellSecondFrame;
class TDEXInfoPanelFrame;
class TDEXOrderTradingItemFrame;
class TOrderBookView;

class TDEXTradesForm : public TDEXForm, public IDEXTradesScreen {
 public:
  explicit TDEXTradesForm(QWidget* Parent = nullptr);

  void SetPair(const TDexPair& DexPair, bool OrderType) override;
  void SetPairs(const TDexPairs& DexPairs, const TDexConfig& Config) override;
  void SetPairConfig(const TDexPairConfig& DexPairConfig) override;
  void OrderBookFilling(const std::string& APair, const TDexOrderBook& DexOrderBook) override;
  void CandleUpdate(const TDexCandleUpdate& DexCandleUpdate) override;
  void SetStatusOnline() override;
  void SetStatusOffline() override;
  void SetDEXActiveOrders(const std::string& APair, const TDexInfoOrders& InfoOrders) override;
  void SetDEXTradingHistory(const std::string& APair, const TDexInfoOrders& InfoOrders) override;
  void OrdersAndTradesAlert() override;
  void CancelOrder(int32_t AOrderID) override;
  void OrderAlert(const std::string& AError) override;
  void CancelAlert(const std::string& AError) override;
  void SetWallet(const std::string& Symbol, long double Amount) override;
  void SetOrder(const TDexPair& DexPair, const TDexLineBook& DexLineBook) override;
  void SetCountActiveOrders(int32_t CountOrders) override;
  void NewestOrder(const TDexOrder& AOrder, const std::string& ASymbol, const std::string& ACounter,
                   long double AAmount, long double AComission) override;

  void OrderBookTextClick();
  void MarketHistoryTextClick();
  void PercentsLayoutClick(int K);
  void MaxRectangleClick();
  void SubmitClick();
  void SwitchToSellClick();
  void SwitchToBuyClick();

  // Whether this screen is the one in front, and the time the confirmation window is kept on;
  // the shell's by default.
  std::function<bool()> IsActiveForm;
  std::function<std::chrono::steady_clock::time_point()> Now;

  const TOrderEntry& Entry() const { return FEntry; }
  const TDexPair& Pair() const { return FDexPair; }
  bool PairFound() const { return FFlagFindPair; }
  TOrderBookView* BuyBook() const { return FBuyBook; }
  TOrderBookView* SellBook() const { return FSellBook; }
  QWidget* ActiveOrdersLayout() const { return FActiveList; }
  QWidget* OrdersHistoryLayout() const { return FHistoryList; }

  // A second confirmation does not open within this time of the first.
  static constexpr std::chrono::seconds kConfirmWindow{3};
  static constexpr int kMaxEditLength = 14;
  // The book's card: about a dozen rows a side, scrolled within.
  static constexpr int kOrderBookHeight = 283;

 protected:
  void FormShow() override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void ResetEntry();
  void RefreshBalances();
  void FitBalances();
  void SetPairCaptions(const std::string& Base, const std::string& Counter);
  void ClearOrderBook();
  void DrawBook();
  void FillOrders(QWidget* List, QVBoxLayout* Rows, QWidget* Empty, const TDexInfoOrders& Orders,
                  const char* Name);
  TDEXOrderTradingItemFrame* AddOrderRow(QWidget* List, QVBoxLayout* Rows, int Index,
                                         const TDexInfoOrder& Order, const char* Name);
  void RequestPair();
  // Copies the edits into the entry, runs Step, and shows the entry again.
  void RunEntry(const std::function<void()>& Step);
  void ShowEntry();
  bool Active() const;
  std::string PairText() const;

  TOrderEntry FEntry;
  TDexPair FDexPair;
  TDexConfig FConfig;
  TDexPairConfig FDexPairConfig;
  TDexOrderBook FDexOrderBook;
  TDexCandleUpdate FDexCandleUpdate;
  TDexOrder FNewOrder;
  std::string FSymbolToDEX;
  std::string FCounterBalanceFull, FBaseBalanceFull;
  long double FCounterWhole = 0;
  bool FlagDisconnect = false;
  bool FFlagFindPair = false;
  bool FConfirmAsked = false;
  // FNewOrder passed the checks and has not been sent yet.
  bool FOrderPrepared = false;
  std::chrono::steady_clock::time_point TimePressed{};
  int NameIndex = 0;

  QLabel* FPairText;
  TDEXInfoPanelFrame* FInfoPanel;
  QLabel *FBaseBalanceText, *FBaseBalanceAmountText, *FCounterBalanceText,
      *FCounterBalanceAmountText;
  QWidget *FBalanceLayout, *FCounterBalanceLayout;
  QLabel *FTotalLabel, *FFeeUSDTText, *FAvailableUSDTText;
  QLineEdit *FPriceEdit, *FAmountEdit, *FTotalEdit;
  QPushButton* FPercents[4];
  QWidget* FPercentBars[4];
  QPushButton* FMax;
  TOrderBookView *FBuyBook, *FSellBook;
  QLabel* FNoData;
  TTextButton *FOrderBookText, *FMarketHistoryText;
  QWidget *FOpenOrdersLayout, *FHistoryLayout, *FActiveList, *FHistoryList;
  QVBoxLayout *FActiveRows, *FHistoryRows;
  QLabel *FNoOpenOrders, *FNoHistory;
  TDEXBuySellSecondFrame* FBuySell;
};

}  // namespace norvex::ui
