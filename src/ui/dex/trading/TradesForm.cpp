/*
 * Runs the trading screen of one pair: balances, order entry, book and the user's two order lists.
 * Edits, percent buttons and tapped book lines go through RunEntry, which copies the widgets into
 * FEntry, runs one step and draws the result. Answers that name a pair are dropped unless it is
 * the one on screen. An order takes several calls: SubmitClick prepares it and asks for the number
 * of active orders, SetCountActiveOrders asks for confirmation, NewestOrder sends it and adds a
 * provisional row, and OrderAlert removes that row if the order is refused.
 */
#include "ui/dex/trading/TradesForm.h"

#include <QEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>

#include "app/AppRefs.h"
#include "lib/NumberFormat.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/dex/trading/BookRows.h"
#include "ui/dex/trading/BuySellBars.h"
#include "ui/dex/trading/InfoPanel.h"
#include "ui/dex/trading/OrderRow.h"
#include "ui/dex/trading/OrderTexts.h"
#include "ui/shell/CoreGuard.h"
#include "ui/shell/UICore.h"
#include "ui/style/Style.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui {

namespace {

// A status for display: CancelOrder gives it to the row while the request is under way.
constexpr int32_t kTradesStatusClosing = 10;
// The candle request of a newly chosen pair: period, begin and end.
constexpr int32_t kTradesCandlePeriod = 0, kTradesCandleBegin = 0, kTradesCandleEnd = 30;
constexpr const char* kTradesPercentNames[4][2] = {{"Percents25Layout", "Percents25Rectangle"},
                                                   {"Percents50Layout", "Percents50Rectangle"},
                                                   {"Percents75Layout", "Percents75Rectangle"},
                                                   {"Percents100Layout", "Percents100Rectangle"}};
constexpr const char* kTradesPercentTexts[4] = {"25%", "50%", "75%", "100%"};

// No QLineEdit length limit: it would also cut what the screen writes, and a total may run to 16
// characters. Typing is held to MaxLength by TypedPastLimit instead.
QLineEdit* MakeTradesEdit(QWidget* Parent, const char* Name) {
  QLineEdit* edit = MakeEdit(Parent, Name);
  // The pattern filters characters, not numbers: "1.2.3" and an empty text both pass, so code that
  // reads an edit cannot take a valid number for granted.
  edit->setValidator(
      new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]*")), edit));
  edit->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
  return edit;
}

// A keystroke that takes the text past MaxLength puts back what the screen last showed; a longer
// text the screen wrote may still be shortened.
bool TypedPastLimit(QLineEdit* Edit, const std::string& Shown, int MaxLength) {
  // With a limit of 10 and 14 characters shown, deleting one leaves 13 and is accepted, while
  // typing a fifteenth is undone. True tells the caller to skip its step, since the edit is back
  // to what FEntry already holds.
  const qsizetype size = Edit->text().size();
  if (size <= MaxLength || size <= Q(Shown).size()) return false;
  Edit->setText(Q(Shown));
  return true;
}

QWidget* MakeTradesRow(QWidget* Parent, const char* Name, QWidget* Left, QWidget* Right) {
  auto* row = new QWidget(Parent);
  row->setObjectName(Name);
  auto* layout = new QHBoxLayout(row);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Left, 1);
  layout->addWidget(Right, 1);
  return row;
}

QVBoxLayout* MakeTradesColumn(QWidget* Widget) {
  auto* layout = new QVBoxLayout(Widget);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  return layout;
}

// Drops every row of a list (and the separator lines between them).
void ClearTradesRows(QVBoxLayout* Rows) {
  // takeAt hands the item to the caller, so it is deleted here, but the widget is not part of it.
  // The widget is hidden at once and deleted later, because the call may come from inside one of
  // its own event handlers.
  while (QLayoutItem* item = Rows->takeAt(0)) {
    if (QWidget* widget = item->widget()) {
      widget->hide();
      widget->deleteLater();
    }
    delete item;
  }
}

}  // namespace

