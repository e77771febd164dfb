/*
 * Lists the exchange's pairs for one chosen counter, narrowed by the search text and sorted by one
 * of three columns; a click or Enter on a row opens that pair's trends. SetPairs brings in the
 * data and rebuilds the counter strip. Typing goes straight to SetToken, while new data, a counter
 * or a header click get there through Refilter. SetToken picks the passing pairs and BuildList
 * sorts them and makes the rows anew. Showing the form requests the pairs or, if the exchange
 * isn't ready, starts the connection.
 */
#include "ui/dex/MarketsForm.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/AppRefs.h"
#include "app/DEXRecords.h"
#include "lib/NumberFormat.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/shell/CoreGuard.h"
#include "ui/style/Style.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui {

namespace {
constexpr uint8_t kMarketsDigits = 10;
// Between the row's columns; narrow windows need every pixel for the numbers.
constexpr int kRowSpacing = 4;
// An arrow is a glyph wide; its button is the smallest hit area, leaving the titles room.
constexpr int kArrowWidth = 40;
constexpr const char* kArrowDown = "▼";
constexpr const char* kArrowUp = "▲";
}  // namespace

TMarketItemFrame::TMarketItemFrame(QWidget* Parent) : QWidget(Parent) {
  setFixedHeight(kHeight);
  // Strong focus lets both Tab and a click focus the row; without focus keyPressEvent would get no
  // Enter.
  setFocusPolicy(Qt::StrongFocus);
  setCursor(Qt::PointingHandCursor);
  auto* row = new QHBoxLayout(this);
  row->setContentsMargins(0, 0, 0, 0);
  row->setSpacing(kRowSpacing);
  auto* logo = new QLabel(this);
  logo->setObjectName("imgSymbol");
  logo->setPixmap(SymbolPicture("", TCaptionButton::kMinHeight - 4));
  auto* left = new QVBoxLayout;
  auto* pair = new QHBoxLayout;
  FBase = new TElidedLabel("SymbolBaseText", this);
  FCounter = MakeLabel(this, "SymbolCounterText", false);
  Style::set(FCounter, "tone", "text2");
  pair->addWidget(FBase, 1);
  pair->addWidget(FCounter);
  FVolume = new TElidedLabel("VolumeText", this);
  FVolume->SetFullText(Q(GetText(Text::Vol)));
  Style::set(FVolume, "type", "caption");
  Style::set(FVolume, "tone", "text2");
  left->addLayout(pair);
  left->addWidget(FVolume);
  auto* middle = new QVBoxLayout;
  FPrice = MakeLabel(this, "PriceText", false);
  FUSD = MakeLabel(this, "USDText", false);
  Style::set(FUSD, "type", "caption");
  Style::set(FUSD, "tone", "text2");
  middle->addWidget(FPrice);
  middle->addWidget(FUSD);
  FChange = MakeLabel(this, "ChangeText", false);
  FChange->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  row->addWidget(logo);
  row->addLayout(left, 1);
  row->addLayout(middle, 1);
  row->addWidget(FChange);
}

void TMarketItemFrame::SetPair(const TDexPair& DexPair) {
  FDexPair = DexPair;
  FBase->SetFullText(Q(DexPair.SymbolBase));
  FSymbol = DexPair.SymbolBase;
  FCounter->setText(Q("/" + DexPair.SymbolCounter));
  FVolume->SetFullText(
      Q(GetText(Text::Vol) + " " + FloatToStrDigitsLocal(DexPair.Volume, kMarketsDigits)));
  FPrice->setText(Q(FloatToStrDigitsLocal(DexPair.Ratio, kMarketsDigits)));
  // The price is in counter units, so the counter's dollar rate values it (as the trading
  // screen does), not the base's.
  const long double rate = CoreOr<long double>(
      0, [&](IAppCore& core) { return core.GetRate(DexPair.SymbolCounter, "USD"); });
  // A ratio of 2 at a counter rate of 0.5 shows 1 dollar. Without a rate the label stays empty and
  // doesn't claim a value of zero.
  FUSD->setText(rate > 0 ? Q(FormatDollars(rate * DexPair.Ratio)) : QString());
  FChange->setText(Q(FormatPercent(DexPair.Percent)));
  Style::set(FChange, "tone", ChangeTone(DexPair.Percent));
}

