// The home screen after sign-in: wallet cards, the network status, staking, the feature tiles,
// the last transactions of every token and the main tab bar.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/BalanceTypes.h"
#include "app/PaymentTypes.h"
#include "app/StakingTypes.h"
#include "ui/base/BaseForm.h"
#include "ui/home/StakingFrames.h"
#include "ui/shell/RelayPorts.h"
#include "ui/shell/ScreenPorts.h"
#include "ui/wallet/TransactionRows.h"
#include "ui/wallet/WalletCards.h"
#include "ui/wallet/WalletWidgets.h"

class QLabel;
class QPushButton;
class QScrollArea;
class QResizeEvent;

namespace norvex::ui {

class TSliderFrame;

// Rows of the home screen's history.
inline constexpr std::size_t kHomeTransactions = 20;
// The badge shows at most this many unpaid payments.
inline constexpr int kBadgeMax = 99;
// A press on the logo held longer than this (ms) opens the hidden network prompt.
inline constexpr uint32_t kLogoHoldMs = 5000;

class TMainMenuForm : public TBaseForm,
                      public INetworkScreen,
                      public IWalletBalanceScreen,
                      public IMainMenuPayments {
 public:
  // Ticks: a 32-bit millisecond counter (the system's by default).
  explicit TMainMenuForm(QWidget* Parent = nullptr, std::function<uint32_t()> Ticks = {});
  ~TMainMenuForm() override;

  void SetNetwork(const std::string& Network) override;
  void ShowConnected(bool Active, const std::string& ConnectionText);
  void SetStorageScope() {}
  void SetWallet(const std::string& Symbol, const std::string& Address, const std::string& AmountS,
                 long double Amount) override;
  TMainMenuWalletFrame* GetWallet(const std::string& Symbol) const;
  void DoUpdateLastTransactions(const TTransactions& LastTransactions);
  void SetStakingBalance(const std::string& Symbol, long double Amount);
  void DoUpdateStakings(const TStakings& Stakings);
  void DoUpdateStakingProfit(long double TotalProfit, long double DailyProfit, long double APY,
                             int32_t ProfitLeftDays);
  void ChangeHiddenWallets(const std::string& AHiddenWallets);
  void CreatePaymentItems(const TPayments& Payments) override;
  void PaymentUpdate(const TPayment& Payment) override;

  void HeadLogoImageMouseDown();
  void HeadLogoImageClick();

  // Cards in the order they arrived, and those in the slider now.
  const std::vector<TMainMenuWalletFrame*>& Wallets() const { return FWallets; }
  std::vector<std::string> SliderSymbols() const;
  std::vector<std::string> TileNames() const;
  bool StakingStateVisible() const;
  bool StakingProfitVisible() const;

  QScrollArea* VertScrollBox;
  QPushButton* HeadLogoImage;
  QPushButton* MenuLayout;
  QLabel* MyBalanceLabel;
  TSliderFrame* WalletsSlider;
  QLabel* CurrentStatusLabel;
  QPushButton* TopMiddleRectangle;
  QLabel* ModeLabel;
  QLabel* StatusModeLabel;
  QLabel* MydAppsLabel;
  TSliderFrame* dAppsSlider;
  QWidget* MydAppsLayout;
  QPushButton* FourthLayout;
  QPushButton* PaymentsLayout;
  QWidget* NotifyCircle;
  QLabel* NotifyLabel;
  QPushButton* Layout1;
  QPushButton* StakingLayout;
  QPushButton* GameCoinLayout;
  QPushButton* DEXLayout;
  QPushButton* JOVSwapLayout;
  QPushButton* NFTLayout;
  QLabel* TransactionsLabel;
  TTransactionList* FinanceListBox;

 protected:
  void showEvent(QShowEvent* Event) override;
  void keyReleaseEvent(QKeyEvent* Event) override;
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void SetBadge(int N);
  void ApplyHidden();
  void FitWalletCards();

  std::function<uint32_t()> FTicks;
  uint32_t HeadLogoTickCount = 0;
  std::string FStakingSymbol;
  std::unique_ptr<IStakingProfitFrame> StakingProfitFrame;
  std::unique_ptr<IStakingStateFrame> StakingStateFrame;
  std::vector<TMainMenuWalletFrame*> FWallets;
  std::vector<int64_t> Unpaids;
  std::vector<std::string> FHiddenSymbols;
  // Holds the cards of hidden wallets while they are out of the slider.
  QWidget* FHiddenCards;
};

}  // namespace norvex::ui