// Builds the screen from top to bottom in FColumn, with the buy and sell bar placed apart in
// FFormLayout. Connections and tab order follow once the widgets exist, and the entry is drawn
// last because ShowEntry writes to the edits, the bars and the fee text.
TDEXTradesForm::TDEXTradesForm(QWidget* Parent)
    : TDEXForm("DEXTradesForm", false, TDEXTabBarFrame::TTab::Markets, Parent) {
  FPairText = MakeLabel(FContent, "PairText", false);
  Style::set(FPairText, "type", "title");
  FColumn->addWidget(FPairText);
  FInfoPanel = new TDEXInfoPanelFrame(FContent);
  FInfoPanel->setObjectName("DEXInfoPanelFrame");
  FColumn->addWidget(FInfoPanel);

  // Balances and the order entry.
  QWidget* top = MakeCard(FContent, "TopMiddleRectangle");
  auto* topColumn = new QVBoxLayout(top);
  FBalanceLayout = new QWidget(top);
  FBalanceLayout->setObjectName("BalanceLayout");
  auto* balanceRow = new QHBoxLayout(FBalanceLayout);
  balanceRow->setContentsMargins(0, 0, 0, 0);
  auto* baseBox = new QWidget(FBalanceLayout);
  baseBox->setObjectName("BaseBalanceLayout");
  auto* baseColumn = MakeTradesColumn(baseBox);
  FBaseBalanceText = MakeLabel(baseBox, "BaseBalanceText", false);
  FBaseBalanceAmountText = MakeLabel(baseBox, "BaseBalanceAmountText", false);
  baseColumn->addWidget(FBaseBalanceText);
  baseColumn->addWidget(FBaseBalanceAmountText);
  auto* counterBox = new QWidget(FBalanceLayout);
  counterBox->setObjectName("CounterLayout");
  auto* counterOuter = MakeTradesColumn(counterBox);
  FCounterBalanceLayout = new QWidget(counterBox);
  FCounterBalanceLayout->setObjectName("CounterBalanceLayout");
  auto* counterColumn = MakeTradesColumn(FCounterBalanceLayout);
  FCounterBalanceText = MakeLabel(FCounterBalanceLayout, "CounterBalanceText", false);
  FCounterBalanceAmountText = MakeLabel(FCounterBalanceLayout, "CounterBalanceAmountText", false);
  for (QLabel* label : {FCounterBalanceText, FCounterBalanceAmountText}) {
    label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    Style::set(label, "tone", "muted");
    counterColumn->addWidget(label);
  }
  counterOuter->addWidget(FCounterBalanceLayout);
  // The amounts take the width they are given and shorten themselves to it.
  for (QLabel* label : {FBaseBalanceAmountText, FCounterBalanceAmountText})
    label->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
  // The amounts are refitted when this box changes size, which eventFilter watches for.
  FBalanceLayout->installEventFilter(this);
  balanceRow->addWidget(baseBox, 1);
  balanceRow->addWidget(counterBox, 1);
  topColumn->addWidget(FBalanceLayout);

  auto addCaption = [&](const char* Name, int Text) {
    QLabel* label = MakeLabel(top, Name, false);
    label->setText(Q(GetText(Text)));
    topColumn->addWidget(label);
    return label;
  };
  addCaption("PriceLabel", Text::Price);
  FPriceEdit = MakeTradesEdit(top, "PriceEdit");
  topColumn->addWidget(FPriceEdit);
  addCaption("AmountLabel", Text::Amount);
  FAmountEdit = MakeTradesEdit(top, "AmountEdit");
  topColumn->addWidget(FAmountEdit);

  auto* percents = new QWidget(top);
  percents->setObjectName("PercentButtonsLayout");
  auto* percentRow = new QHBoxLayout(percents);
  percentRow->setContentsMargins(0, 0, 0, 0);
  for (int i = 0; i < 4; ++i) {
    auto* button = new QPushButton(percents);
    button->setObjectName(kTradesPercentNames[i][0]);
    button->setMinimumHeight(TCaptionButton::kMinHeight);
    auto* column = MakeTradesColumn(button);
    FPercentBars[i] = new QFrame(button);
    FPercentBars[i]->setObjectName(kTradesPercentNames[i][1]);
    // The bar and the caption let the mouse through, so the button reacts as one area.
    FPercentBars[i]->setAttribute(Qt::WA_TransparentForMouseEvents);
    QLabel* text = MakeLabel(button, "PercentText", false);
    text->setText(QString::fromLatin1(kTradesPercentTexts[i]));
    text->setAlignment(Qt::AlignCenter);
    text->setAttribute(Qt::WA_TransparentForMouseEvents);
    column->addWidget(FPercentBars[i]);
    column->addWidget(text);
    percentRow->addWidget(button, 1);
    FPercents[i] = button;
    // The entry counts its percent steps from 1, as 0 stands for the maximum.
    connect(button, &QPushButton::clicked, [this, i] { PercentsLayoutClick(i + 1); });
  }
  topColumn->addWidget(percents);

  FTotalLabel = MakeLabel(top, "TotalUSDTLabel", false);
  topColumn->addWidget(FTotalLabel);
  auto* totalBox = new QWidget(top);
  totalBox->setObjectName("TotalEditLayout");
  auto* totalRow = new QHBoxLayout(totalBox);
  totalRow->setContentsMargins(0, 0, 0, 0);
  FTotalEdit = MakeTradesEdit(totalBox, "TotalEdit");
  FMax = new QPushButton(QStringLiteral("MAX."), totalBox);
  FMax->setObjectName("MaxRectangle");
  FMax->setMinimumSize(TCaptionButton::kMinHeight, TCaptionButton::kMinHeight);
  totalRow->addWidget(FTotalEdit, 1);
  totalRow->addWidget(FMax);
  topColumn->addWidget(totalBox);

  QLabel* fee = MakeLabel(top, "FeeText", false);
  fee->setText(Q(GetText(Text::Fee762) + ":"));
  FFeeUSDTText = MakeLabel(top, "FeeUSDTText", true);
  FFeeUSDTText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  topColumn->addWidget(MakeTradesRow(top, "FeeLayout", fee, FFeeUSDTText));
  QLabel* available = MakeLabel(top, "AvailableText", false);
  available->setText(Q(GetText(Text::Available) + ":"));
  FAvailableUSDTText = MakeLabel(top, "AvailableUSDTText", true);
  FAvailableUSDTText->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  topColumn->addWidget(MakeTradesRow(top, "AvailableLayout", available, FAvailableUSDTText));
  for (QLabel* label : {fee, FFeeUSDTText, available, FAvailableUSDTText})
    Style::set(label, "type", "caption");
  FColumn->addWidget(top);

  // The book: bids left, asks right.
  QWidget* book = MakeCard(FContent, "OrderBookRectangle");
  auto* bookColumn = new QVBoxLayout(book);
  auto* bookSides = new QWidget(book);
  bookSides->setObjectName("OrderBookLayout");
  auto* sidesRow = new QHBoxLayout(bookSides);
  sidesRow->setContentsMargins(0, 0, 0, 0);
  FBuyBook = new TOrderBookView(true, "BuyOrderBookVertScrollBox", bookSides);
  FSellBook = new TOrderBookView(false, "SellOrderBookVertScrollBox", bookSides);
  sidesRow->addWidget(FBuyBook, 1);
  sidesRow->addWidget(FSellBook, 1);
  bookColumn->addWidget(bookSides, 1);
  FNoData = MakeLabel(book, "NoDataText", false);
  FNoData->setText(Q(GetText(Text::NoData)));
  FNoData->setAlignment(Qt::AlignCenter);
  Style::set(FNoData, "type", "subhead");
  FNoData->hide();
  bookColumn->addWidget(FNoData);
  book->setFixedHeight(kOrderBookHeight);
  FColumn->addWidget(book);

  // The two order lists under their tab titles.
  auto* header = new QWidget(FContent);
  header->setObjectName("OrderBookAndHistoryHeaderLayout");
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(0, 0, 0, 0);
  FOrderBookText = new TTextButton("OrderBookText", header);
  FOrderBookText->SetText(GetText(Text::OrderBook));
  FMarketHistoryText = new TTextButton("MarketHistoryText", header);
  FMarketHistoryText->SetText(GetText(Text::MarketHistory));
  // The second title is the longer one in every language: it takes what the first leaves.
  headerRow->addWidget(FOrderBookText);
  headerRow->addWidget(FMarketHistoryText, 1);
  FColumn->addWidget(header);
  // Builds one tab page and hands its list, rows layout and empty label back through the
  // references. The outer widget is what the tab titles show or hide, while FillOrders switches
  // between list and label inside it, so the two do not disturb each other.
  auto makeList = [&](const char* Outer, const char* ListName, const char* EmptyName, int Text,
                      QWidget*& List, QVBoxLayout*& Rows, QLabel*& Empty) {
    auto* outer = new QWidget(FContent);
    outer->setObjectName(Outer);
    auto* column = MakeTradesColumn(outer);
    List = new QWidget(outer);
    List->setObjectName(ListName);
    Rows = MakeTradesColumn(List);
    Empty = MakeLabel(outer, EmptyName, true);
    Empty->setText(Q(GetText(Text)));
    Empty->setAlignment(Qt::AlignCenter);
    Style::set(Empty, "type", "subhead");
    column->addWidget(List);
    column->addWidget(Empty);
    FColumn->addWidget(outer);
    return outer;
  };
  FHistoryLayout = makeList("HistoryLayout", "OrdersHistoryLayout", "NoHistoryText",
                            Text::NoHistory, FHistoryList, FHistoryRows, FNoHistory);
  FOpenOrdersLayout = makeList("OpenOrdersLayout", "ActiveOrdersLayout", "NoOpenOrdersText",
                               Text::NoOpenOrders, FActiveList, FActiveRows, FNoOpenOrders);
  FColumn->addStretch(1);
  FBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  // Starts on the open orders. Both pages and both titles must exist by now, since the click
  // handler touches all four.
  OrderBookTextClick();

  FBuySell = new TDEXBuySellSecondFrame(this);
  FBuySell->setObjectName("DEXBuySellSecondFrame");
  FFormLayout->addWidget(FBuySell);

  // textEdited reports the user's changes and not setText, so the texts that ShowEntry and
  // TypedPastLimit write back do not start another step.
  connect(FPriceEdit, &QLineEdit::textEdited, [this] {
    if (!TypedPastLimit(FPriceEdit, FEntry.Price, kMaxEditLength))
      RunEntry([this] { FEntry.EditPriceOrAmount(true); });
  });
  connect(FAmountEdit, &QLineEdit::textEdited, [this] {
    if (!TypedPastLimit(FAmountEdit, FEntry.Amount, kMaxEditLength))
      RunEntry([this] { FEntry.EditPriceOrAmount(false); });
  });
  connect(FTotalEdit, &QLineEdit::textEdited, [this] {
    if (!TypedPastLimit(FTotalEdit, FEntry.Total, kMaxEditLength))
      RunEntry([this] { FEntry.EditTotal(); });
  });
  for (QLineEdit* edit : {FPriceEdit, FAmountEdit, FTotalEdit})
    connect(edit, &QLineEdit::returnPressed, edit, [edit] { edit->clearFocus(); });
  connect(FMax, &QPushButton::clicked, [this] { MaxRectangleClick(); });
  connect(FOrderBookText, &QPushButton::clicked, [this] { OrderBookTextClick(); });
  connect(FMarketHistoryText, &QPushButton::clicked, [this] { MarketHistoryTextClick(); });
  // The bar has a pair of buttons for each side. The one that matches the current side submits,
  // the other one switches.
  connect(FBuySell->BuyRectangleForBuy(), &QPushButton::clicked, [this] { SubmitClick(); });
  connect(FBuySell->SellRectangleForSell(), &QPushButton::clicked, [this] { SubmitClick(); });
  connect(FBuySell->SellRectangleForBuy(), &QPushButton::clicked, [this] { SwitchToSellClick(); });
  connect(FBuySell->BuyRectangleForSell(), &QPushButton::clicked, [this] { SwitchToBuyClick(); });

  // Keyboard: price, amount, total, the percents, then the bar.
  QWidget* order[] = {FPriceEdit,
                      FAmountEdit,
                      FTotalEdit,
                      FPercents[0],
                      FPercents[1],
                      FPercents[2],
                      FPercents[3],
                      FMax,
                      FBuySell->BuyRectangleForBuy(),
                      FBuySell->SellRectangleForBuy(),
                      FBuySell->BuyRectangleForSell(),
                      FBuySell->SellRectangleForSell()};
  // setTabOrder links two widgets at a time, so the chain has to be built from front to back.
  for (size_t i = 1; i < std::size(order); ++i) setTabOrder(order[i - 1], order[i]);

  // The limit that holds until SetPairs brings the exchange's configuration.
  FConfig.MaxOrders = 10;
  // RunEntry copies FDexPairConfig over the entry's rules at each step, so the form has to start
  // with the same defaults.
  FDexPairConfig = FEntry.Rules;
  ResetEntry();
  SetPairCaptions("", "");
}

