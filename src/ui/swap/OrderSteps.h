// The later steps of an order: the gate picker with its rows, the terms to agree to and the
// summary whose button sends the order.
#pragma once

#include <QPixmap>
#include <QPushButton>
#include <array>
#include <string>
#include <vector>

#include "app/SwapTypes.h"
#include "ui/base/BaseFrame.h"
#include "ui/swap/SwapControls.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;

namespace norvex::ui {
class TArcFrame;
class TCaptionButton;
class TClosedBarFrame;
class TTextFrame;
}  // namespace norvex::ui

namespace norvex::ui::swap {

// One gate in the picker; a click anywhere selects it.
class TJOVSwapTokenItemFrame : public TLayoutButton {
 public:
  explicit TJOVSwapTokenItemFrame(QWidget* Parent = nullptr);
  void SetGate(const TJOVSwapGate& Gate, const QPixmap& Bitmap, int Index, bool GateType);
  void SetPlace(bool First, bool Last);
  int Tag() const { return FTag; }
  bool Type() const { return FType; }

 private:
  int FTag = 0;
  bool FType = true;
  QLabel *FIcon, *FDefault, *FName, *FSymbol;
  QWidget* FLine;
};

class TJOVSwapSelectTokenFrame : public TBaseFrame {
 public:
  explicit TJOVSwapSelectTokenFrame(QWidget* Parent = nullptr);
  // TokensType is true for the buy gates and false for the sell gates. Bitmaps pairs with Gates by
  // index, and an entry is a null pixmap until its icon has loaded, so a list can be shown at once
  // and completed through SetBitmaps.
  void SetGates(const TJOVSwapGates& Gates, bool TokensType, const std::vector<QPixmap>& Bitmaps);
  // Icons that arrived for the list shown; the rows are refilled.
  void SetBitmaps(const std::vector<QPixmap>& Bitmaps);
  // The form checks this before passing on late icons, so buy icons never land on the sell list.
  bool TokensType() const { return FType; }
  std::vector<TJOVSwapTokenItemFrame*> Rows() const;
  QLineEdit* Search() const { return FSearch; }
  TClosedBarFrame* Bar() const { return FBar; }

 private:
  void ShowGates();

  // The picker keeps its own gates, so a list replaced in the form does not change the rows on
  // show.
  TJOVSwapGates FGates;
  bool FType = true;
  std::vector<QPixmap> FBitmaps;
  TClosedBarFrame* FBar;
  QScrollArea* FBox;
  QLineEdit* FSearch;
  QWidget* FList;
  QVBoxLayout* FListColumn;
};

class TJOVSwapTermsAndRulesFrame : public TBaseFrame {
 public:
  explicit TJOVSwapTermsAndRulesFrame(QWidget* Parent = nullptr);
  // Called before the step is shown, with true for a buy and false for a sell.
  void SetType(bool TransactionType, const std::string& SwapSymbol);
  // The form's continue handlers return at once while this is false, so no summary is filled
  // without consent.
  bool Selected() const;
  QLabel* Header() const { return FHeader; }
  QCheckBox* AgreeBox() const { return FAgree; }
  // Buy and sell have a button each, so a handler knows the direction of the order without asking
  // this frame.
  TCaptionButton* BuyContinue() const { return FBuyContinue; }
  TCaptionButton* SellContinue() const { return FSellContinue; }
  TClosedBarFrame* Bar() const { return FBar; }

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void FitUserInfo();

  TClosedBarFrame* FBar;
  QScrollArea* FBox;
  QLabel *FHeader, *FUserInfo;
  QWidget* FCard;
  QCheckBox* FAgree;
  QWidget *FBuyBack, *FSellBack;
  TCaptionButton *FBuyContinue, *FSellContinue;
  bool FTransactionType = true;
};

class TJOVSwapCreateTransactionFrame : public TBaseFrame {
 public:
  explicit TJOVSwapCreateTransactionFrame(QWidget* Parent = nullptr);
  // Price is the one shown for 1 VORU.
  void SetTransactionData(bool TransactionType, const std::string& AltSymbol,
                          long double SwapAmount, long double AltAmount, long double Price,
                          long double Fee);
  // The form turns this on just before sending an order and off on an error, on Back or when the
  // steps close; left on, it would block the next order.
  void ShowWait(bool Value);
  bool Waiting() const { return FWaiting; }
  QLabel* Header() const { return FHeader; }
  TCaptionButton* BuyCreate() const { return FBuyCreate; }
  TCaptionButton* SellCreate() const { return FSellCreate; }
  TClosedBarFrame* Bar() const { return FBar; }
  // Row must be 0 to 3; the index is not checked.
  QLabel* Value(int Row) const { return FValues[static_cast<size_t>(Row)]; }

 private:
  TClosedBarFrame* FBar;
  QScrollArea* FBox;
  QWidget* FCard;
  QLabel* FHeader;
  QLabel *FOne, *FTwo;
  std::array<QLabel*, 4> FValues{};
  QWidget *FBuyBack, *FSellBack;
  TCaptionButton *FBuyCreate, *FSellCreate;
  TArcFrame *FBuyArc, *FSellArc;
  bool FWaiting = false;
};

}  // namespace norvex::ui::swap
