// One swap transaction three ways: its row in the history and its buy and sell details, which
// tell the user what is left to do.
#pragma once

#include <QPixmap>
#include <QPushButton>
#include <functional>
#include <string>

#include "app/SwapTypes.h"
#include "ui/base/BaseFrame.h"
#include "ui/swap/SwapControls.h"

class QLabel;
class QScrollArea;

namespace norvex::ui {
class TCaptionButton;
class TClosedBarFrame;
}  // namespace norvex::ui

namespace norvex::ui::swap {

// Local wall time as a date-time value.
using TSwapClock = std::function<TDateTime()>;

// "Pending" ... "Processed" for 0 to 6; empty for any other status.
std::string StatusText(int Status);
bool IsPending(const TJOVSwapTransaction& Transaction);
// "1 minute ago" until a second whole minute has passed since Created, then its date and time.
std::string TimeAgo(TDateTime Created, TDateTime Now);

class TTransactionItemFrame : public TLayoutButton {
 public:
  explicit TTransactionItemFrame(TSwapClock Now, QWidget* Parent = nullptr);
  void SetTransaction(const TJOVSwapTransaction& Transaction);
  void SetPlace(bool First, bool Last);
  void SetStatusVisible(bool Visible);
  int64_t Tag() const { return FTransaction.ID; }
  const TJOVSwapTransaction& Transaction() const { return FTransaction; }
  QLabel* Amount() const { return FAmount; }
  QLabel* TimeAgoLabel() const { return FTimeAgo; }

 private:
  TSwapClock FNow;
  TJOVSwapTransaction FTransaction;
  QLabel *FDirection, *FType, *FStatus, *FStatusGlyph, *FAmount, *FTimeAgo;
  QWidget* FLine;
};

// The parts both details share: the bar, the heading, the number, the status and the address.
class TSwapDetailFrame : public TBaseFrame {
 public:
  QLabel* Header() const { return FHeader; }
  TClosedBarFrame* Bar() const { return FBar; }
  TCaptionButton* HistoryButton() const { return FHistory; }
  QPushButton* CopyButton() const { return FCopy; }
  const TJOVSwapTransaction& Transaction() const { return FTransaction; }

 protected:
  explicit TSwapDetailFrame(const char* Name, QWidget* Parent);
  void ShowCommon(const TJOVSwapTransaction& Transaction);
  void SetPendingLayout(bool Pending);

  TJOVSwapTransaction FTransaction;
  std::string FAddress;  // what the copy button copies
  TClosedBarFrame* FBar;
  QScrollArea* FBox;
  QWidget* FContent;
  QWidget* FCard;
  QLabel *FHeader, *FNumber, *FStatus, *FStatusGlyph;
  TAddressLabel* FAddressText;
  QPushButton* FCopy;
  TCaptionButton* FHistory;
};

class TJOVSwapDataForBuyFrame : public TSwapDetailFrame {
 public:
  explicit TJOVSwapDataForBuyFrame(QWidget* Parent = nullptr);
  void SetTransactionData(const TJOVSwapTransaction& Transaction, const QPixmap& BuyBitmap);
  TCaptionButton* OpenButton() const { return FOpen; }
  QWidget* Replenishment() const { return FReplenishment; }
  QWidget* Attention() const { return FAttention; }
  QWidget* OpenLayout() const { return FOpenLayout; }

 private:
  QLabel *FPayText, *FGetText, *FAltAmount, *FAltSymbol, *FAltTitle, *FAmount, *FRate;
  QLabel *FAltIcon, *FAltDefault, *FSenderAddress, *FAttentionInfo;
  QWidget *FReplenishment, *FAttention, *FOpenLayout;
  TCaptionButton* FOpen;
};

class TJOVSwapDataForSellFrame : public TSwapDetailFrame {
 public:
  explicit TJOVSwapDataForSellFrame(QWidget* Parent = nullptr);
  void SetTransactionData(const TJOVSwapTransaction& Transaction);
  TCaptionButton* OpenButton() const { return FOpen; }
  QWidget* DiRivezida() const { return FDiRivezida; }
  QLabel* Waiting() const { return FWaiting; }

 private:
  QLabel *FSoldText, *FReceivedText, *FSwapAmount, *FAmount, *FReceiverAddress, *FWaiting;
  QWidget* FDiRivezida;
  TCaptionButton* FOpen;
};

}  // namespace norvex::ui::swap