// IsActiveForm, when set, answers in place of the shell. Without it, and with a UI that is not a
// TUICore, the form counts as inactive, and book updates and order counts are ignored.
bool TDEXTradesForm::Active() const {
  if (IsActiveForm) return IsActiveForm();
  auto* shell = dynamic_cast<TUICore*>(norvex::UI.get());
  return shell && shell->CurrentForm() == this;
}

// The key under which requests are sent and answers are matched. With no pair chosen it is "/" and
// not empty, which is why callers test the symbols themselves.
std::string TDEXTradesForm::PairText() const {
  return FDexPair.SymbolBase + "/" + FDexPair.SymbolCounter;
}

void TDEXTradesForm::ResetEntry() {
  FEntry.Reset();
  ShowEntry();
}

// Draws FEntry and changes nothing in it. The fee amount is 0 until a fee is shown, and its text
// comes from FeeTail alone if the core is not there.
void TDEXTradesForm::ShowEntry() {
  const auto put = [](QLineEdit* Edit, const std::string& Text, bool Red) {
    // Writing an equal text again would still move the cursor to the end, which would disturb
    // typing in the middle of a number.
    if (EditText(Edit) != Text) Edit->setText(Q(Text));
    Style::set(Edit, "rejected", Red ? "true" : "false");
  };
  put(FPriceEdit, FEntry.Price, FEntry.PriceRed);
  put(FAmountEdit, FEntry.Amount, FEntry.AmountRed);
  put(FTotalEdit, FEntry.Total, FEntry.TotalRed);
  for (int i = 0; i < 4; ++i)
    Style::set(FPercentBars[i], "lit", i < FEntry.Highlight ? "true" : "false");
  std::string fee;
  WithCore([&](IAppCore& core) {
    fee = core.FormatAmount(FEntry.Counter, true, FEntry.FeeShown ? FEntry.Comission : 0);
  });
  FFeeUSDTText->setText(Q(fee + FEntry.FeeTail()));
}

