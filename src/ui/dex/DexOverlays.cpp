/*
 * Implements the panels that lie over an exchange screen: order details, confirmation, success,
 * connection notice, side chooser and plain message. A derived frame fills the panel in its
 * constructor, sets its data and then calls ShowOn. Closing runs from Hide through an optional
 * fade to Finish, which detaches the frame and calls AfterClose; frames whose closing has a
 * consequence act there. The choice that AfterClose reads must therefore be stored before Hide is
 * called.
 */
#include "ui/dex/DexOverlays.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>
#include <cmath>

#include "app/AppRefs.h"
#include "lib/NumberFormat.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/frames/ToolButton.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"
#include "ui/tokens/FeatureControls.h"
#include "ui/widgets/ArcFrame.h"

namespace norvex::ui {

namespace {
constexpr double kOverlaySecondsPerDay = 86400.0;
// The panel's distance from the form's sides.
constexpr int kPanelSide = 15;
// The spinner of the connection notice.
constexpr int kSpinnerSide = 50;

std::string Amount(const std::string& Symbol, long double Value) {
  return CoreOr(std::string(),
                [&](IAppCore& core) { return core.FormatAmount(Symbol, true, Value); });
}
}  // namespace

// Equal stretches above and below centre the panel vertically, and the side margins set its width:
// on a form 360 wide it gets 330. The background stays out of this layout because it has to reach
// beyond the panel.
TDEXOverlayFrame::TDEXOverlayFrame(const char* Name, bool Fade)
    : TOverlayFrame(nullptr), FFade(Fade) {
  setObjectName(Name);
  FBackground = new QWidget(this);
  FBackground->setObjectName("BackgroundRectangle");
  FBackground->setAttribute(Qt::WA_StyledBackground);
  // Presses on the background fall through to the frame itself, whose mouse handlers close it.
  FBackground->setAttribute(Qt::WA_TransparentForMouseEvents);
  MarkCovering(FBackground);
  auto* outer = new QVBoxLayout(this);
  outer->setContentsMargins(kPanelSide, 0, kPanelSide, 0);
  outer->addStretch(1);
  FPanel = new QWidget(this);
  FPanel->setObjectName("FrameRectangle");
  FPanel->setAttribute(Qt::WA_StyledBackground);
  FColumn = new QVBoxLayout(FPanel);
  outer->addWidget(FPanel);
  outer->addStretch(1);
}

// A null Form is recorded as the place shown on, but nothing is attached.
void TDEXOverlayFrame::ShowOn(QWidget* Form) {
  FShownOn = Form;
  if (!Form) return;
  AttachTo(Form);
  FPanel->setVisible(true);
  // Keeps the background beneath its sibling, the panel, which it would otherwise cover.
  FBackground->lower();
  if (FFade) FadeIn();
}

// A frame that is not on a form has nothing to close, so its AfterClose does not run. With a fade
// the rest happens in a callback, and code after this call must not count on the frame being gone.
void TDEXOverlayFrame::Hide() {
  if (!IsOnForm()) return;
  if (FFade) {
    FadeOut([this] { Finish(); });
    return;
  }
  Finish();
}

// Detached first, so AfterClose can open or leave a screen without this frame still lying over it.
void TDEXOverlayFrame::Finish() {
  Detach();
  AfterClose();
}

// Accepting the press keeps it from reaching the form underneath.
void TDEXOverlayFrame::mousePressEvent(QMouseEvent* Event) {
  FPressed = true;
  Event->accept();
}

void TDEXOverlayFrame::mouseReleaseEvent(QMouseEvent* Event) {
  // A tap that no button took: outside the panel or on its background.
  Event->accept();
  // Reads and clears the flag in one step. A release whose press did not arrive here is ignored,
  // so the end of a gesture begun elsewhere does not close the frame.
  if (!std::exchange(FPressed, false)) return;
  Hide();
}

// Buttons and labels are appended to the column, so the order of these calls is the order on the
// panel. The caller connects the click.
TCaptionButton* TDEXOverlayFrame::AddButton(const char* Name, const char* Caption, int Text,
                                            bool Primary) {
  auto* button = new TCaptionButton(Name, Caption, FPanel);
  button->SetCaption(GetText(Text));
  Style::set(button, "variant", Primary ? "gradient" : "secondary");
  FColumn->addWidget(button);
  return button;
}

QLabel* TDEXOverlayFrame::AddLabel(const char* Name, int Text) {
  auto* label = MakeLabel(FPanel, Name);
  // Zero leaves the label empty, for a text that is set later.
  if (Text) label->setText(Q(GetText(Text)));
  label->setAlignment(Qt::AlignCenter);
  FColumn->addWidget(label);
  return label;
}

void TDEXOverlayFrame::AddCloseCross() {
  auto* row = new QHBoxLayout;
  row->addStretch(1);
  auto* cross = new TToolButton(FPanel);
  cross->setObjectName("CloseImage");
  cross->SetImageName("path_close");
  cross->OnClick = [this] { Hide(); };
  row->addWidget(cross);
  FColumn->addLayout(row);
}

// The order detail.
TOrderInfoFrame::TOrderInfoFrame() : TDEXOverlayFrame("OrderInfoFrame", false) {
  // Added first to stand at the top; the stretch in its row pushes it to the right.
  AddCloseCross();
  FType = AddLabel("TypeOrderText", Text::Sell);
  Style::set(FType, "type", "headline");
  auto* pair = new QHBoxLayout;
  FBase = MakeLabel(Panel(), "SymbolBaseText", false);
  FCounter = MakeLabel(Panel(), "SymbolCounterText", false);
  Style::set(FCounter, "tone", "text2");
  pair->addStretch(1);
  pair->addWidget(FBase);
  pair->addWidget(FCounter);
  pair->addStretch(1);
  FColumn->addLayout(pair);
  auto* grid = new QGridLayout;
  struct TLine {
    const char* Caption;
    int Text;
    const char* Value;
    QLabel** Target;
  };
  // Each entry names the member that receives its value label. Show writes through those members,
  // so a line added here needs a target and a matching setText there.
  const TLine lines[] = {{"TimeText", 377, "DateAndTimeText", &FDate},
                         {"PriceText", 324, "PriceNumText", &FPrice},
                         {"AmountText", 171, "AmountAmountText", &FAmount},
                         {"FeeText", 762, "FeeAmountText", &FFee},
                         {"TotalText", 100, "TotalAmountText", &FTotal}};
  int row = 0;
  for (const TLine& line : lines) {
    auto* caption = MakeLabel(Panel(), line.Caption);
    caption->setText(Q(GetText(line.Text)));
    Style::set(caption, "tone", "text2");
    auto* value = MakeLabel(Panel(), line.Value);
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    // Lets the user mark and copy the figures.
    value->setTextInteractionFlags(Qt::TextSelectableByMouse);
    *line.Target = value;
    grid->addWidget(caption, row, 0);
    grid->addWidget(value, row, 1);
    ++row;
  }
  // The value column takes the spare width, which puts the right-aligned figures at the panel's
  // edge.
  grid->setColumnStretch(1, 1);
  FColumn->addLayout(grid);
  auto* ok = new TCaptionButton("OkRectangle", "OkText", Panel());
  ok->SetCaption("Ok");
  Style::set(ok, "variant", "gradient");
  connect(ok, &QPushButton::clicked, [this] { Hide(); });
  FColumn->addWidget(ok);
}

void TOrderInfoFrame::Show(QWidget* Form, const TDexInfoOrder& DexInfoOrder,
                           const TDexPair& DexPair) {
  FDexPair = DexPair;
  FDexInfoOrder = DexInfoOrder;
  // Any side other than "b" is shown as a sale.
  const bool buy = DexInfoOrder.Side == "b";
  FType->setText(Q(GetText(buy ? Text::Buy : Text::Sell)));
  FBase->setText(Q(DexPair.SymbolBase));
  FCounter->setText(Q("/" + DexPair.SymbolCounter));
  const std::string& counter = DexPair.SymbolCounter;
  FPrice->setText(Q(Amount(counter, DexInfoOrder.Price)));
  FAmount->setText(Q(Amount(DexPair.SymbolBase, DexInfoOrder.Amount)));
  // The fee is a fraction of the value in the counter currency. Amount 10 at price 2 with fee 0.01
  // gives a value of 20, a fee of 0.2 shown with 1 percent, and a total of 20.2 for a purchase or
  // 19.8 for a sale.
  const long double value = DexInfoOrder.Amount * DexInfoOrder.Price;
  FFee->setText(Q(Amount(counter, value * DexInfoOrder.Fee) + " (" +
                  FormatPercent(DexInfoOrder.Fee * 100) + ")"));
  // A buyer pays the fee on top of the value; a seller receives the value less the fee.
  FTotal->setText(Q(Amount(counter, value * (buy ? 1 + DexInfoOrder.Fee : 1 - DexInfoOrder.Fee))));
  FDate->setText(Q(FormatDateTimeLocal(DexInfoOrder.dtCreate)));
  // Shown last, so the panel does not appear with the previous order's figures.
  ShowOn(Form);
}

// The order confirmation.
TConfirmFrame::TConfirmFrame(TDexWallClock Now)
    : TDEXOverlayFrame("ConfirmFrame", false), FNow(std::move(Now)) {
  AddCloseCross();
  auto* title = AddLabel("ConfirmationLabel", 54);
  Style::set(title, "type", "headline");
  auto* confirm = AddButton("ConfirmRectangle", "ConfirmText", 766, true);
  // Kept because ConfirmOrder rewrites this caption for each order, according to its side.
  FConfirmText = confirm->Caption();
  auto* cancel = AddButton("CancelRectangle", "CancelText", 282, false);
  connect(confirm, &QPushButton::clicked, [this] { ConfirmRectangleClick(); });
  connect(cancel, &QPushButton::clicked, [this] { Hide(); });
}

// Only stores the order and shows the question; nothing is placed until the confirm button is
// clicked. Closing in any other way leaves the order unsent.
void TConfirmFrame::ConfirmOrder(QWidget* Form, const TDexOrder& AOrder, const std::string& ASymbol,
                                 const std::string& ACounter, long double AAmount,
                                 long double AComission) {
  FDexOrder = AOrder;
  FSymbol = ASymbol;
  FCounter = ACounter;
  FAmount = AAmount;
  FComission = AComission;
  FConfirmText->setText(Q(GetText(AOrder.Side ? Text::ConfirmBuying : Text::ConfirmSelling)));
  ShowOn(Form);
}

// The clock is injected through the constructor, so the waiting time can be tested without real
// delays.
void TConfirmFrame::ConfirmRectangleClick() {
  const TDateTime now = FNow();
  // Whole seconds either way: a clock set back does not let a double press through.
  const long long ms = std::llround(std::fabs(now - TimePressed) * kOverlaySecondsPerDay * 1000);
  // The division drops the part of a second: 1999 ms counts as 1. Rounding to milliseconds
  // beforehand matters, because a difference of day fractions can come out just below a full
  // second and would then lose it.
  if (ms / 1000 < kMinPressSeconds) return;
  // Only an accepted press moves the time, so repeated quick presses do not prolong the wait.
  TimePressed = now;
  norvex::UI->SetDexNewestOrder(FDexOrder, FSymbol, FCounter, FAmount, FComission);
  Hide();
}

// The success note.
TSuccessFrame::TSuccessFrame() : TDEXOverlayFrame("SuccessFrame", false) {
  AddCloseCross();
  auto* title = AddLabel("SuccessLabel", 772);
  Style::set(title, "type", "headline");
  AddLabel("CanFindOrdersLabel", 773);
  auto* toOrders = AddButton("ToOrdersRectangle", "ToOrdesText", 774, true);
  auto* back = AddButton("BackRectangle", "BackText", Text::Back, false);
  // The flag has to change before Hide: this frame does not fade, so AfterClose reads it within
  // that call.
  connect(toOrders, &QPushButton::clicked, [this] {
    BackType = false;
    Hide();
  });
  connect(back, &QPushButton::clicked, [this] { Hide(); });
}

// Resets the flag on each showing; otherwise one visit to the orders would make every later
// closing lead there too.
void TSuccessFrame::Show(QWidget* Form) {
  BackType = true;
  ShowOn(Form);
}

void TSuccessFrame::AfterClose() {
  // The back button, the cross and a tap outside leave the flag true, and the current screen
  // stays.
  if (!BackType) norvex::UI->ShowDEXOrdersNew();
}

// The connection notice.
TConnectionWaitingFrame::TConnectionWaitingFrame()
    : TDEXOverlayFrame("ConnectionWaitingFrame", true) {
  AddCloseCross();
  auto* title = AddLabel("ConnectionErrorLabel", 768);
  Style::set(title, "type", "headline");
  AddLabel("ReconnectionLabel", 769);
  FArc = new TArcFrame(Panel());
  FArc->setObjectName("ArcFrame");
  FArc->setFixedSize(kSpinnerSide, kSpinnerSide);
  FColumn->addWidget(FArc, 0, Qt::AlignHCenter);
  auto* back = AddButton("BackRectangle", "BackText", Text::Back, false);
  connect(back, &QPushButton::clicked, [this] { Hide(); });
}

void TConnectionWaitingFrame::ConnectWaiting(QWidget* Form) {
  // Tested here as well as in ShowOn, so the spinner does not start for a notice that is not on a
  // form.
  if (!Form) return;
  ShowOn(Form);
  FArc->SetWaiting(true);
}

void TConnectionWaitingFrame::Hide() {
  // Closed by the user: leaving the notice leaves the exchange.
  FNotReady = true;
  TDEXOverlayFrame::Hide();
}

// The connection is back, so the notice closes without leaving the exchange. It calls the base
// Hide because this class's own would set FNotReady again and AfterClose would cancel.
void TConnectionWaitingFrame::Ready() {
  FNotReady = false;
  TDEXOverlayFrame::Hide();
}

// Runs after the fade, so the spinner keeps turning while the notice disappears and FNotReady must
// hold its value until then.
void TConnectionWaitingFrame::AfterClose() {
  FArc->SetWaiting(false);
  if (FNotReady) norvex::UI->Cancel();
}

// The side chooser of the orders screen.
TOrdersTypesFrame::TOrdersTypesFrame() : TDEXOverlayFrame("OrdersTypesFrame", false) {
  FBuy = AddButton("BuyRectangle", "BuyText", Text::Buy, false);
  FSell = AddButton("SellRectangle", "SellText", Text::Sell, false);
  // The click only stores the side; AfterClose passes it on once the frame is closed.
  connect(FBuy, &QPushButton::clicked, [this] {
    FOrderType = true;
    Hide();
  });
  connect(FSell, &QPushButton::clicked, [this] {
    FOrderType = false;
    Hide();
  });
}

// Does not touch the side: SetOrderType has to come first for the right button to be marked.
void TOrdersTypesFrame::Show(QWidget* Form) {
  ShowOn(Form);
}

// Both buttons are written each time, so exactly one carries the mark.
void TOrdersTypesFrame::SetOrderType(bool OrderType) {
  FOrderType = OrderType;
  Style::set(FBuy, "chosen", OrderType ? "true" : "false");
  Style::set(FSell, "chosen", OrderType ? "false" : "true");
}

void TOrdersTypesFrame::AfterClose() {
  // Closing without a choice re-applies the side it was opened with.
  norvex::UI->SetDEXOrdersTypes(FOrderType);
}

// The plain message.
TMessageFrame::TMessageFrame() : TDEXOverlayFrame("MessageFrame", true) {
  // Created without a text, which StartMessage supplies before each showing.
  FMessage = AddLabel("MessageLabel", 0);
  auto* back = AddButton("BackRectangle", "BackText", Text::Back, false);
  connect(back, &QPushButton::clicked, [this] { Hide(); });
}

void TMessageFrame::StartMessage(QWidget* Form, const std::string& AMessage) {
  FMessage->setText(Q(AMessage));
  ShowOn(Form);
}

}  // namespace norvex::ui
