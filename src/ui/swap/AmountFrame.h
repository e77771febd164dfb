// The first step of an order: the gate, the amount on either side and, for a card gate, the
// buyer's contacts. The frame keeps the two amounts consistent; the screen checks and goes on.
#pragma once

#include <QPixmap>
#include <string>

#include "app/SwapTypes.h"
#include "ui/base/BaseFrame.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollArea;

namespace norvex::ui {
class TCaptionButton;
class TClosedBarFrame;
class TToolButton;
}  // namespace norvex::ui

namespace norvex::ui::swap {

// What the next steps send and check.
struct TOrderValues {
  bool FrameType = true;  // buy
  std::string AltSymbolBuy, AltSymbolSell;
  std::string ReceiveWallet, ClientPhone, ClientMail;
  long double SwapAmount = 0;
  long double AltAmountBuy = 0, AltAmountSell = 0;
  long double RateBuy = 0, RateSell = 0;
  long double FeeBuy = 0, FeeSell = 0;
  long double MinAmountBuy = 0, MaxAmountBuy = 0, MinAmountSell = 0, MaxAmountSell = 0;
  bool Fiat = false;
  // False while the gate of the mode has no positive rate: no amount can be right then.
  bool BuyPriced = false, SellPriced = false;
};

class TJOVSwapBuySellFrame : public TBaseFrame {
 public:
  explicit TJOVSwapBuySellFrame(QWidget* Parent = nullptr);

  void SetGates(const TJOVSwapGates& Buy, const TJOVSwapGates& Sell, const QPixmap& BuyBitmap,
                const QPixmap& SellBitmap, bool FrameType);
  void SetCurrencyForPay(const QPixmap& BuyBitmap, int Index);
  void SetCurrencyForGet(const QPixmap& SellBitmap, int Index);
  // A late icon of the selected gate.
  void SetPayIcon(const QPixmap& Bitmap);
  void SetGetIcon(const QPixmap& Bitmap);
  int BuyIndex() const { return FBuyIndex; }
  int SellIndex() const { return FSellIndex; }

  const TOrderValues& Values() const { return FValues; }

  TClosedBarFrame* Bar() const { return FBar; }
  TCaptionButton* BuyFor() const { return FBuyFor; }
  TCaptionButton* SellFor() const { return FSellFor; }
  QPushButton* PayCombo() const { return FPayCombo; }
  QPushButton* GetBuyCombo() const { return FGetBuyCombo; }

  static constexpr int kMaxAmountChars = 14;

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void BuildTabs(QWidget* Parent);
  void BuildRows(QWidget* Card);
  void BuildInfo(QWidget* Card);
  const TJOVSwapGate* BuyGate() const;
  const TJOVSwapGate* SellGate() const;
  void SwitchToBuy();
  void SwitchToSell();
  void PayChanged();
  void GetSellChanged();
  void SellChanged();
  void GetBuyChanged();
  // The fee, the swap amount and the pay's dollars under the buy half.
  void ShowBuyTotals(const TJOVSwapGate* Gate);
  // What the sell half receives, in the gate's currency and in dollars.
  void ShowSellTotals(const TJOVSwapGate* Gate, long double Receive);
  void ContactsChanged();
  void ShowHelp(int BuyText, int SellText);
  void ShowPrice();
  void SetHeading();
  void SetEdit(QLineEdit* Edit, const std::string& Text);

  TOrderValues FValues;
  TJOVSwapGates FBuyGates, FSellGates;
  int FBuyIndex = 0, FSellIndex = 0;
  bool FFlagEdits = true;

  TClosedBarFrame* FBar;
  QScrollArea* FBox;
  QPushButton *FBuyPassive, *FSellPassive;
  QWidget *FBuyActive, *FSellActive;
  QLabel *FTransactionText, *FYouPay, *FTransactionData, *FIndicator;
  QWidget *FPayRow, *FGetSellRow, *FSellRow, *FGetBuyRow;
  QLineEdit *FPayEdit, *FGetSellEdit, *FSellEdit, *FGetBuyEdit, *FReceiveWallet;
  QPushButton *FPayCombo, *FGetBuyCombo;
  QLabel *FPayIcon, *FPayDefault, *FPayCurrency, *FPayDollars;
  QLabel *FGetIcon, *FGetDefault, *FGetCurrency, *FGetDollars;
  QLabel *FPrice, *FFee, *FMin, *FMax;
  QLabel *FPhoneText, *FMailText;
  QWidget *FPhoneRow, *FMailRow;
  QLineEdit *FPhoneEdit, *FMailEdit;
  TCaptionButton *FBuyFor, *FSellFor;
  QWidget *FBuyForBack, *FSellForBack;
};

}  // namespace norvex::ui::swap