// Copies all three edits, not just the changed one, because a step may work out one field from the
// others. Prices and rules are taken afresh too, since they can change between two keystrokes.
void TDEXTradesForm::RunEntry(const std::function<void()>& Step) {
  FEntry.Price = EditText(FPriceEdit);
  FEntry.Amount = EditText(FAmountEdit);
  FEntry.Total = EditText(FTotalEdit);
  // A ratio of 0 means that no live price has come yet, and the entry then prices at the pair's
  // last one.
  FEntry.LiveRatio = FDexCandleUpdate.Ratio;
  FEntry.PairRatio = FDexPair.Ratio;
  FEntry.Rules = FDexPairConfig;
  Step();
  ShowEntry();
}

// Starts each showing without the old live price, book and order rows, but keeps the typed texts.
// With the exchange ready it asks for the data again; otherwise it marks the screen offline and
// reports the error state to the core.
void TDEXTradesForm::FormShow() {
  FDexCandleUpdate.Ratio = 0;
  // Cleared before SetStatusOnline is called below, which therefore returns at once and does not
  // log in a second time.
  FlagDisconnect = false;
  ClearOrderBook();
  FillOrders(FHistoryList, FHistoryRows, FNoHistory, {}, "HistoryOrderFrame");
  FillOrders(FActiveList, FActiveRows, FNoOpenOrders, {}, "ActiveOrderFrame");
  FEntry.HighlightPercents(0);
  ShowEntry();
  WithCore([&](IAppCore& core) {
    if (core.IsDEXReady()) {
      SetStatusOnline();
      core.DEXRequestPairs();
      if (!FDexPair.SymbolBase.empty() && !FDexPair.SymbolCounter.empty()) {
        core.DEXRequestSubscription(PairText());
        core.DEXRequestHistoryOrders(PairText());
        core.DEXRequestActiveOrders(PairText());
      } else {
        // Without a pair there is nothing to be listed, and Submit is told so through this flag.
        FFlagFindPair = false;
      }
    } else {
      SetStatusOffline();
      core.SetDEXReady("Error");
    }
  });
}

// Asks for what the screen shows of the pair. The answers may come after the user has moved on, so
// their setters compare the pair again.
void TDEXTradesForm::RequestPair() {
  WithCore([&](IAppCore& core) {
    const std::string pair = PairText();
    core.DEXRequestPairConfig(pair);
    core.DEXRequestSubscription(pair);
    core.DEXRequestCandles(pair, kTradesCandlePeriod, kTradesCandleBegin, kTradesCandleEnd);
    core.DEXRequestHistoryOrders(pair);
    core.DEXRequestActiveOrders(pair);
  });
}

