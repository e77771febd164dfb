// The wallets list: every wallet of the account as a card, sorted by dollar value, with the
// totals of the listed wallets and an edit mode that picks the favourites.
#pragma once

#include <string>
#include <vector>

#include "ui/base/BaseForm.h"
#include "ui/shell/RelayPorts.h"
#include "ui/shell/ScreenPorts.h"
#include "ui/wallet/WalletCards.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QVBoxLayout;

namespace norvex::ui {

// The outside coins every account lists, in this order.
inline constexpr const char* kListedCoins[] = {"BTC", "LTC", "ETH", "USDT", "TRX", "TRON_USDT"};

class TWalletsForm : public TBaseForm,
                     public INetworkScreen,
                     public IWalletBalanceScreen,
                     public ISymbolImageScreen {
 public:
  explicit TWalletsForm(QWidget* Parent = nullptr);

  void SetNetwork(const std::string& Network) override;
  void SetWallet(const std::string& Symbol, const std::string& Address, const std::string& AmountS,
                 long double Amount) override;
  void ShowAccount(const std::string& AccountText, bool AccountActive);
  void SetCloudBalance(const std::string& Symbol, const std::string& Address, long double Amount);
  void UpdateSymbolImage(const std::string& Symbol) override;
  void ChangeHiddenWallets(const std::string& AHiddenWallets);
  void DoUpdateBalance();
  void AnimationProcess(float NormalizedTime);
  void AnimationFinish();

  // Edit mode and the option rows, as their buttons do.
  void LabelEditClick();
  void LabelCancelClick();
  void LabelReadyClick();
  void RectShowFavorClick();
  void RectBalanceClick();
  void CardClick(TWalletFrame* Card);

  bool InEditMode() const { return FInEditMode; }
  // Cards in sort order, and those in the list now, top first.
  const std::vector<TWalletFrame*>& Wallets() const { return FWallets; }
  std::vector<TWalletFrame*> ListedCards() const;
  long double TotalUSD() const { return FTotal; }

  QScrollArea* VertScrollBox;
  QLabel* FullAccountBalanceLabel;
  QLabel* IDLabel;
  QLabel* BalanceValueDollarsLabel;
  QLabel* BalanceValueLabel;
  QLabel* MyWalletsLabel;
  QWidget* StackView;
  QWidget* OptionLayout;
  QPushButton* RectBalance;
  QCheckBox* cbSortBalance;
  QPushButton* RectShowFavor;
  QCheckBox* cbShowFavorites;
  QPushButton* LabelEdit;
  QPushButton* LabelReady;
  QPushButton* LabelCancel;
  QPushButton* MenuLayout;

 private:
  void AddOrUpdateCard(const std::string& Symbol, const std::string& AmountS, bool IsCloud,
                       long double Amount);
  void SortWallets();
  void RebuildList();
  void UpdateTotals();
  void SetEditMode(bool Value);
  bool IsHidden(const std::string& Symbol) const;

  std::string FNetwork;
  std::vector<TWalletFrame*> FWallets;
  std::vector<std::string> FHiddenSymbols;
  bool FChanged = false;
  bool FInEditMode = false;
  long double FTotal = 0;
  QVBoxLayout* FStack;
};

}  // namespace norvex::ui