void TMarketItemFrame::FrameClick() {
  norvex::UI->ShowDEXTrends(FDexPair);
}

// Qt sends the release to the widget that was pressed, even with the pointer elsewhere. The check
// on the row's area lets the user call off a click by dragging away before letting go.
void TMarketItemFrame::mouseReleaseEvent(QMouseEvent* Event) {
  if (rect().contains(Event->position().toPoint())) FrameClick();
}

void TMarketItemFrame::keyPressEvent(QKeyEvent* Event) {
  if (IsEnter(Event)) return FrameClick();
  QWidget::keyPressEvent(Event);
}

TDEXMarketsForm::TDEXMarketsForm(QWidget* Parent)
    : TDEXForm("DEXMarketsForm", true, TDEXTabBarFrame::TTab::Markets, Parent) {
  FSearch = MakeEdit(FContent, "SearchEdit");
  FSearch->setPlaceholderText(Q(GetText(Text::Search)));
  FColumn->addWidget(FSearch);
  auto* strip = new QScrollArea(FContent);
  strip->setObjectName("HorzScrollBox");
  // Tab reaches the counters themselves, not the strip around them.
  strip->setFocusPolicy(Qt::NoFocus);
  strip->setFrameShape(QFrame::NoFrame);
  strip->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  strip->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  strip->setWidgetResizable(true);
  FCountersStrip = new QWidget;
  FCountersStrip->setObjectName("HCountersLayout");
  FCountersRow = new QHBoxLayout(FCountersStrip);
  FCountersRow->setContentsMargins(0, 0, 0, 0);
  // The stretch stays last: SetPairs inserts the counters in front of it, so they line up from the
  // left.
  FCountersRow->addStretch(1);
  strip->setWidget(FCountersStrip);
  strip->setFixedHeight(TCaptionButton::kMinHeight);
  FColumn->addWidget(strip);
  auto* header = new QWidget(FContent);
  header->setObjectName("PairsHeaderLayout");
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(0, 0, 0, 0);
  headerRow->setSpacing(0);
  struct TColumn {
    const char* Title;
    const char* Arrow;
    int Text;
  };
  static constexpr TColumn kColumns[] = {{"MarketText", "SortMarketText", 333},
                                         {"IndexPriceText", "SortIndexPriceText", 324},
                                         {"Change24Text", "SortChange24Text", 756}};
  for (int i = 0; i < 3; ++i) {
    FTitles[i] = new TTextButton(kColumns[i].Title, header);
    FTitles[i]->SetText(GetText(kColumns[i].Text));
    FArrows[i] = new TTextButton(kColumns[i].Arrow, header);
    FArrows[i]->SetText(kArrowDown);
    FArrows[i]->setFixedWidth(kArrowWidth);
    // One stretch here and one after the first column spread the titles to the left, middle and
    // right.
    if (i == 2) headerRow->addStretch(1);
    headerRow->addWidget(FTitles[i]);
    headerRow->addWidget(FArrows[i]);
    if (i == 0) headerRow->addStretch(1);
    // Counted from 1, like FSortColumn, and copied into the lambdas, which run long after the loop
    // variable is gone.
    const int column = i + 1;
    connect(FTitles[i], &QPushButton::clicked, [this, column] { ColumnClick(column); });
    connect(FArrows[i], &QPushButton::clicked, [this, column] { ArrowClick(column); });
  }
  FColumn->addWidget(header);
  FList = new QWidget(FContent);
  FList->setObjectName("PairsList");
  FListColumn = new QVBoxLayout(FList);
  FListColumn->setContentsMargins(0, 0, 0, 0);
  FListColumn->setSpacing(0);
  FColumn->addWidget(FList);
  FColumn->addStretch(1);
  PaintHeader();
  // Typing skips Refilter on purpose of the empty case: clearing the box must pass an empty symbol
  // and bring back all the counter's pairs, where Refilter would fall back on FDexSymbol.
  connect(FSearch, &QLineEdit::textChanged,
          [this](const QString& Text) { SetToken(Text.toStdString()); });
}