// The comparison comes before FDexPair is overwritten, as it decides whether the entry survives.
// The side is set before RefreshBalances, which chooses the available balance by it, and the
// requests go out last, when PairText already gives the new pair.
void TDEXTradesForm::SetPair(const TDexPair& DexPair, bool OrderType) {
  // The same pair keeps what was typed. Another pair also forgets the last pair's book, which its
  // rules would otherwise draw again under the new name.
  if (DexPair.SymbolBase != FDexPair.SymbolBase ||
      DexPair.SymbolCounter != FDexPair.SymbolCounter) {
    ResetEntry();
    // An order prepared for the old pair must not be offered when its count arrives late.
    FOrderPrepared = false;
    FDexOrderBook = {};
    ClearOrderBook();
  }
  FDexPair = DexPair;
  FEntry.Base = DexPair.SymbolBase;
  FEntry.Counter = DexPair.SymbolCounter;
  SetPairCaptions(FDexPair.SymbolBase, FDexPair.SymbolCounter);
  FEntry.Buying = OrderType;
  FBuySell->SetOrderType(OrderType);
  FBuySell->SetPair(FDexPair);
  RefreshBalances();
  RequestPair();
}

void TDEXTradesForm::SetPairCaptions(const std::string& Base, const std::string& Counter) {
  FPairText->setText(Q(Base + "/" + Counter));
  FTotalLabel->setText(Q(GetText(Text::TotalIn) + Counter));
  FCounterBalanceText->setText(Q(GetText(Text::Balance381) + " " + Counter));
  FBaseBalanceText->setText(Q(GetText(Text::Balance381) + " " + Base));
  // What each field takes, in its unit, while it is empty.
  FPriceEdit->setPlaceholderText(Q(GetText(Text::Price) + ", " + Counter));
  FAmountEdit->setPlaceholderText(Q(GetText(Text::Amount) + ", " + Base));
  FTotalEdit->setPlaceholderText(Q(GetText(Text::TotalIn) + Counter));
}

// Looks for the current pair in the exchange's list. A match brings fresh figures and the
// configuration and marks the pair as listed; with no match, or an empty list, the old figures
// stay and Submit learns that the pair is not listed.
void TDEXTradesForm::SetPairs(const TDexPairs& DexPairs, const TDexConfig& Config) {
  FFlagFindPair = false;
  for (const TDexPair& pair : DexPairs) {
    if (pair.SymbolBase != FDexPair.SymbolBase || pair.SymbolCounter != FDexPair.SymbolCounter)
      continue;
    FDexPair = pair;
    FConfig = Config;
    WithCore([&](IAppCore& core) { core.DEXRequestPairConfig(PairText()); });
    FFlagFindPair = true;
    RefreshBalances();
  }
}

void TDEXTradesForm::SetPairConfig(const TDexPairConfig& DexPairConfig) {
  // Rules for another pair are ignored, as they would redraw this pair's book on the wrong grid.
  if (FDexPair.SymbolBase.empty() || DexPairConfig.Pair != PairText()) return;
  FDexPairConfig = DexPairConfig;
  FEntry.Rules = DexPairConfig;
  // The stored book again, with the new rules.
  DrawBook();
}

void TDEXTradesForm::CandleUpdate(const TDexCandleUpdate& DexCandleUpdate) {
  // Stores the update without drawing it. The price reaches the entry with the next RunEntry and
  // the info panel with the next RefreshBalances.
  if (DexCandleUpdate.Pair == PairText()) FDexCandleUpdate = DexCandleUpdate;
}

// Reads the balances from the core into FEntry and redraws the parts that depend on them, together
// with the info panel. It uses FEntry.Buying and FDexPair, so both have to be current before the
// call.
void TDEXTradesForm::RefreshBalances() {
  WithCore([&](IAppCore& core) {
    const std::string& B = FDexPair.SymbolBase;
    const std::string& C = FDexPair.SymbolCounter;
    FEntry.BaseAvailable = core.GetBalance(B, true);
    FEntry.CounterAvailable = core.GetBalance(C, true);
    FCounterWhole = core.GetBalance(C, false);
    FEntry.FeeAvailable = core.GetBalance(TOrderEntry::kFeeSymbol, true);
    // Shows what the order would draw on: the counter when buying, the base when selling.
    FAvailableUSDTText->setText(Q(FEntry.Buying
                                      ? core.FormatAmount(C, true, FEntry.CounterAvailable)
                                      : core.FormatAmount(B, true, FEntry.BaseAvailable)));
    // The full texts are kept so that FitBalances can choose again after a resize without asking
    // the core.
    FCounterBalanceFull = core.FormatAmount(C, false, FCounterWhole);
    FBaseBalanceFull = core.FormatAmount(B, false, FEntry.BaseAvailable);
    FitBalances();
    SetPairCaptions(B, C);

    // Price and volume switch together, so the panel does not mix a live price with the volume of
    // the pair list.
    const bool live = FDexCandleUpdate.Ratio != 0;
    const long double price = live ? FDexCandleUpdate.Ratio : FDexPair.Ratio;
    const long double volume = live ? FDexCandleUpdate.Volume : FDexPair.Volume;
    FInfoPanel->PriceText()->SetAmount(Q(core.FormatAmount(C, false, price)));
    const long double rate = core.GetRate(C, "USD");
    // No positive rate means no dollar value, and the line is hidden. A rate of 2 and a price of
    // 0.5 show 1 dollar.
    FInfoPanel->USDText()->setVisible(rate > 0);
    if (rate > 0) FInfoPanel->USDText()->setText(Q(FormatDollars(rate * price)));
    FInfoPanel->lblVolValue()->setText(Q(FloatToStrDigitsLocal(volume, 10)));
    FInfoPanel->lblHighValue()->setText(
        Q(PairExtreme(C, FDexPair.Max, FDexPair.Min, FDexPair.Max)));
    FInfoPanel->lblLowValue()->setText(Q(PairExtreme(C, FDexPair.Max, FDexPair.Min, FDexPair.Min)));
    // An unchanged price counts as not falling.
    const bool falling = FDexPair.Percent < 0;
    FInfoPanel->SetPercent(FDexPair.Percent);
    FInfoPanel->SetMarketSort(falling ? 0 : 1);
  });
}

