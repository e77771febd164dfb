// One of the user's orders on the trading screen: filled over whole, status, side, date, rate
// and the cancel link while the order is open.
#pragma once

#include <QWidget>

#include "app/DexTypes.h"

class QLabel;

namespace norvex::ui {

class TTextButton;

class TDEXOrderTradingItemFrame : public QWidget {
 public:
  explicit TDEXOrderTradingItemFrame(QWidget* Parent = nullptr);
  void SetPairAndOrder(const TDexPair& DexPair, const TDexInfoOrder& DexInfoOrder);
  TDexInfoOrder GetOffer() const { return FDexInfoOrder; }
  TDexPair GetPair() const { return FDexPair; }
  // Also 10 from the trading screen while a cancellation is under way.
  void SetStatus(int32_t Status);
  // The order's ID, as the rows are looked up by.
  int32_t Tag() const { return FDexInfoOrder.ID; }

  QLabel* AmountText() const { return FAmount; }
  QLabel* RateText() const { return FRate; }
  QLabel* ComplitedText() const { return FComplited; }
  QLabel* OrderTypeText() const { return FOrderType; }
  QLabel* DateTimeText() const { return FDateTime; }
  TTextButton* CancelText() const { return FCancel; }

  // Opens the order's detail.
  void FrameClick();
  void CancelTextMouseDown();
  void CancelTextMouseUp();
  // A release on the link itself asks the exchange to cancel, when it is ready.
  void CancelTextClick();

  static constexpr int kHeight = 112;

 protected:
  void mouseReleaseEvent(QMouseEvent* Event) override;
  void keyPressEvent(QKeyEvent* Event) override;

 private:
  TDexInfoOrder FDexInfoOrder;
  TDexPair FDexPair;
  QLabel *FAmount, *FRate, *FComplited, *FOrderType, *FDateTime;
  TTextButton* FCancel;
};

}  // namespace norvex::ui
