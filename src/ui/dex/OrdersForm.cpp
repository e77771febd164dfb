/*
 * Shows the account's orders in one list that switches between open and closed ones. The active
 * orders and the history are stored separately as they arrive, and Rebuild filters the set on show
 * into rows, open orders by side and closed ones by date. A new answer, a mode switch, a side
 * choice and a date change all end in Rebuild, so the filter rules live there alone. Requests are
 * made with an empty pair, and answers that name a pair are ignored. Cancelling marks the row in
 * the list model first and then asks the core.
 */
#include "ui/dex/OrdersForm.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>
#include <cmath>

#include "app/AppRefs.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/dex/OrdersList.h"
#include "ui/shell/CoreGuard.h"
#include "ui/shell/UICore.h"
#include "ui/style/Style.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui {

namespace {
// Day numbers on this form count from this Julian day. 1 January 1970, Julian day 2440588, becomes
// 25569.
constexpr qint64 kOrdersEpochJulianDay = 2415019;

// Gives whole days, so the result stands for midnight at the start of the date and compares
// directly with an order's dtCreate.
double DateValue(const QDate& Date) {
  return static_cast<double>(Date.toJulianDay() - kOrdersEpochJulianDay);
}

QDateEdit* MakeDateEdit(QWidget* Parent, const char* Name, const QDate& Today) {
  auto* edit = new QDateEdit(Today, Parent);
  edit->setObjectName(Name);
  edit->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
  // Typeable, with a calendar to pick from.
  edit->setCalendarPopup(true);
  edit->setMinimumHeight(TCaptionButton::kMinHeight);
  return edit;
}
}  // namespace