std::string TDEXMarketsForm::Arrow(int Column) const {
  return FArrows[Column - 1]->text().toStdString();
}

void TDEXMarketsForm::PaintHeader() {
  for (int i = 0; i < 3; ++i) {
    const char* state = i + 1 == FSortColumn ? "true" : "false";
    FTitles[i]->SetState("selected", state);
    FArrows[i]->SetState("selected", state);
  }
}

void TDEXMarketsForm::ColumnClick(int Column) {
  FSortColumn = Column;
  PaintHeader();
  Refilter();
}

// Flag 0 goes with the down arrow and makes BuildList pass asc as true; flag 1 goes with the up
// arrow and passes false. The arrow is chosen from the old flag, so that line must stay before the
// flip. The click also makes this the sorted column.
void TDEXMarketsForm::ArrowClick(int Column) {
  int& flag = FDirection[Column - 1];
  FArrows[Column - 1]->SetText(flag == 1 ? kArrowDown : kArrowUp);
  flag = flag == 1 ? 0 : 1;
  ColumnClick(Column);
}

// Applies the present filter again after a change of data, counter or order. With an empty search
// box the filter is FDexSymbol, as SetToken last left it.
void TDEXMarketsForm::Refilter() {
  const std::string text = FSearch->text().toStdString();
  SetToken(text.empty() ? FDexSymbol : text);
}

void TDEXMarketsForm::SetPairs(const TDexPairs& DexPairs, const TDexCounters& DexCounters) {
  FDexPairs = DexPairs;
  FDexCounters = DexCounters;
  // A chosen counter survives new data; the first one is taken only when none has been chosen yet.
  if (FCounter.empty() && !DexCounters.empty()) FCounter = DexCounters[0].Symbol;
  for (QWidget* label : CounterLabels()) delete label;
  int at = 0;
  QWidget* previous = FSearch;
  for (const TDexCounter& counter : DexCounters) {
    auto* label = new TTextButton("", FCountersStrip);
    label->setProperty("counter", true);
    label->SetText(counter.Symbol);
    label->SetState("selected", counter.Symbol == FCounter ? "true" : "false");
    FCountersRow->insertWidget(at++, label);
    // Tab goes search, counters, header, rows.
    setTabOrder(previous, label);
    previous = label;
    const std::string symbol = counter.Symbol;
    connect(label, &QPushButton::clicked, [this, symbol] { CounterClick(symbol); });
  }
  setTabOrder(previous, FTitles[0]);
  Refilter();
  // The flag is cleared whether or not the pair is found, so a pair left waiting by SetPair is
  // tried against one list only, and later updates don't pull the user away to another screen.
  if (std::exchange(FFlagOpenPair, false)) {
    std::string base, counter;
    if (SplitPair(FPair, base, counter))
      for (const TDexPair& pair : FDexPairs)
        if (pair.SymbolBase == base && pair.SymbolCounter == counter) {
          norvex::UI->ShowDEXTrends(pair);
          break;
        }
  }
}

