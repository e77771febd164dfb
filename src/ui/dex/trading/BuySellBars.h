// The two buy and sell bars at the foot of the exchange's pair screens.
#pragma once

#include <QWidget>
#include <functional>

#include "app/DexTypes.h"

namespace norvex::ui {

class TCaptionButton;

// The trading screen's bar: in the buy state a filled Buy and an outlined Sell, in the sell
// state the other way round. The screen binds the four buttons: the filled one submits the
// order, the outlined one switches the side.
class TDEXBuySellSecondFrame : public QWidget {
 public:
  explicit TDEXBuySellSecondFrame(QWidget* Parent = nullptr);
  bool OrderType() const { return FOrderType; }
  // True: the buy state.
  void SetOrderType(bool Value);
  const TDexPair& Pair() const { return FDexPair; }
  void SetPair(const TDexPair& Value) { FDexPair = Value; }

  QWidget* BuyKindRectangle() const { return FBuyKind; }
  QWidget* SellKindRectangle() const { return FSellKind; }
  TCaptionButton* BuyRectangleForBuy() const { return FBuyForBuy; }
  TCaptionButton* SellRectangleForBuy() const { return FSellForBuy; }
  TCaptionButton* BuyRectangleForSell() const { return FBuyForSell; }
  TCaptionButton* SellRectangleForSell() const { return FSellForSell; }

  static constexpr int kHeight = 75;

 private:
  bool FOrderType = true;
  TDexPair FDexPair;
  QWidget *FBuyKind, *FSellKind;
  TCaptionButton *FBuyForBuy, *FSellForBuy, *FBuyForSell, *FSellForSell;
};

// The trends screen's bar: Buy and Sell open the trading screen on that side.
class TDEXBuySellFirstlFrame : public QWidget {
 public:
  explicit TDEXBuySellFirstlFrame(QWidget* Parent = nullptr);
  const TDexPair& Pair() const { return FDexPair; }
  void SetPair(const TDexPair& Value) { FDexPair = Value; }
  void BuyRectangleClick();
  void SellRectangleClick();

  // What a tap on each button runs; by default the bar's own click. A screen that lets the
  // buttons work only at times puts its check in front.
  std::function<void()> OnBuy, OnSell;

  QWidget* BottomLayout() const { return FBottom; }
  TCaptionButton* BuyRectangle() const { return FBuy; }
  TCaptionButton* SellRectangle() const { return FSell; }

  static constexpr int kHeight = 75;

 protected:
  void resizeEvent(QResizeEvent* Event) override;

 private:
  void FrameResized();
  TDexPair FDexPair;
  QWidget* FBottom;
  TCaptionButton *FBuy, *FSell;
};

}  // namespace norvex::ui