TDEXOrdersForm::TDEXOrdersForm(TDexWallClock Now, QWidget* Parent)
    : TDEXForm("DEXOrdersForm", true, TDEXTabBarFrame::TTab::Orders, Parent) {
  const QDate today =
      QDate::fromJulianDay(static_cast<qint64>(std::floor(Now())) + kOrdersEpochJulianDay);
  FDateRectangle = MakeCard(FContent, "DateRectangle");
  auto* dates = new QHBoxLayout(FDateRectangle);
  FStart = MakeDateEdit(FDateRectangle, "StartDateEdit", today);
  FEnd = MakeDateEdit(FDateRectangle, "EndDateEdit", today);
  dates->addWidget(FStart, 1);
  dates->addWidget(FEnd, 1);
  // The form opens on the open orders, which are not filtered by date.
  FDateRectangle->hide();
  FColumn->addWidget(FDateRectangle);
  FUpRectangle = MakeCard(FContent, "OrdersUpRectangle");
  auto* up = new QHBoxLayout(FUpRectangle);
  auto* sideButton = new TTextButton("UpDownText", FUpRectangle);
  sideButton->SetText("▼");
  FSide = MakeLabel(FUpRectangle, "BuySellOrdersText", false);
  FSide->setText(Q(GetText(Text::Buy)));
  auto* cancelAll = new TCaptionButton("CancelAllRectangle", "CancelAllText", FUpRectangle);
  cancelAll->SetCaption(GetText(Text::CancelAll));
  cancelAll->FitToCaption(TCaptionButton::kMinHeight / 2);
  Style::set(cancelAll, "variant", "secondary");
  up->addWidget(FSide);
  up->addWidget(sideButton);
  up->addStretch(1);
  up->addWidget(cancelAll);
  FColumn->addWidget(FUpRectangle);
  auto* modes = new QWidget(FContent);
  modes->setObjectName("OpenClosedLayout");
  auto* modeRow = new QHBoxLayout(modes);
  modeRow->setContentsMargins(0, 0, 0, 0);
  FOpen = new TTextButton("OpenText", modes);
  FOpen->SetText(GetText(Text::Open));
  FClosedText = new TTextButton("ClosedText", modes);
  FClosedText->SetText(GetText(Text::Closed));
  modeRow->addWidget(FOpen);
  modeRow->addWidget(FClosedText);
  modeRow->addStretch(1);
  FColumn->addWidget(modes);
  auto* orders = new QWidget(FContent);
  orders->setObjectName("OrdersLayout");
  auto* ordersColumn = new QVBoxLayout(orders);
  ordersColumn->setContentsMargins(0, 0, 0, 0);
  FList = new TOrdersView(orders);
  FList->setObjectName("CurrentTypeOrdersLayout");
  FNoOpen = MakeLabel(orders, "NoOpenOrdersText");
  FNoOpen->setText(Q(GetText(Text::NoOpenOrders)));
  FNoHistory = MakeLabel(orders, "NoHistoryText");
  FNoHistory->setText(Q(GetText(Text::NoHistory)));
  for (QLabel* label : {FNoOpen, FNoHistory}) {
    label->setAlignment(Qt::AlignCenter);
    Style::set(label, "type", "subhead");
    ordersColumn->addWidget(label);
  }
  ordersColumn->addWidget(FList, 1);
  FColumn->addWidget(orders, 1);
  // The list scrolls itself; the page around it does not.
  SetControlledScrollBox(FList);
  FBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FOpen->SetState("selected", "true");
  FClosedText->SetState("selected", "false");

  connect(FOpen, &QPushButton::clicked, [this] { OpenTextClick(); });
  connect(FClosedText, &QPushButton::clicked, [this] { ClosedTextClick(); });
  connect(sideButton, &QPushButton::clicked,
          [this] { norvex::UI->ShowDEXOrdersTypes(FOrderType); });
  connect(cancelAll, &QPushButton::clicked, [this] { CancelAllRectangleClick(); });
  connect(FStart, &QDateEdit::dateChanged, [this] { Rebuild(); });
  connect(FEnd, &QDateEdit::dateChanged, [this] { Rebuild(); });
  FList->OnOpen = [](const TOrderRow& Row) { norvex::UI->ShowDEXOrderInfo(Row.Order, Row.Pair); };
  // Sends no request of its own; it passes the order's id to the shell, and only while the
  // exchange is ready.
  FList->OnCancel = [](const TOrderRow& Row) {
    if (CoreOr(false, [](IAppCore& core) { return core.IsDEXReady(); }))
      norvex::UI->SetDexCanceledOrder(Row.Order.ID);
  };
  setTabOrder(FOpen, FClosedText);
  // Settles which of the list and the two empty texts is visible before any orders have arrived.
  Rebuild();
}

void TDEXOrdersForm::FormShow() {
  WithCore([&](IAppCore& core) {
    if (core.IsDEXReady()) {
      SetStatusOnline();
      // Both sets are requested whatever the mode, so switching between open and closed needs only
      // a Rebuild.
      core.DEXRequestHistoryOrders("");
      core.DEXRequestActiveOrders("");
    } else {
      SetStatusOffline();
      core.SetDEXReady("Error");
    }
  });
}

void TDEXOrdersForm::SetStatusOnline() {
  WithCore([&](IAppCore& core) { core.DEXConnectAndLogin(); });
}

void TDEXOrdersForm::SetDEXActiveOrders(const std::string& APair,
                                        const TDexInfoOrders& InfoOrders) {
  // Answers for one pair belong to the trading screen.
  if (!APair.empty()) return;
  // Stored even while the closed orders are on show; OpenTextClick then draws it without another
  // request.
  ActiveInfoOrders = InfoOrders;
  if (!FClosed) Rebuild();
}

void TDEXOrdersForm::SetDEXTradingHistory(const std::string& APair,
                                          const TDexInfoOrders& InfoOrders) {
  if (!APair.empty()) return;
  HistoryInfoOrders = InfoOrders;
  if (FClosed) Rebuild();
}