std::vector<QWidget*> TDEXMarketsForm::CounterLabels() const {
  std::vector<QWidget*> labels;
  for (auto* child : FCountersStrip->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
    if (child->property("counter").toBool()) labels.push_back(child);
  return labels;
}

void TDEXMarketsForm::CounterClick(const std::string& Symbol) {
  for (QWidget* label : CounterLabels()) {
    auto* button = static_cast<TTextButton*>(label);
    button->SetState("selected", button->text().toStdString() == Symbol ? "true" : "false");
  }
  FCounter = Symbol;
  Refilter();
}

// A pair passes if its counter is the chosen one and, for a non-empty Symbol, its base also
// matches. FDexSymbol ends up as the base of the last match, and an empty Symbol clears it.
void TDEXMarketsForm::SetToken(const std::string& Symbol) {
  TDexPairs passing;
  if (!Symbol.empty()) {
    for (const TDexPair& pair : FDexPairs)
      if (StartsWithTicker(pair.SymbolBase, Symbol) && pair.SymbolCounter == FCounter) {
        passing.push_back(pair);
        FDexSymbol = pair.SymbolBase;
      }
  } else {
    for (const TDexPair& pair : FDexPairs)
      if (pair.SymbolCounter == FCounter) passing.push_back(pair);
    FDexSymbol.clear();
  }
  BuildList(passing);
}

void TDEXMarketsForm::BuildList(const TDexPairs& Pairs) {
  for (TMarketItemFrame* row : Rows()) delete row;
  const bool asc = FDirection[FSortColumn - 1] == 0;
  TDexPairs sorted = FSortColumn == 1   ? TDexPairsHelper::SortByPair(Pairs, asc)
                     : FSortColumn == 2 ? TDexPairsHelper::SortByPrice(Pairs, asc)
                     : FSortColumn == 3 ? TDexPairsHelper::SortByPercent(Pairs, asc)
                                        : Pairs;
  // Cut after sorting, so the rows kept are the first in the chosen order and not the first
  // received.
  if (sorted.size() > kMaxRows) sorted.resize(kMaxRows);
  QWidget* previous = FArrows[2];
  for (const TDexPair& pair : sorted) {
    auto* row = new TMarketItemFrame(FList);
    row->SetPair(pair);
    // NameIndex counts on over rebuilds, so a new row doesn't take over the name of a deleted one.
    row->setObjectName(QStringLiteral("MarketFormItemFrame%1").arg(NameIndex++));
    FListColumn->addWidget(row);
    // Tab reaches the rows after the header, in list order.
    setTabOrder(previous, row);
    previous = row;
  }
}

std::vector<TMarketItemFrame*> TDEXMarketsForm::Rows() const {
  std::vector<TMarketItemFrame*> rows;
  for (auto* row : FList->findChildren<TMarketItemFrame*>(Qt::FindDirectChildrenOnly))
    rows.push_back(row);
  return rows;
}

// Opens the pair's trends at once if it is in the loaded list. Otherwise the name waits for the
// next SetPairs, which covers a call made before the pairs have arrived. An empty name changes
// nothing, not even a request already waiting.
void TDEXMarketsForm::SetPair(const std::string& Pair) {
  if (Pair.empty()) return;
  std::string base, counter;
  if (SplitPair(Pair, base, counter))
    for (const TDexPair& pair : FDexPairs)
      if (pair.SymbolBase == base && pair.SymbolCounter == counter) {
        norvex::UI->ShowDEXTrends(pair);
        return;
      }
  FFlagOpenPair = true;
  FPair = Pair;
}

// Asks for the pairs only when the exchange is ready; otherwise it starts the connection and this
// call requests no pairs.
void TDEXMarketsForm::SetStatusOnline() {
  WithCore([&](IAppCore& core) {
    if (core.IsDEXReady())
      core.DEXRequestPairs();
    else
      core.DEXConnectAndLogin();
  });
}

// Readiness is asked again after SetStatusOnline, so the offline state is set only if the exchange
// still isn't ready once that call has returned.
void TDEXMarketsForm::FormShow() {
  SetStatusOnline();
  WithCore([&](IAppCore& core) {
    if (core.IsDEXReady()) return;
    SetStatusOffline();
    // The first show only starts the connection; a later one reports it down.
    if (FFlagFirstConnection)
      core.SetDEXReady("Error");
    else
      FFlagFirstConnection = true;
  });
}

}  // namespace norvex::ui