// Picks the full or the short text for both balances by measured width. It starts from the stored
// full texts, so a wider window restores the digits. A width of 0 means that the layout has not
// run yet, and nothing is shortened.
void TDEXTradesForm::FitBalances() {
  const auto fit = [](QLabel* Label, const std::string& Full, long double Value, int Width) {
    QString text = Q(Full);
    if (Width > 0 && Label->fontMetrics().horizontalAdvance(text) > Width)
      text = Q(ShortBalanceText(Value, Full));
    Label->setText(text);
  };
  fit(FCounterBalanceAmountText, FCounterBalanceFull, FCounterWhole,
      FCounterBalanceLayout->width());
  // The base balance is measured against what the counter's box leaves of the row.
  fit(FBaseBalanceAmountText, FBaseBalanceFull, FEntry.BaseAvailable,
      FBalanceLayout->width() - FCounterBalanceLayout->width());
}

bool TDEXTradesForm::eventFilter(QObject* Watched, QEvent* Event) {
  // The event is watched and not consumed: the base class decides what is returned, and the box
  // still gets its resize.
  if (Watched == FBalanceLayout && Event->type() == QEvent::Resize) FitBalances();
  return TDEXForm::eventFilter(Watched, Event);
}

// Just remembers the loss. The next SetStatusOnline sees the flag, logs in and asks for the pair
// again.
void TDEXTradesForm::SetStatusOffline() {
  FlagDisconnect = true;
}

void TDEXTradesForm::SetStatusOnline() {
  // Repeated online reports stop here, so one loss leads to one login.
  if (!FlagDisconnect) return;
  FlagDisconnect = false;
  WithCore([&](IAppCore& core) { core.DEXConnectAndLogin(); });
  if (!FDexPair.SymbolBase.empty() && !FDexPair.SymbolCounter.empty()) RequestPair();
}

// Empties the two views but not FDexOrderBook, from which DrawBook can fill them again. SetPair
// therefore clears both.
void TDEXTradesForm::ClearOrderBook() {
  FSellBook->Model().Clear();
  FBuyBook->Model().Clear();
}

void TDEXTradesForm::OrderBookFilling(const std::string& APair, const TDexOrderBook& DexOrderBook) {
  // A book that arrives while another screen is in front is neither shown nor kept.
  if (APair != PairText() || !Active()) return;
  FDexOrderBook = DexOrderBook;
  DrawBook();
}

// Both sides get the same largest amount: with 40 as the top bid amount and 10 as the top ask
// amount, each is filled with 40. An empty book gives 0. The notice appears when both sides are
// empty, not just one.
void TDEXTradesForm::DrawBook() {
  long double largest = 0;
  for (const auto* side : {&FDexOrderBook.Buy, &FDexOrderBook.Sell})
    for (const TDexLineBook& line : *side) largest = std::max(largest, line.Amount);
  FBuyBook->Model().Fill(FDexPair, FDexPairConfig, FDexOrderBook.Buy, largest);
  FSellBook->Model().Fill(FDexPair, FDexPairConfig, FDexOrderBook.Sell, largest);
  FNoData->setVisible(FDexOrderBook.Buy.empty() && FDexOrderBook.Sell.empty());
}

// Creates a row at Index, where 0 is the top and the row count is the end. The row takes its
// symbols from FDexPair, so the orders must belong to the current pair.
TDEXOrderTradingItemFrame* TDEXTradesForm::AddOrderRow(QWidget* List, QVBoxLayout* Rows, int Index,
                                                       const TDexInfoOrder& Order,
                                                       const char* Name) {
  auto* row = new TDEXOrderTradingItemFrame(List);
  row->SetPairAndOrder(FDexPair, Order);
  // The running number keeps the object names distinct, also between the two lists.
  row->setObjectName(QString::fromLatin1(Name) + QString::number(NameIndex++));
  // As wide as the list, whatever the row's own texts would ask.
  row->setSizePolicy(QSizePolicy::Ignored, row->sizePolicy().verticalPolicy());
  Rows->insertWidget(Index, row);
  return row;
}