void TDEXOrdersForm::OrdersAndTradesAlert() {
  auto* shell = dynamic_cast<TUICore*>(norvex::UI.get());
  // A form that is not on show skips the requests, since FormShow makes both when it is opened
  // with the exchange ready.
  if (!shell || shell->CurrentForm() != this) return;
  WithCore([&](IAppCore& core) {
    core.DEXRequestHistoryOrders("");
    core.DEXRequestActiveOrders("");
  });
}

void TDEXOrdersForm::OpenTextClick() {
  FClosed = false;
  FOpen->SetState("selected", "true");
  FClosedText->SetState("selected", "false");
  FDateRectangle->hide();
  // The side choice and the cancel-all button apply to open orders only, so this bar and the date
  // range replace each other.
  FUpRectangle->show();
  Rebuild();
}

void TDEXOrdersForm::ClosedTextClick() {
  FClosed = true;
  FOpen->SetState("selected", "false");
  FClosedText->SetState("selected", "true");
  FDateRectangle->show();
  FUpRectangle->hide();
  Rebuild();
}

// True selects buy orders and false sell orders, matching the side letters used in Rebuild.
void TDEXOrdersForm::SetOrdersTypes(bool OrderType) {
  FOrderType = OrderType;
  FSide->setText(Q(GetText(OrderType ? Text::Buy : Text::Sell)));
  Rebuild();
}

void TDEXOrdersForm::SetRange(const QDate& Start, const QDate& End) {
  // Each date that really changes fires a Rebuild, so the list may briefly use the new start with
  // the old end; setting the same dates again rebuilds nothing.
  FStart->setDate(Start);
  FEnd->setDate(End);
}

void TDEXOrdersForm::Rebuild() {
  const TDexInfoOrders& source = FClosed ? HistoryInfoOrders : ActiveInfoOrders;
  // With both dates on day 25569 the range runs from 25569 to 25570: an order at 25569.75 passes,
  // one at 25570.25 does not.
  const double start = DateValue(FStart->date());
  // The end date's whole day, the following midnight included.
  const double end = DateValue(FEnd->date()) + 1;
  std::vector<TOrderRow> rows;
  rows.reserve(source.size());
  const char* side = FOrderType ? "b" : "s";
  // Fetched once for the whole pass and shared by all rows.
  const TOrderTexts texts = TOrderTexts::Current();
  for (const TDexInfoOrder& order : source) {
    std::string base, counter;
    // An order whose pair lacks either half is left out of the list.
    if (!SplitPair(order.Pair, base, counter) || base.empty() || counter.empty()) continue;
    if (!FClosed && order.Side != side) continue;
    if (FClosed && (order.dtCreate < start || order.dtCreate > end)) continue;
    rows.push_back(MakeOrderRow(order, base, counter, texts));
  }
  // Read before the move below, after which the contents of rows can no longer be relied on.
  const bool empty = rows.empty();
  FList->Model().Reset(std::move(rows));
  // Exactly one of the three widgets is visible: the list, or the empty text of the current mode.
  FList->setVisible(!empty);
  FNoOpen->setVisible(empty && !FClosed);
  FNoHistory->setVisible(empty && FClosed);
}

void TDEXOrdersForm::CancelOrder(int32_t AOrderID) {
  // Marking first shows the row as closing without waiting for the answer.
  FList->Model().MarkClosing(AOrderID, Q(GetText(Text::Closing)));
  WithCore([&](IAppCore& core) { core.DEXRequestOrderCancel(AOrderID); });
}

void TDEXOrdersForm::CancelAllRectangleClick() {
  // In closed mode the list holds history rows, which must not be sent for cancelling.
  if (FClosed) return;
  // The ids are gathered first because CancelOrder changes the model whose rows are being read.
  // They come from the rows on show, so only the selected side is cancelled.
  std::vector<int32_t> ids;
  for (const TOrderRow& row : FList->Model().Rows())
    // A row the server has not numbered yet has nothing to cancel.
    if (row.Order.ID != 0) ids.push_back(row.Order.ID);
  for (int32_t id : ids) CancelOrder(id);
}

}  // namespace norvex::ui
