/*
 * Shows one order as a clickable row and turns clicks and keys into calls on UI. SetPairAndOrder
 * keeps a copy of the order and its pair, and the texts, the detail view and the cancel request
 * are all taken from those copies. SetStatus can later redraw the share and the cancel link for
 * another status without changing the stored order. A left click or Enter on the row opens the
 * detail, while the cancel button has handlers of its own.
 */
#include "ui/dex/trading/OrderRow.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/dex/DexCommon.h"
#include "ui/dex/OrdersList.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui {

namespace {
constexpr int kOrderRowTop = 15;
constexpr int kOrderRowRightWidth = 102;
}  // namespace

TDEXOrderTradingItemFrame::TDEXOrderTradingItemFrame(QWidget* Parent) : QWidget(Parent) {
  setObjectName("DEXOrderTradingItemFrame");
  // A plain QWidget subclass paints no style sheet background without this attribute.
  setAttribute(Qt::WA_StyledBackground);
  setFixedHeight(kHeight);
  // keyPressEvent depends on this: the row must be able to take the focus, by Tab as well as by
  // click.
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, kOrderRowTop, 0, 0);
  auto* left = new QWidget(this);
  left->setObjectName("LeftLayout");
  auto* leftColumn = new QVBoxLayout(left);
  leftColumn->setContentsMargins(0, 0, 0, 0);
  leftColumn->setSpacing(0);
  FAmount = MakeLabel(left, "AmountText", false);
  FAmount->setProperty("type", "subhead");
  FRate = MakeLabel(left, "RateText", false);
  FRate->setProperty("type", "caption");
  FComplited = MakeLabel(left, "ComplitedText", false);
  for (QLabel* label : {FAmount, FRate, FComplited}) leftColumn->addWidget(label);
  leftColumn->addStretch();
  auto* right = new QWidget(this);
  right->setObjectName("RightLayout");
  right->setMinimumWidth(kOrderRowRightWidth);
  auto* rightColumn = new QVBoxLayout(right);
  rightColumn->setContentsMargins(0, 0, 0, 0);
  rightColumn->setSpacing(0);
  FOrderType = MakeLabel(right, "OrderTypeText", false);
  FDateTime = MakeLabel(right, "DateTimeText", false);
  FDateTime->setProperty("type", "caption");
  FCancel = new TTextButton("CancelText", right);
  for (QLabel* label : {FOrderType, FDateTime}) {
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    rightColumn->addWidget(label);
  }
  rightColumn->addWidget(FCancel, 0, Qt::AlignRight);
  rightColumn->addStretch();
  row->addWidget(left, 1);
  row->addWidget(right);
  // QPushButton also emits released when the pointer is dragged off it while held, so the pressed
  // tone goes back even when no click follows.
  connect(FCancel, &QPushButton::pressed, this, [this] { CancelTextMouseDown(); });
  connect(FCancel, &QPushButton::released, this, [this] { CancelTextMouseUp(); });
  connect(FCancel, &QPushButton::clicked, this, [this] { CancelTextClick(); });

  // Texts for a row that has no order yet. SetPairAndOrder replaces them, except the cancel
  // caption.
  FComplited->setText("0% " + Q(GetText(Text::Completed536)));
  FOrderType->setText(Q(GetText(Text::Buy)));
  FCancel->SetText(GetText(Text::Cancel));
  FRate->setText(Q(GetText(Text::Rate)));
}

void TDEXOrderTradingItemFrame::SetPairAndOrder(const TDexPair& DexPair,
                                                const TDexInfoOrder& DexInfoOrder) {
  // Both copies must be in place before SetStatus, which builds its texts from the members and not
  // from the arguments.
  FDexInfoOrder = DexInfoOrder;
  FDexPair = DexPair;
  SetStatus(DexInfoOrder.Status);
  const bool buy = DexInfoOrder.Side == "b";
  FOrderType->setText(Q(GetText(buy ? Text::Buy : Text::Sell)));
  Style::set(FOrderType, "tone", buy ? "buy" : "sell");
  const std::string& base = DexPair.SymbolBase;
  // Balance is the part not yet filled: an amount of 10 with a balance of 4 reads as 6 over 10.
  // The text is empty when the core gives no answer.
  FAmount->setText(Q(CoreOr(std::string(), [&](IAppCore& core) {
    return core.FormatAmount(base, false, DexInfoOrder.Amount - DexInfoOrder.Balance) + "/" +
           core.FormatAmount(base, true, DexInfoOrder.Amount);
  })));
  const TOrderRow texts = MakeOrderRow(DexInfoOrder, base, DexPair.SymbolCounter);
  FDateTime->setText(texts.Date);
  FRate->setText(texts.Rate);
}

void TDEXOrderTradingItemFrame::SetStatus(int32_t Status) {
  // The orders list's rules: the share of an order without amount reads 0, and an order the
  // server has not numbered yet (the provisional row) offers no cancel.
  TDexInfoOrder order = FDexInfoOrder;
  // The status goes into the local copy alone, so GetOffer and FrameClick keep handing out the
  // order as it was received.
  order.Status = Status;
  const TOrderRow texts = MakeOrderRow(order, FDexPair.SymbolBase, FDexPair.SymbolCounter);
  FComplited->setText(texts.Status);
  FCancel->setVisible(texts.CanCancel);
}

void TDEXOrderTradingItemFrame::FrameClick() {
  if (UI) UI->ShowDEXOrderInfo(FDexInfoOrder, FDexPair);
}

void TDEXOrderTradingItemFrame::CancelTextMouseDown() {
  FCancel->SetState("tone", "sell");
}

void TDEXOrderTradingItemFrame::CancelTextMouseUp() {
  FCancel->SetState("tone", "text");
}

// Passes on the ID and leaves the row as it is; a changed look comes from a later SetStatus.
void TDEXOrderTradingItemFrame::CancelTextClick() {
  if (CoreOr(false, [](IAppCore& core) { return core.IsDEXReady(); }) && UI)
    UI->SetDexCanceledOrder(FDexInfoOrder.ID);
}

void TDEXOrderTradingItemFrame::mouseReleaseEvent(QMouseEvent* Event) {
  QWidget::mouseReleaseEvent(Event);
  // As with a button, a press that is dragged out of the row and released there opens nothing.
  if (Event->button() == Qt::LeftButton && rect().contains(Event->position().toPoint()))
    FrameClick();
}

void TDEXOrderTradingItemFrame::keyPressEvent(QKeyEvent* Event) {
  if (IsEnter(Event)) {
    FrameClick();
    return;
  }
  QWidget::keyPressEvent(Event);
}

}  // namespace norvex::ui