// Replaces the whole list, including a provisional row that NewestOrder put in. Separators go
// between rows and not after the last, so three orders make five layout items.
void TDEXTradesForm::FillOrders(QWidget* List, QVBoxLayout* Rows, QWidget* Empty,
                                const TDexInfoOrders& Orders, const char* Name) {
  ClearTradesRows(Rows);
  Empty->setVisible(Orders.empty());
  List->setVisible(!Orders.empty());
  for (size_t k = 0; k < Orders.size(); ++k) {
    AddOrderRow(List, Rows, Rows->count(), Orders[k], Name);
    if (k + 1 < Orders.size()) {
      auto* line = new QFrame(List);
      line->setObjectName("OrderSeparatorLine");
      Rows->addWidget(line);
    }
  }
}

void TDEXTradesForm::SetDEXActiveOrders(const std::string& APair,
                                        const TDexInfoOrders& InfoOrders) {
  if (APair != PairText()) return;
  FillOrders(FActiveList, FActiveRows, FNoOpenOrders, InfoOrders, "ActiveOrderFrame");
}

void TDEXTradesForm::SetDEXTradingHistory(const std::string& APair,
                                          const TDexInfoOrders& InfoOrders) {
  if (APair != PairText()) return;
  FillOrders(FHistoryList, FHistoryRows, FNoHistory, InfoOrders, "HistoryOrderFrame");
}

void TDEXTradesForm::OrdersAndTradesAlert() {
  // Orders are asked for again when this screen is in front and has a pair; FormShow asks for them
  // anyway when it comes back.
  if (!Active() || FDexPair.SymbolBase.empty() || FDexPair.SymbolCounter.empty()) return;
  WithCore([&](IAppCore& core) {
    core.DEXRequestHistoryOrders(PairText());
    core.DEXRequestActiveOrders(PairText());
  });
}

// Marks the open row as closing before the request goes out, so that the tap has an immediate
// effect. The request is sent even if no row has the ID.
void TDEXTradesForm::CancelOrder(int32_t AOrderID) {
  for (int i = 0; i < FActiveRows->count(); ++i)
    if (auto* row = dynamic_cast<TDEXOrderTradingItemFrame*>(FActiveRows->itemAt(i)->widget());
        row && row->Tag() == AOrderID) {
      row->SetStatus(kTradesStatusClosing);
      break;
    }
  WithCore([&](IAppCore& core) { core.DEXRequestOrderCancel(AOrderID); });
}

void TDEXTradesForm::OrderAlert(const std::string& AError) {
  if (AError.empty()) return;
  // The exchange refused the order: its provisional row goes, and the user learns why.
  for (int i = FActiveRows->count() - 1; i >= 0; --i) {
    QWidget* widget = FActiveRows->itemAt(i)->widget();
    auto* row = dynamic_cast<TDEXOrderTradingItemFrame*>(widget);
    if (!row || row->Tag() != 0) continue;
    delete FActiveRows->takeAt(i);
    widget->hide();
    widget->deleteLater();
  }
  // The separator lines stay only between two rows.
  for (int i = FActiveRows->count() - 1; i >= 0; --i) {
    QWidget* widget = FActiveRows->itemAt(i)->widget();
    if (dynamic_cast<TDEXOrderTradingItemFrame*>(widget)) continue;
    const auto isRow = [this](int At) {
      return At >= 0 && At < FActiveRows->count() &&
             dynamic_cast<TDEXOrderTradingItemFrame*>(FActiveRows->itemAt(At)->widget());
    };
    if (isRow(i - 1) && isRow(i + 1)) continue;
    delete FActiveRows->takeAt(i);
    if (widget) {
      widget->hide();
      widget->deleteLater();
    }
  }
  // FillOrders is not called on this path, so the switch to the empty notice is made here.
  if (!FActiveRows->count()) {
    FActiveList->hide();
    FNoOpenOrders->show();
  }
  norvex::UI->ShowDEXAlertMessage(AError);
}

void TDEXTradesForm::CancelAlert(const std::string& AError) {
  if (!AError.empty()) norvex::UI->ShowDEXAlertMessage(AError);
}

// The new balance is not taken from the argument but read again from the core. The main token
// counts for every pair, since the network fees are paid in it.
void TDEXTradesForm::SetWallet(const std::string& Symbol, long double) {
  if (Symbol.empty()) return;
  if (Symbol == FDexPair.SymbolCounter || Symbol == FDexPair.SymbolBase ||
      Symbol == TOrderEntry::kFeeSymbol)
    RefreshBalances();
}

// The two tab handlers mirror each other: one title selected, one page shown. They change the
// outer widgets, so a list filled while hidden appears correctly later.
void TDEXTradesForm::OrderBookTextClick() {
  FOrderBookText->SetState("selected", "true");
  FMarketHistoryText->SetState("selected", "false");
  FOpenOrdersLayout->show();
  FHistoryLayout->hide();
}

void TDEXTradesForm::MarketHistoryTextClick() {
  FOrderBookText->SetState("selected", "false");
  FMarketHistoryText->SetState("selected", "true");
  FHistoryLayout->show();
  FOpenOrdersLayout->hide();
}

void TDEXTradesForm::PercentsLayoutClick(int K) {
  RunEntry([this, K] { FEntry.ApplyPercent(K); });
}

void TDEXTradesForm::MaxRectangleClick() {
  PercentsLayoutClick(0);
}

// A line of another pair clears the percent highlight and leaves the texts alone, because its
// price means nothing here.
void TDEXTradesForm::SetOrder(const TDexPair& DexPair, const TDexLineBook& DexLineBook) {
  const bool samePair =
      DexPair.SymbolBase == FDexPair.SymbolBase && DexPair.SymbolCounter == FDexPair.SymbolCounter;
  RunEntry([&] {
    FEntry.HighlightPercents(0);
    if (samePair) FEntry.TakeLine(DexLineBook);
  });
}

