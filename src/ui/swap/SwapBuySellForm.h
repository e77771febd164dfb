// The swap screen: the VORU balance, Buy and Sell, the last swap transactions, and the steps of
// an order, each in a drawer over the screen.
#pragma once

#include <QPixmap>
#include <string>
#include <vector>

#include "app/PaymentTypes.h"
#include "app/SwapTypes.h"
#include "ui/base/BaseForm.h"
#include "ui/shell/RelayPorts.h"
#include "ui/swap/GateIcons.h"
#include "ui/swap/TransactionViews.h"

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace norvex::ui {
class TCaptionButton;
class TPickerViewFrame;
}  // namespace norvex::ui

namespace norvex::ui::swap {

class TJOVSwapBuySellFrame;
class TJOVSwapCreateTransactionFrame;
class TJOVSwapDataForBuyFrame;
class TJOVSwapDataForSellFrame;
class TJOVSwapNavigationBarFrame;
class TJOVSwapPayFrame;
class TJOVSwapSelectTokenFrame;
class TJOVSwapTermsAndRulesFrame;
class TTransactionItemFrame;

TDateTime SwapLocalNow();

// Data reaches the form through the ISwapBuySellScreen setters, and the private fields keep what a
// later step of an order may need. The steps' frames are reached through plain pointers, which
// stay owned by the form's side: a caller may connect to them but must not delete them.
class TJOVSwapBuySellForm : public TBaseForm, public ISwapBuySellScreen {
 public:
  // The clock is passed in, so a caller can give a fixed time; without one the form takes
  // SwapLocalNow.
  explicit TJOVSwapBuySellForm(TSwapClock Now = SwapLocalNow, QWidget* Parent = nullptr);
  ~TJOVSwapBuySellForm() override;

  void SetAccountAddress(const std::string& AccountAddress) override;
  void SetCurrencyForPay(int32_t Index) override;
  void SetCurrencyForGet(int32_t Index) override;
  void SetTransactionsData(int32_t Page, int32_t Count,
                           const TJOVSwapTransactionsData& Transactions) override;
  void SetBuyGatesData(const TJOVSwapGates& Gates, bool OpenTransaction) override;
  void SetSellGatesData(const TJOVSwapGates& Gates, bool OpenTransaction) override;
  void SetBuy(const TJOVSwapTransaction& Transaction) override;
  void SetSell(const TJOVSwapTransaction& Transaction) override;
  void SetWallet(const std::string& Symbol, long double Amount) override;
  void SetPayments(const TPayments& Payments) override;
  void ErrorShown() override;

  // For the tests and the steps' wiring.
  TJOVSwapBuySellFrame* AmountFrame() const { return FBuySellFrame; }
  TJOVSwapSelectTokenFrame* SelectTokenFrame() const { return FSelectTokenFrame; }
  TJOVSwapTermsAndRulesFrame* TermsFrame() const { return FTermsFrame; }
  TJOVSwapCreateTransactionFrame* SummaryFrame() const { return FCreateFrame; }
  TJOVSwapDataForBuyFrame* BuyDetail() const { return FBuyDetail; }
  TJOVSwapDataForSellFrame* SellDetail() const { return FSellDetail; }
  TJOVSwapPayFrame* Invoice() const { return FPayOrDecline; }
  // Step is cast and used as an index without a range check. Pass a TStep value for which FPickers
  // already has an entry; a negative number would turn into a huge index.
  TPickerViewFrame* Picker(int Step) const { return FPickers[static_cast<size_t>(Step)]; }
  // The vector is a copy, but the rows in it are borrowed pointers, good just as long as the rows
  // themselves exist.
  std::vector<TTransactionItemFrame*> Rows() const;
  // Both bitmap getters return references to the form's own lists, so a caller that keeps one sees
  // later changes and must not outlive the form.
  const std::vector<QPixmap>& BuyBitmaps() const { return FBuyBitmaps; }
  const std::vector<QPixmap>& SellBitmaps() const { return FSellBitmaps; }
  bool IconsLoading() const;
  TCaptionButton* BuyButton() const { return FBuy; }
  TCaptionButton* SellButton() const { return FSell; }

  // The values run from 0 for BuySell to 5 for DataForSell and double as indices into FPickers, so
  // a new or moved step needs the same change in the order of the pickers.
  enum TStep { BuySell, SelectToken, TermsAndRules, CreateTransaction, DataForBuy, DataForSell };
  // Pages count from 1, not 0. FPage and FCount start from these two constants.
  static constexpr int kFirstPage = 1;
  static constexpr int kPageSize = 50;

 protected:
  void showEvent(QShowEvent* Event) override;
  void hideEvent(QHideEvent* Event) override;
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void Wire();
  void ShowStep(TStep Step, QWidget* Frame, int HeightLess);
  void CloseOrderSteps();
  void OnBuyFor();
  void OnSellFor();
  void OnCreateBuy();
  void OnCreateSell();
  void OnRowClick(int64_t ID);
  void OfferInvoice();
  void SetGatesData(bool Buy, const TJOVSwapGates& Gates, bool OpenTransaction);
  // Icons arrive as QImage while the form stores QPixmap. Qt ties pixmaps to the GUI thread, so
  // turning one into the other belongs on this side of the call.
  void IconsArrived(bool Buy, const std::vector<QImage>& Icons);
  QPixmap BuyIconOf(const std::string& Currency) const;
  void Alert(int TextId);

  TSwapClock FNow;
  std::string FAccountAddress;
  long double FAmount = 0;
  long double FAmountMain = 0;
  TJOVSwapGates FBuyGates, FSellGates;
  std::vector<QPixmap> FBuyBitmaps, FSellBitmaps;
  // One loader per side. Members are destroyed in reverse order of declaration, so both loaders go
  // before the bitmap lists above them.
  TGateIconLoader FBuyLoader, FSellLoader;
  TJOVSwapTransactionsData FTransactions;
  int FPage = kFirstPage, FCount = kPageSize;
  TPayments FPayments;

  // The pointers from here down have no initial value, so the constructor has to set them before
  // an accessor or a setter can run.
  TJOVSwapNavigationBarFrame* FBar;
  QScrollArea* FBox;
  QLabel* FBalance;
  TCaptionButton *FBuy, *FSell;
  QWidget* FTransactionsLayout;
  QVBoxLayout* FTransactionsColumn;
  std::vector<TPickerViewFrame*> FPickers;
  TJOVSwapBuySellFrame* FBuySellFrame;
  TJOVSwapSelectTokenFrame* FSelectTokenFrame;
  TJOVSwapTermsAndRulesFrame* FTermsFrame;
  TJOVSwapCreateTransactionFrame* FCreateFrame;
  TJOVSwapDataForBuyFrame* FBuyDetail;
  TJOVSwapDataForSellFrame* FSellDetail;
  TJOVSwapPayFrame* FPayOrDecline;
};

}  // namespace norvex::ui::swap
