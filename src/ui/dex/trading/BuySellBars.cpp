/*
 * Builds the two Buy/Sell bars from shared helpers that make a styled panel and its captioned
 * buttons. The second frame holds one panel per order side and shows one at a time; its buttons
 * are left unconnected here for the owner to bind. The first frame routes its clicks through OnBuy
 * and OnSell, which by default open the trades screen for the stored pair, so SetPair has to come
 * before a tap.
 */
#include "ui/dex/trading/BuySellBars.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>
#include <algorithm>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui {

namespace {
// The buttons' distance from the bar's sides, and the gap between them (57 = 18 + 21 + 18).
constexpr int kBarSide = 18;
constexpr int kBarButtonsGap = 21;
constexpr int kBarOuter = 2 * kBarSide + kBarButtonsGap;

QWidget* MakeBarPanel(QWidget* Parent, const char* Name) {
  auto* panel = new QWidget(Parent);
  panel->setObjectName(Name);
  panel->setAttribute(Qt::WA_StyledBackground);
  return panel;
}

TCaptionButton* MakeBarButton(QWidget* Parent, const char* Name, const char* CaptionName,
                              int Text) {
  // The button and its caption get separate object names. The caption text is read from the text
  // table once, when the button is made.
  auto* button = new TCaptionButton(Name, CaptionName, Parent);
  button->SetCaption(GetText(Text));
  return button;
}

// Two buttons side by side, each half of what the sides and the gap leave.
QHBoxLayout* MakeBarRow(QWidget* Panel, QWidget* Left, QWidget* Right) {
  auto* row = new QHBoxLayout(Panel);
  row->setContentsMargins(kBarSide, 0, kBarSide, 0);
  row->setSpacing(kBarButtonsGap);
  row->addWidget(Left, 1, Qt::AlignVCenter);
  row->addWidget(Right, 1, Qt::AlignVCenter);
  return row;
}
}  // namespace

TDEXBuySellSecondFrame::TDEXBuySellSecondFrame(QWidget* Parent) : QWidget(Parent) {
  setObjectName("DEXBuySellSecondFrame");
  setFixedHeight(kHeight);
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  FBuyKind = MakeBarPanel(this, "BuyKindRectangle");
  FBuyForBuy = MakeBarButton(FBuyKind, "BuyRectangleForBuy", "BuyTextForBuy", Text::Buy322);
  FSellForBuy = MakeBarButton(FBuyKind, "SellRectangleForBuy", "SellTextForBuy", Text::Sell323);
  MakeBarRow(FBuyKind, FBuyForBuy, FSellForBuy);
  FSellKind = MakeBarPanel(this, "SellKindRectangle");
  FBuyForSell = MakeBarButton(FSellKind, "BuyRectangleForSell", "BuyTextForSell", Text::Buy322);
  FSellForSell = MakeBarButton(FSellKind, "SellRectangleForSell", "SellTextForSell", Text::Sell323);
  MakeBarRow(FSellKind, FBuyForSell, FSellForSell);
  stack->addWidget(FBuyKind);
  stack->addWidget(FSellKind);
  // Needs both panels to exist, as it hides one of them. The hidden panel takes no room in the
  // stack, so the visible one fills the bar.
  SetOrderType(true);
}

void TDEXBuySellSecondFrame::SetOrderType(bool Value) {
  FOrderType = Value;
  FBuyKind->setVisible(Value);
  FSellKind->setVisible(!Value);
}

TDEXBuySellFirstlFrame::TDEXBuySellFirstlFrame(QWidget* Parent) : QWidget(Parent) {
  setObjectName("DEXBuySellFirstFrame");
  setFixedHeight(kHeight);
  auto* stack = new QVBoxLayout(this);
  stack->setContentsMargins(0, 0, 0, 0);
  FBottom = MakeBarPanel(this, "BottomLayout");
  FBuy = MakeBarButton(FBottom, "BuyRectangle", "BuyText", Text::Buy322);
  FSell = MakeBarButton(FBottom, "SellRectangle", "SellText", Text::Sell323);
  auto* row = new QHBoxLayout(FBottom);
  row->setContentsMargins(kBarSide, 0, kBarSide, 0);
  row->setSpacing(0);
  row->addWidget(FBuy, 0, Qt::AlignVCenter);
  row->addStretch();
  row->addWidget(FSell, 0, Qt::AlignVCenter);
  stack->addWidget(FBottom);
  // Set before the clicks are connected, and looked up again at each click: a screen may replace
  // the handler later and still call BuyRectangleClick from its own. An emptied handler makes the
  // button do nothing.
  OnBuy = [this] { BuyRectangleClick(); };
  OnSell = [this] { SellRectangleClick(); };
  connect(FBuy, &QPushButton::clicked, this, [this] {
    if (OnBuy) OnBuy();
  });
  connect(FSell, &QPushButton::clicked, this, [this] {
    if (OnSell) OnSell();
  });
}

void TDEXBuySellFirstlFrame::BuyRectangleClick() {
  if (UI) UI->ShowDEXTrades(FDexPair, true);
}

void TDEXBuySellFirstlFrame::SellRectangleClick() {
  if (UI) UI->ShowDEXTrades(FDexPair, false);
}

void TDEXBuySellFirstlFrame::resizeEvent(QResizeEvent* Event) {
  QWidget::resizeEvent(Event);
  FrameResized();
}

// Gives both buttons an equal fixed width and leaves an odd pixel to the stretch between them. A
// bar 376 wide gives (376 - 57) / 2 = 159 each; one narrower than 57 gives 0 instead of a negative
// width.
void TDEXBuySellFirstlFrame::FrameResized() {
  // The bottom panel fills the bar, so the bar's own width is its width.
  const int width = std::max(0, (this->width() - kBarOuter) / 2);
  FBuy->setFixedWidth(width);
  FSell->setFixedWidth(width);
}

}  // namespace norvex::ui