// RefreshBalances comes after the step because its available line depends on the entry's side.
// SwitchToBuyClick keeps the same order.
void TDEXTradesForm::SwitchToSellClick() {
  FBuySell->SetOrderType(false);
  RunEntry([this] { FEntry.SwitchToSell(); });
  RefreshBalances();
}

void TDEXTradesForm::SwitchToBuyClick() {
  FBuySell->SetOrderType(true);
  RunEntry([this] { FEntry.SwitchToBuy(); });
  RefreshBalances();
}

void TDEXTradesForm::SubmitClick() {
  // An empty step: it brings the edits, prices and rules into FEntry, so that Submit judges what
  // is on the screen now.
  RunEntry([] {});
  WithCore([&](IAppCore& core) {
    // Submit changes nothing in the entry. It returns one outcome, and the switch carries it out.
    const TOrderSubmit out = FEntry.Submit(core.IsDEXReady(), FFlagFindPair);
    switch (out.Kind) {
      case TOrderSubmit::TKind::Nothing:
        return;
      case TOrderSubmit::TKind::Alert:
        norvex::UI->ShowDEXAlertMessage(out.Message);
        return;
      case TOrderSubmit::TKind::FocusPrice:
        FPriceEdit->setFocus();
        return;
      case TOrderSubmit::TKind::FocusAmount:
        FAmountEdit->setFocus();
        return;
      case TOrderSubmit::TKind::Count:
        if (QWidget* focused = focusWidget()) focused->clearFocus();
        FNewOrder = out.Order;
        FSymbolToDEX = out.SymbolToDEX;
        // Set before the request, because SetCountActiveOrders drops an answer that finds no
        // prepared order.
        FOrderPrepared = true;
        core.DEXRequestCountActiveOrders();
        return;
    }
  });
}

void TDEXTradesForm::SetCountActiveOrders(int32_t CountOrders) {
  // A late answer to a repeated tap must not offer an order already sent, or one of another pair.
  if (!Active() || !FOrderPrepared) return;
  // The limit itself is already too many: with a limit of 10, nine active orders allow another and
  // ten do not.
  if (CountOrders >= FConfig.MaxOrders) {
    norvex::UI->ShowDEXAlertMessage(
        GetText(Text::TooManyActiveOrders) + "\r\r" +
        GetTextFmt(Text::OnlyActiveOrdersAre, {std::to_string(FConfig.MaxOrders)}));
    return;
  }
  // Time comes from the Now hook if there is one, then from the shell's clock, then from the
  // steady clock.
  const auto now = Now ? Now() : [] {
    auto* shell = dynamic_cast<TUICore*>(norvex::UI.get());
    return shell ? shell->Clock().Now() : std::chrono::steady_clock::now();
  }();
  // Several taps bring several answers, and those within the window after the last question are
  // dropped. FConfirmAsked lets the first one through, when TimePressed holds no real time yet.
  if (FConfirmAsked && now - TimePressed < kConfirmWindow) return;
  FConfirmAsked = true;
  TimePressed = now;
  if (FEntry.Buying)
    norvex::UI->ShowDEXConfirmOrder(FNewOrder, FSymbolToDEX, FDexPair.SymbolCounter,
                                    ParseFloatDef(FEntry.Total, 0), FEntry.Comission);
  else
    norvex::UI->ShowDEXConfirmOrder(FNewOrder, FSymbolToDEX, FDexPair.SymbolCounter,
                                    ParseFloatDef(FEntry.Amount, 0), 2);
}

// Sends the confirmed order, clears the entry and puts a provisional row on top of the open
// orders.
void TDEXTradesForm::NewestOrder(const TDexOrder& AOrder, const std::string& ASymbol,
                                 const std::string& ACounter, long double AAmount,
                                 long double AComission) {
  // From here on a late count finds nothing prepared and cannot offer the same order again.
  FOrderPrepared = false;
  WithCore([&](IAppCore& core) {
    core.DEXRequestOrder(AOrder, ASymbol, ACounter, AAmount, AComission);
  });
  FEntry.Reset();
  FEntry.HighlightPercents(0);
  ShowEntry();
  // The order at the top of the open orders until the exchange's list replaces it.
  TDexInfoOrder order;
  // An ID of 0 is how OrderAlert finds this row if the order is refused. It also keeps the cancel
  // link off, as there is no number to cancel by.
  order.ID = 0;
  order.Side = AOrder.Side ? "b" : "s";
  // Balance equal to Amount makes the filled part, their difference, 0.
  order.Amount = order.Balance = AOrder.Amount;
  order.Price = AOrder.Price;
  order.Status = 0;
  order.dtCreate = DexLocalNow();
  if (FNoOpenOrders->isVisible() || !FActiveRows->count()) {
    FNoOpenOrders->hide();
    FActiveList->show();
    ClearOrderBook();
  } else {
    auto* line = new QFrame(FActiveList);
    line->setObjectName("OrderSeparatorLine");
    // The line goes in at 0 first and the new row at 0 after it, which leaves the row on top, then
    // the line, then the older orders.
    FActiveRows->insertWidget(0, line);
  }
  AddOrderRow(FActiveList, FActiveRows, 0, order, "ActiveOrderFrame");
  norvex::UI->ShowDEXSuccess();
}

}  // namespace norvex::ui
