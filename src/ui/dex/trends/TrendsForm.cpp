/*
 * Builds the trends page of one pair and feeds its candle and depth charts, order book, trade list
 * and price panel from the core's answers. SetPair, FormShow and SetTimeframe set FPeriod, FBegin
 * and FEnd before asking for candles; answers that name a pair other than P() are dropped.
 * FTimeframe counts from 1 and FPeriod from 0. SetCandles leaves the newest candle in CandleData
 * and BarData, and CandleUpdate rewrites that one in place. The order book and the pair's config
 * are both stored, because FillBook needs the two together and runs again when either arrives.
 */
#include "ui/dex/trends/TrendsForm.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QScrollArea>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "app/AppRefs.h"
#include "lib/NumberFormat.h"
#include "text/TextIds.h"
#include "text/TextTable.h"
#include "ui/chart/ChartControl.h"
#include "ui/dex/trading/AmountTexts.h"
#include "ui/dex/trading/BookRows.h"
#include "ui/dex/trading/BuySellBars.h"
#include "ui/dex/trading/InfoPanel.h"
#include "ui/dex/trading/TradeRow.h"
#include "ui/shell/CoreGuard.h"
#include "ui/shell/UICore.h"
#include "ui/style/Style.h"
#include "ui/style/Tokens.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui {

using chart::TxxChartCandleDataPoint;
using chart::TxxChartCandleStickTrend;
using chart::TxxChartDataPoint;
using chart::TxxChartTrendBarDataPoint;

namespace {
constexpr uint8_t kTrendsDigits = 10;
constexpr int kTrendsSide = 20;
constexpr int kCandlesHeight = 214;
constexpr int kDepthHeight = 348;
constexpr int kTradingDataHeight = 283;
constexpr int kDataPadSide = 32, kDataPadTop = 20;
constexpr int kChartPadding = 5;
// About six labels along the time axis; the tiny addition keeps the last one in.
constexpr double kTimeLabels = 5;
// It also keeps the step above zero when a single candle makes the time span 0.
constexpr double kTimeStepNudge = 1e-11;
// The candles keep clear of the lowest fifth of the price scale, where the volume bars stand.
constexpr double kVolumeRoom = 0.25;
// With prices from 100 to 180, a room of 0.25 takes the scale down to 80, so the lowest 20 of its
// 100 units stay free. Dividing the largest volume by 0.2 makes the tallest bar, measured from
// zero, fill that same fifth.
constexpr double kVolumeShare = 0.2;
// Between bars, and the least a bar may be.
constexpr double kBarGap = 4;
constexpr double kLeastBarWidth = 1;
// A depth axis step is a fifth of the range, cut to hundredths.
constexpr double kDepthStepScale = 20;
constexpr double kDepthStepDivisor = 100;
constexpr int kMaxLabelDecimals = 10;
constexpr int kLabelPrecision = 10;
constexpr double kTrendsMsPerDay = 86400000.0;
// 0001-01-01 and 9999-12-31 as date-time values.
constexpr double kTrendsFirstDay = -693593;
constexpr double kTrendsLastDay = 2958465;
constexpr const char* kGlyphDropDown = "▼";
// Indexed by the timeframe value minus 1, in the order of the chooser's texts: value 5 is "1h".
constexpr const char* kTimeframeCaptions[] = {"1m", "5m", "15m", "30m", "1h", "2h",
                                              "4h", "6h", "12h", "1D",  "1W", "1M"};
constexpr const char* kIndicatorNames[] = {"MA", "EMA", "BOLL"};

chart::TAlphaColor TrendsColor(const char* Token) {
  return QColor(QString::fromStdString(TokenValue(Token))).rgba();
}

QWidget* TrendsBlock(QWidget* Parent, const char* Name) {
  auto* block = new QWidget(Parent);
  block->setObjectName(Name);
  block->setAttribute(Qt::WA_StyledBackground);
  return block;
}

// The locale's time separator, for the "hh:mm" labels.
QChar TrendsTimeSeparator() {
  // A short format such as "h:mm AP" gives ':' and "HH.mm" gives '.'.
  for (QChar c : QLocale().timeFormat(QLocale::ShortFormat))
    if (!c.isLetter() && !c.isSpace()) return c;
  return ':';
}

// Day 0 is 1899-12-30 and the fraction is the time of day. The range test is a negation so that a
// NaN, which fails both comparisons, also ends in the invalid date; the 1 added to the upper bound
// lets in the whole of the last day.
QDateTime TrendsDateTime(double Days) {
  // Outside years 1 to 9999 (or not a number) there is no date to label.
  if (!(Days >= kTrendsFirstDay && Days < kTrendsLastDay + 1)) return {};
  // Floor keeps the fraction from going negative before day 0: -1.25 splits into -2 and 0.75,
  // which is 18:00 on 1899-12-28.
  const double whole = std::floor(Days);
  // A fraction just under 1 can round to 86400000 ms, which QTime would wrap to 00:00 of the same
  // day; the cap holds it at 86399999.
  const long long ms = std::min<long long>(std::llround((Days - whole) * kTrendsMsPerDay),
                                           static_cast<long long>(kTrendsMsPerDay) - 1);
  return QDateTime(QDate(1899, 12, 30).addDays(static_cast<qint64>(whole)),
                   QTime(0, 0).addMSecs(static_cast<int>(ms)));
}

// Fixed-point with the step's decimals, rounded first to ten significant digits, in the
// user's locale without grouping.
QString TrendsFixed(double Value, int Decimals) {
  QLocale locale;
  locale.setNumberOptions(QLocale::OmitGroupSeparator);
  if (!std::isfinite(Value)) return locale.toString(Value);
  char buffer[40];
  // One digit before the point and nine after it make the ten significant digits.
  // 0.30000000000000004 comes back as 0.3, so the noise of binary fractions does not reach a
  // label.
  std::snprintf(buffer, sizeof buffer, "%.*e", kLabelPrecision - 1, Value);
  double rounded = std::strtod(buffer, nullptr);
  // With 2 decimals, -0.004 is smaller than the half step of 0.005 and becomes a plain 0.
  if (std::fabs(rounded) < 0.5 * std::pow(10.0, -Decimals)) rounded = 0.0;  // no "-0.00"
  return locale.toString(rounded, 'f', Decimals);
}

void ConfigureTrendsAxis(chart::TxxChartCustomAxis& Axis) {
  QFont font = Axis.Font();
  // std::stoi throws unless the token's text begins with a number, so the axis size has to stay
  // numeric.
  font.setPixelSize(std::stoi(TokenValue(tok::type::axis)));
  Axis.SetFont(font);
  Axis.Color = TrendsColor(tok::color::dexAxis);
  Axis.HotTrack = true;
}
}  // namespace

// Creates the widgets from the top of the page down, adding each block to its layout as it goes.
// The three calls at the end rely on that: MakeCharts puts its charts into FCandlesLayout and
// FDepthLayout, and the two Select calls show and hide blocks that have to exist by then.
TDEXTrendsForm::TDEXTrendsForm(QWidget* Parent)
    : TDEXForm("DEXTrendsForm", false, TDEXTabBarFrame::TTab::Markets, Parent) {
  FColumn->setContentsMargins(kTrendsSide, 0, kTrendsSide, kTrendsSide);
  // The page scrolls by wheel and drag; its bar would take the width the chart needs.
  FBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FPairText = MakeLabel(FContent, "PairText", false);
  FPairText->setProperty("type", "headline");
  FColumn->addWidget(FPairText);

  FGraphLayout = TrendsBlock(FContent, "GraphLayout");
  auto* graph = new QHBoxLayout(FGraphLayout);
  graph->setContentsMargins(0, 0, 0, 0);
  auto* timeFrame = TrendsBlock(FGraphLayout, "TimeFrameLayout");
  auto* timeFrameRow = new QHBoxLayout(timeFrame);
  timeFrameRow->setContentsMargins(0, 0, 0, 0);
  timeFrameRow->setSpacing(0);
  FTimeInterval = new TTextButton("lblTimeInterval", timeFrame);
  FTimeInterval->SetText(kTimeframeCaptions[0]);
  FIntervalGlyph = MakeLabel(timeFrame, "glpIntervalButton", false);
  FIntervalGlyph->setText(Q(kGlyphDropDown));
  timeFrameRow->addWidget(FTimeInterval);
  timeFrameRow->addWidget(FIntervalGlyph);
  FDepth = new TTextButton("lblDepth", FGraphLayout);
  FDepth->SetText(GetText(Text::Depth));
  FTime = MakeLabel(FGraphLayout, "lblTime", false);
  FTime->setText("00:00:00");
  FTime->setProperty("type", "label");
  FTime->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  // The indicator chooser stays hidden: no indicator is drawn yet.
  FRSILayout = TrendsBlock(FGraphLayout, "Layout1");
  auto* rsi = new QHBoxLayout(FRSILayout);
  rsi->setContentsMargins(0, 0, 0, 0);
  FRSI = new TTextButton("lblRSI", FRSILayout);
  FRSI->SetText("RSI");
  rsi->addWidget(FRSI);
  FRSILayout->hide();
  graph->addWidget(timeFrame);
  graph->addWidget(FDepth);
  graph->addWidget(FRSILayout);
  graph->addStretch(1);
  graph->addWidget(FTime);
  FColumn->addWidget(FGraphLayout);

  FChartsLayout = TrendsBlock(FContent, "ChartsLayout");
  auto* charts = new QVBoxLayout(FChartsLayout);
  charts->setContentsMargins(0, 0, 0, 0);
  charts->setSpacing(0);
  auto* candlesCharts = FCandlesChartsLayout = TrendsBlock(FChartsLayout, "CandelsChartsLayout");
  auto* candlesColumn = new QVBoxLayout(candlesCharts);
  candlesColumn->setContentsMargins(0, 0, 0, 0);
  auto* indicators = TrendsBlock(candlesCharts, "IndicatorsLayout");
  indicators->hide();
  candlesColumn->addWidget(indicators);
  FCandlesLayout = TrendsBlock(candlesCharts, "CandelsLayout");
  candlesColumn->addWidget(FCandlesLayout, 1);
  // Both chart blocks have a fixed height, and SelectChartTab gives FChartsLayout the height of
  // the one it shows.
  candlesCharts->setFixedHeight(kCandlesHeight);
  FDepthLayout = TrendsBlock(FChartsLayout, "DepthChartLayout");
  FDepthLayout->setFixedHeight(kDepthHeight);
  charts->addWidget(candlesCharts);
  charts->addWidget(FDepthLayout);
  FColumn->addWidget(FChartsLayout);

  FInfoPanel = new TDEXInfoPanelFrame(FContent);
  FColumn->addWidget(FInfoPanel);

  FTabsLayout = TrendsBlock(FContent, "OrderBookAndHistoryUpLayout");
  auto* tabs = new QHBoxLayout(FTabsLayout);
  tabs->setContentsMargins(0, 0, 0, 0);
  tabs->setSpacing(0);
  FOrderBookText = new TTextButton("OrderBookText", FTabsLayout);
  FOrderBookText->SetText(GetText(Text::OrderBook));
  FMarketHistoryText = new TTextButton("MarketHistoryText", FTabsLayout);
  FMarketHistoryText->SetText(GetText(Text::MarketHistory));
  // Each caption as wide as its text, one at each end: the translations differ too much for
  // fixed halves.
  tabs->addWidget(FOrderBookText);
  tabs->addStretch(1);
  tabs->addWidget(FMarketHistoryText);
  FColumn->addWidget(FTabsLayout);

  auto* tradingData = TrendsBlock(FContent, "TradingDataLayout");
  tradingData->setFixedHeight(kTradingDataHeight);
  auto* tradingColumn = new QVBoxLayout(tradingData);
  tradingColumn->setContentsMargins(0, 0, 0, 0);
  FOrderBookRectangle = TrendsBlock(tradingData, "OrderBookRectangle");
  auto* bookColumn = new QVBoxLayout(FOrderBookRectangle);
  bookColumn->setContentsMargins(kDataPadSide, kDataPadTop, kDataPadSide, kDataPadTop);
  auto* book = TrendsBlock(FOrderBookRectangle, "OrderBookLayout");
  auto* bookRow = new QHBoxLayout(book);
  bookRow->setContentsMargins(0, 0, 0, 0);
  bookRow->setSpacing(0);
  FBuyBook = new TOrderBookView(true, "BuyOrderBookVertScrollBox", book);
  FSellBook = new TOrderBookView(false, "SellOrderBookVertScrollBox", book);
  bookRow->addWidget(FBuyBook, 1);
  bookRow->addWidget(FSellBook, 1);
  bookColumn->addWidget(book, 1);
  FNoData = MakeLabel(FOrderBookRectangle, "NoDataText", false);
  FNoData->setText(Q(GetText(Text::NoData)));
  FNoData->setProperty("type", "subhead");
  FNoData->setAlignment(Qt::AlignCenter);
  // Hidden until FillBook runs and finds both sides of the book empty.
  FNoData->hide();
  bookColumn->addWidget(FNoData);
  FMarketHistoryRectangle = TrendsBlock(tradingData, "MarketHistoryRectangle");
  auto* historyColumn = new QVBoxLayout(FMarketHistoryRectangle);
  historyColumn->setContentsMargins(kDataPadSide, kDataPadTop, kDataPadSide, kDataPadTop);
  auto* header = TrendsBlock(FMarketHistoryRectangle, "MarketHistoryHeaderLayout");
  auto* headerRow = new QHBoxLayout(header);
  headerRow->setContentsMargins(0, 0, 0, 0);
  const std::pair<const char*, int> headers[] = {
      {"TimeText", Text::Time}, {"PriceText", Text::Price}, {"QuantityText", Text::Quantity}};
  for (const auto& [name, text] : headers) {
    QLabel* label = MakeLabel(header, name, false);
    label->setText(Q(GetText(text)));
    label->setProperty("type", "label");
    label->setProperty("tone", "text2");
    headerRow->addWidget(label, 1);
  }
  historyColumn->addWidget(header);
  FTradesBox = new QScrollArea(FMarketHistoryRectangle);
  FTradesBox->setObjectName("TradesVertScrollBox");
  FTradesBox->setWidgetResizable(true);
  FTradesBox->setFrameShape(QFrame::NoFrame);
  FTradesBox->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FTradesBox->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  FTradesColumn = new QWidget;
  FTradesColumn->setObjectName("TradesColumn");
  auto* tradesColumn = new QVBoxLayout(FTradesColumn);
  tradesColumn->setContentsMargins(0, 0, 0, 0);
  tradesColumn->setSpacing(0);
  // The stretch has to stay last: SetDEXHistoryTrades inserts its rows above it, which holds a
  // short list at the top.
  tradesColumn->addStretch(1);
  FTradesBox->setWidget(FTradesColumn);
  historyColumn->addWidget(FTradesBox, 1);
  tradingColumn->addWidget(FOrderBookRectangle);
  tradingColumn->addWidget(FMarketHistoryRectangle);
  FColumn->addWidget(tradingData);
  FColumn->addStretch(1);

  // Goes into FFormLayout, not FColumn, so the bar is not part of the content that scrolls.
  FBuySell = new TDEXBuySellFirstlFrame(this);
  FFormLayout->addWidget(FBuySell);
  // SetPairs raises FFlagFindPair when its list holds the pair; while the flag is down, a tap on
  // buy or sell does nothing.
  FBuySell->OnBuy = [this] {
    if (FFlagFindPair) FBuySell->BuyRectangleClick();
  };
  FBuySell->OnSell = [this] {
    if (FFlagFindPair) FBuySell->SellRectangleClick();
  };

  connect(FTimeInterval, &QPushButton::clicked, this, [this] { lblTimeIntervalClick(); });
  connect(FDepth, &QPushButton::clicked, this, [this] { lblDepthClick(); });
  connect(FRSI, &QPushButton::clicked, this, [this] { lblRSIClick(); });
  connect(FOrderBookText, &QPushButton::clicked, this, [this] { OrderBookTextClick(); });
  connect(FMarketHistoryText, &QPushButton::clicked, this, [this] { MarketHistoryTextClick(); });
  setTabOrder(FTimeInterval, FDepth);
  setTabOrder(FDepth, FOrderBookText);
  setTabOrder(FOrderBookText, FMarketHistoryText);
  setTabOrder(FMarketHistoryText, FBuyBook);
  setTabOrder(FBuyBook, FSellBook);

  MakeCharts();
  SelectChartTab(false);
  SelectDataTab(false);
}

// Sets up both charts without data; SetCandles, CandleUpdate and FillBook fill the series later.
// The label callbacks capture the form and look up FTimeframe and FDexPairConfig at each call, so
// a change of either needs a redraw but no new callback.
void TDEXTrendsForm::MakeCharts() {
  FChartControlCandles = new chart::TxxChartControl(FCandlesLayout);
  FChartControlCandles->setObjectName("ChartControlCandles");
  auto* candlesLayout = new QVBoxLayout(FCandlesLayout);
  candlesLayout->setContentsMargins(0, 0, 0, 0);
  {
    // The inner braces end the bracket's life once the chart is set up, before the chart goes into
    // its layout.
    const auto bracket = FChartControlCandles->UpdateBracket();
    auto& chart = FChartControlCandles->Chart();
    chart.SetPadding(QMarginsF(kChartPadding, kChartPadding, kChartPadding, kChartPadding));
    // The page's own colour: the chart then keeps its picture between repaints.
    chart.SetBackground(TrendsColor(tok::color::page));
    auto& x = FChartControlCandles->AxisX();
    x.SetDataType(chart::TxxChartDataType::Time);
    x.AllowScale = true;
    ConfigureTrendsAxis(x);
    // A timeframe outside 1 to 12 has no format, and then the chart's own text stands.
    x.OnGetTickLabelText = [this](chart::TxxChartCustomAxis&, QString& Text, double Value) {
      if (!TimeLabelFormat(FTimeframe).isEmpty()) Text = TimeLabel(Value);
    };
    auto& y = FChartControlCandles->AxisY();
    y.SetAlignment(chart::TxxChartAxisAlignment::Far);
    // A starting value; SetCandles replaces it with one worked out from the lowest price.
    y.Range().SetWholeMin(0.01);
    ConfigureTrendsAxis(y);
    y.OnGetTickLabelText = [this](chart::TxxChartCustomAxis&, QString& Text, double Value) {
      Text = TrendsFixed(Value, LabelDecimals(FDexPairConfig.MinCounter));
    };
    // Volumes get a scale of their own, hidden from view, because they bear no relation to the
    // prices on the visible one.
    auto& volume = FChartControlCandles->SecondaryAxisY();
    volume.SetVisible(false);
    volume.SetAlignment(chart::TxxChartAxisAlignment::Far);
    volume.Range().SetSideMargin(0);
    CandleSeries = FChartControlCandles->AddSeries<chart::TxxChartCandleSeries>();
    CandleSeries->BearishColor = TrendsColor(tok::color::candleBear);
    CandleSeries->BullishColor = TrendsColor(tok::color::candleBull);
    BarSeries = FChartControlCandles->AddSeries<chart::TxxChartTrendBarSeries>();
    BarSeries->BearishColor = TrendsColor(tok::color::volumeBear);
    BarSeries->BullishColor = TrendsColor(tok::color::volumeBull);
    // Ties the bars to the volume scale; measured against the price axis they would lose their
    // place at the foot of the chart.
    BarSeries->SetAxisY(&volume);
  }
  candlesLayout->addWidget(FChartControlCandles);
  FNoCandles = new QLabel(Q(GetText(Text::NoData)), FCandlesLayout);
  FNoCandles->setObjectName("NoCandlesLabel");
  FNoCandles->setAlignment(Qt::AlignCenter);
  FNoCandles->setWordWrap(true);
  Style::set(FNoCandles, "tone", "text2");
  candlesLayout->addWidget(FNoCandles);
  // No candles have come yet, so the label stands in for the chart.
  ShowCandlesOrNoData(false);

  FChartControlVolumes = new chart::TxxChartControl(FDepthLayout);
  FChartControlVolumes->setObjectName("ChartControlVolumes");
  auto* depthLayout = new QVBoxLayout(FDepthLayout);
  depthLayout->setContentsMargins(0, 0, 0, 0);
  {
    const auto bracket = FChartControlVolumes->UpdateBracket();
    FChartControlVolumes->Chart().SetPadding(
        QMarginsF(kChartPadding, kChartPadding, kChartPadding, kChartPadding));
    FChartControlVolumes->Chart().SetBackground(TrendsColor(tok::color::page));
    auto& x = FChartControlVolumes->AxisX();
    x.SetDataType(chart::TxxChartDataType::Float);
    // Holds until FillBook works out a step from the book's price range.
    x.SetStep(1);
    x.Range().SetSideMargin(0);
    x.AllowScale = true;
    ConfigureTrendsAxis(x);
    // Prices on this axis take their decimals from the counter step, amounts on the other axis
    // from the base step.
    x.OnGetTickLabelText = [this](chart::TxxChartCustomAxis&, QString& Text, double Value) {
      Text = TrendsFixed(Value, LabelDecimals(FDexPairConfig.MinCounter));
    };
    auto& y = FChartControlVolumes->AxisY();
    y.SetDataType(chart::TxxChartDataType::Float);
    y.SetAlignment(chart::TxxChartAxisAlignment::Far);
    y.Range().SetSideMargin(0);
    ConfigureTrendsAxis(y);
    y.OnGetTickLabelText = [this](chart::TxxChartCustomAxis&, QString& Text, double Value) {
      Text = TrendsFixed(Value, LabelDecimals(FDexPairConfig.MinBase));
    };
    AreaSeriesBuying = FChartControlVolumes->AddSeries<chart::TxxChatAreaSeries>();
    AreaSeriesBuying->Color = TrendsColor(tok::color::dexUp);
    AreaSeriesBuying->AreaColor = TrendsColor(tok::color::depthBuyArea);
    AreaSeriesSelling = FChartControlVolumes->AddSeries<chart::TxxChatAreaSeries>();
    AreaSeriesSelling->Color = TrendsColor(tok::color::candleBear);
    AreaSeriesSelling->AreaColor = TrendsColor(tok::color::depthSellArea);
  }
  depthLayout->addWidget(FChartControlVolumes);
}

// Keeps the count within 0 to 10, whatever StepDecimals answers, as TrendsFixed uses it both as a
// power of ten and as the number of decimals to print.
int TDEXTrendsForm::LabelDecimals(long double Step) {
  // A step of 1 or more, or none yet, reads as whole numbers; a step's text has at most ten.
  return std::clamp(StepDecimals(Step), 0, kMaxLabelDecimals);
}

// Values 1 to 6 (1m to 2h) show the clock, 7 and 8 (4h, 6h) day and month, 9 to 11 (12h to 1W) add
// the year, and 12 shows month and year. Qt reads MM as the month and mm as minutes, so the case
// matters. The empty result for other values tells the axis callback to leave the label alone.
QString TDEXTrendsForm::TimeLabelFormat(uint8_t Timeframe) {
  if (Timeframe >= 1 && Timeframe <= 6) return QString("HH") + TrendsTimeSeparator() + "mm";
  if (Timeframe == 7 || Timeframe == 8) return "dd.MM";
  if (Timeframe >= 9 && Timeframe <= 11) return "dd.MM.yy";
  if (Timeframe == 12) return "MM.yyyy";
  return {};
}

// A finite value outside years 1 to 9999 also ends up empty, since QLocale turns an invalid date
// into an empty string.
QString TDEXTrendsForm::TimeLabel(double Value) const {
  if (!std::isfinite(Value)) return {};
  return QLocale().toString(TrendsDateTime(Value), TimeLabelFormat(FTimeframe));
}

bool TDEXTrendsForm::IsActiveForm() const {
  // The cast gives null both for a null UI and for a shell of another type. Either way the form
  // counts as not in front, and SetStatusOnline and TradingAlert do nothing.
  auto* shell = dynamic_cast<TUICore*>(norvex::UI.get());
  return shell && shell->CurrentForm() == this;
}

// Sends FPeriod, FBegin and FEnd as they stand, so a caller that wants another range sets them
// first; SetStatusOnline leaves them and so asks for the last range again.
void TDEXTrendsForm::RequestPair() {
  WithCore([&](IAppCore& core) {
    const std::string pair = P();
    core.DEXRequestPairConfig(pair);
    core.DEXRequestSubscription(pair);
    core.DEXRequestCandles(pair, FPeriod, FBegin, FEnd);
    core.DEXRequestTrades(pair);
  });
}

void TDEXTrendsForm::FormShow() {
  // Zero marks the live figures as absent: RefreshInfoPanel then shows those of the pair until an
  // update brings a ratio.
  FDexCandleUpdate.Ratio = 0;
  // With the flag down, the SetStatusOnline call below returns at once, so the requests go out
  // only from the end of this method.
  FlagDisconnect = false;
  WithCore([&](IAppCore& core) {
    if (core.IsDEXReady()) {
      SetStatusOnline();
    } else {
      SetStatusOffline();
      core.SetDEXReady("Error");
    }
    // Asked for even without a pair. The answer reaches SetPairs, which decides FFlagFindPair
    // anew.
    core.DEXRequestPairs();
    if (FDexPair.SymbolBase.empty() || FDexPair.SymbolCounter.empty()) {
      FFlagFindPair = false;
      // Leaves just the lambda: without both symbols there is nothing to subscribe to.
      return;
    }
    // Timeframe 5, "1h", is period 4 for the core.
    FPeriod = FTimeframe - 1;
    FBegin = kFirstCandle;
    FEnd = kLastCandle;
    RequestPair();
  });
}

// FDexPair is replaced first, because RefreshInfoPanel at the end reads it, and the candle range
// is reset before RequestPair sends it.
void TDEXTrendsForm::SetPair(const TDexPair& DexPair) {
  FDexPair = DexPair;
  FBuySell->SetPair(DexPair);
  FPeriod = FTimeframe - 1;
  FBegin = kFirstCandle;
  FEnd = kLastCandle;
  RequestPair();
  RefreshInfoPanel();
}

void TDEXTrendsForm::SetPairs(const TDexPairs& DexPairs) {
  // Lowered before the search, so a pair gone from the new list turns the buy and sell bar off.
  FFlagFindPair = false;
  for (const TDexPair& pair : DexPairs)
    if (pair.SymbolBase == FDexPair.SymbolBase && pair.SymbolCounter == FDexPair.SymbolCounter) {
      // Takes over the list's newer figures. The symbols are the same, so the comparison still
      // holds for the rest of the loop, and among duplicates the last one stays.
      FDexPair = pair;
      FFlagFindPair = true;
      RefreshInfoPanel();
    }
  // Runs with or without a match; without one it shows the last trade time already held.
  FTime->setText(DexLongTime(FDexPair.TimeLastTrade));
}

void TDEXTrendsForm::ShowCandlesOrNoData(bool Any) {
  FChartControlCandles->setVisible(Any);
  FNoCandles->setVisible(!Any);
}

void TDEXTrendsForm::SetCandles(const std::string& APair, int32_t APeriod, int32_t ABegin,
                                int32_t AEnd, const TDexCandles& DexCandles) {
  if (APair != P()) return;
  // The answer's own period is kept, since CandleUpdate lets in only updates of FPeriod.
  FPeriod = APeriod;
  FBegin = ABegin;
  FEnd = AEnd;
  FDexCandles = DexCandles;
  // The answer's range may promise more candles than it carries: only those present count.
  const int64_t promised = static_cast<int64_t>(AEnd) - ABegin + 1;
  // A range of 0 to 99 promises 100; if 60 came, n is 60. A reversed range turns negative and
  // clamps to 0. The sum is done in 64 bits, so extreme bounds cannot overflow it.
  const size_t n = static_cast<size_t>(
      std::clamp<int64_t>(promised, 0, static_cast<int64_t>(DexCandles.size())));
  const auto bracket = FChartControlCandles->UpdateBracket();
  ShowCandlesOrNoData(n > 0);
  // The emptied series also keep CandleUpdate from replacing a candle, as it checks the point
  // count first. The scales stay as they were.
  if (n == 0) {
    CandleSeries->Clear();
    BarSeries->Clear();
    return;
  }
  // Newest first, as the answer should list them: a server that lists them otherwise would
  // turn the time axis's margins inside out and have the live update replace an old candle.
  std::vector<const TDexCandle*> order(n);
  // Pointers are sorted instead of whole candles; they point into DexCandles and are used only
  // during this call.
  for (size_t i = 0; i < n; ++i) order[i] = &DexCandles[i];
  // A NaN compares false with everything, which would break the ordering std::stable_sort
  // requires. As minus infinity it sorts to the end, among the oldest.
  const auto time = [](const TDexCandle* Candle) {
    return std::isnan(Candle->DateTime) ? -std::numeric_limits<double>::infinity()
                                        : Candle->DateTime;
  };
  std::stable_sort(order.begin(), order.end(),
                   [&](const TDexCandle* A, const TDexCandle* B) { return time(A) > time(B); });
  const TDexCandle& newest = *order[0];
  const TDexCandle& oldest = *order[n - 1];
  const double span = newest.DateTime - oldest.DateTime;
  auto& x = FChartControlCandles->AxisX();
  // Six daily candles span 5 days: the step comes to a hair over 1 day, and the margin of 5 / 6 /
  // 2, about 0.42 of a day, leaves room for nearly half a candle at the ends.
  x.SetStep(span / kTimeLabels + kTimeStepNudge);
  x.Range().SetSideMargin(span / static_cast<double>(n) / 2);
  // A chart 300 wide gives 20 candles 15 - 4 = 11 each. With 100 candles 3 - 4 would be negative,
  // so the bar stays at 1.
  BarSeries->BarWidth =
      std::max(kLeastBarWidth, FChartControlCandles->width() / static_cast<double>(n) - kBarGap);
  // Seeded from a real candle, because a start at 0 would remain the minimum of positive prices.
  FPriceMax = static_cast<double>(oldest.Max);
  FPriceMin = static_cast<double>(oldest.Min);
  double largestVolume = 0;
  std::vector<TxxChartCandleDataPoint> candles;
  std::vector<TxxChartTrendBarDataPoint> bars;
  candles.reserve(n);
  bars.reserve(n);
  // Goes from the oldest to the newest, so the points are stored in rising time and the last pass
  // leaves the newest candle in CandleData and BarData for CandleUpdate. Testing i before the
  // decrement ends the loop at 0; an unsigned i would pass any test for >= 0.
  for (size_t i = n; i-- > 0;) {
    const TDexCandle& candle = *order[i];
    CandleData = {candle.DateTime, static_cast<double>(candle.Min), static_cast<double>(candle.Max),
                  static_cast<double>(candle.Open), static_cast<double>(candle.Close)};
    candles.push_back(CandleData);
    FPriceMax = std::max(FPriceMax, CandleData.High);
    FPriceMin = std::min(FPriceMin, CandleData.Low);
    // A close equal to the open counts as bearish, here and in CandleUpdate.
    BarData = {candle.DateTime, static_cast<double>(candle.Volume),
               candle.Close > candle.Open ? TxxChartCandleStickTrend::Bullish
                                          : TxxChartCandleStickTrend::Bearish};
    bars.push_back(BarData);
    largestVolume = std::max(largestVolume, BarData.Value);
  }
  CandleSeries->SetPoints(candles);
  BarSeries->SetPoints(bars);
  auto& y = FChartControlCandles->AxisY();
  // The top fits the highest price exactly; the extra room is added below only.
  y.Range().SetWholeMax(FPriceMax);
  y.Range().SetWholeMin(FPriceMin - kVolumeRoom * (FPriceMax - FPriceMin));
  // A largest volume of 30 puts the top at 150.
  FChartControlCandles->SecondaryAxisY().Range().SetWholeMax(largestVolume / kVolumeShare);
}

// Redraws the newest candle and leaves the number of candles as it was: the last point is deleted
// and one is added with the Argument that CandleData still holds, so it keeps its place on the
// time axis.
void TDEXTrendsForm::CandleUpdate(const TDexCandleUpdate& DexCandleUpdate) {
  if (DexCandleUpdate.Pair != P() || DexCandleUpdate.Period != FPeriod) return;
  // Stored even when there is no candle to replace, because the info panel refreshed at the end
  // reads it.
  FDexCandleUpdate = DexCandleUpdate;
  // Before any candle there is none to replace: the chart waits for the candle answer.
  if (CandleSeries->GetPointCount() > 0) {
    CandleSeries->DeletePoint(CandleSeries->GetPointCount() - 1);
    if (BarSeries->GetPointCount() > 0) BarSeries->DeletePoint(BarSeries->GetPointCount() - 1);
    const auto bracket = FChartControlCandles->UpdateBracket();
    CandleData.Low = static_cast<double>(DexCandleUpdate.Min);
    CandleData.High = static_cast<double>(DexCandleUpdate.Max);
    CandleData.Close = static_cast<double>(DexCandleUpdate.Ratio);
    CandleData.Open = static_cast<double>(DexCandleUpdate.Open);
    // Between candle answers the price range can only widen; SetCandles works it out afresh.
    FPriceMax = std::max(FPriceMax, CandleData.High);
    FPriceMin = std::min(FPriceMin, CandleData.Low);
    CandleSeries->AddPoint(CandleData);
    BarData.Argument = CandleData.Argument;
    BarData.Value = static_cast<double>(DexCandleUpdate.Volume);
    BarData.Trend = CandleData.Close > CandleData.Open ? TxxChartCandleStickTrend::Bullish
                                                       : TxxChartCandleStickTrend::Bearish;
    BarSeries->AddPoint(BarData);
    auto& y = FChartControlCandles->AxisY();
    y.Range().SetWholeMax(FPriceMax);
    y.Range().SetWholeMin(FPriceMin - kVolumeRoom * (FPriceMax - FPriceMin));
    auto& volume = FChartControlCandles->SecondaryAxisY().Range();
    // A volume of 40 asks for a top of 200 and raises one of 150. A smaller volume leaves the
    // scale alone, since an older bar may be the tallest.
    const double volumeMax = BarData.Value / kVolumeShare;
    if (volumeMax > volume.WholeMax()) volume.SetWholeMax(volumeMax);
  }
  RefreshInfoPanel();
}

void TDEXTrendsForm::OrderBookFilling(const std::string& APair, const TDexOrderBook& DexOrderBook) {
  if (APair != P()) return;
  // Kept whole, so SetPairConfig can fill the book again without a new answer.
  FDexOrderBook = DexOrderBook;
  FillBook();
}

// Works only from the stored book, pair and config, so it can be run again after a change to any
// of them.
void TDEXTrendsForm::FillBook() {
  const auto& buys = FDexOrderBook.Buy;
  const auto& sells = FDexOrderBook.Sell;
  const bool empty = buys.empty() && sells.empty();
  // One pass per side: the depth chart's points (one per line as received, no running sums)
  // and the book's extremes. The chart works in doubles, so the extremes are taken in them too.
  double minAmount = 0, maxAmount = 0, minPrice = 0, maxPrice = 0;
  // front() on an empty vector is undefined, so the seeds are taken only when a side has a line.
  // As with the candles, they come from real data and not from 0.
  if (!empty) {
    const TDexLineBook& first = buys.empty() ? sells.front() : buys.front();
    minAmount = maxAmount = static_cast<double>(first.Amount);
    minPrice = maxPrice = static_cast<double>(first.Price);
  }
  // Besides returning its points, the lambda widens the four extremes it holds by reference, so
  // they are complete only after both sides have gone through it.
  const auto points = [&](const std::vector<TDexLineBook>& Lines) {
    std::vector<TxxChartDataPoint> out(Lines.size());
    for (size_t i = 0; i < Lines.size(); ++i) {
      const double amount = static_cast<double>(Lines[i].Amount);
      const double price = static_cast<double>(Lines[i].Price);
      out[i] = {price, amount};
      minAmount = std::min(minAmount, amount);
      maxAmount = std::max(maxAmount, amount);
      minPrice = std::min(minPrice, price);
      maxPrice = std::max(maxPrice, price);
    }
    return out;
  };
  const std::vector<TxxChartDataPoint> buyPoints = points(buys);
  const std::vector<TxxChartDataPoint> sellPoints = points(sells);
  // Both sides get the same maximum: with 5 as the largest buy and 20 as the largest sell, each is
  // filled with 20.
  FBuyBook->Model().Fill(FDexPair, FDexPairConfig, buys, maxAmount);
  FSellBook->Model().Fill(FDexPair, FDexPairConfig, sells, maxAmount);
  FNoData->setVisible(empty);

  const auto bracket = FChartControlVolumes->UpdateBracket();
  // An empty book leaves the axes as they were, while SetPoints below still clears both areas.
  if (!empty) {
    auto& x = FChartControlVolumes->AxisX();
    // For prices from 1.00 to 4.17, 3.17 * 20 is 63.4, cut to 63, and the step is 0.63.
    x.SetStep(std::trunc((maxPrice - minPrice) * kDepthStepScale) / kDepthStepDivisor);
    x.Range().SetWholeMax(maxPrice);
    x.Range().SetWholeMin(minPrice);
    auto& y = FChartControlVolumes->AxisY();
    y.SetStep(std::trunc((maxAmount - minAmount) * kDepthStepScale) / kDepthStepDivisor);
    y.Range().SetWholeMax(maxAmount);
    y.Range().SetWholeMin(minAmount);
  }
  AreaSeriesBuying->SetPoints(buyPoints);
  AreaSeriesSelling->SetPoints(sellPoints);
}

void TDEXTrendsForm::SetDEXHistoryTrades(const std::string& APair, const TDexTrades& DexTrades) {
  if (APair != P()) return;
  // The cast relies on the constructor having given FTradesColumn a QVBoxLayout.
  auto* column = static_cast<QVBoxLayout*>(FTradesColumn->layout());
  // findChildren returns a list of its own, so rows can be deleted while it is walked. A deleted
  // widget drops out of its layout, and the stretch remains.
  for (TDEXTradeFrame* row :
       FTradesColumn->findChildren<TDEXTradeFrame*>(Qt::FindDirectChildrenOnly))
    delete row;
  int at = 0;
  for (const TDexTrade& trade : DexTrades) {
    auto* row = new TDEXTradeFrame(FTradesColumn);
    // NameIndex runs on from one refill to the next, so new rows do not take over the names of
    // deleted ones.
    row->setObjectName("TradeFrame" + QString::number(NameIndex++));
    row->SetTrade(trade);
    // Counting up from 0 keeps the trades in the answer's order and above the stretch.
    column->insertWidget(at++, row);
  }
}

void TDEXTrendsForm::SetPairConfig(const TDexPairConfig& DexPairConfig) {
  if (DexPairConfig.Pair != P()) return;
  FDexPairConfig = DexPairConfig;
  // The rows are filled with the config as well, so a book that came before it has to be filled
  // again.
  FillBook();
  // The axis labels take their decimals from the steps.
  FChartControlCandles->Chart().Changed();
  FChartControlVolumes->Chart().Changed();
}

void TDEXTrendsForm::RefreshInfoPanel() {
  FPairText->setText(Q(P()));
  // Price and volume switch together and so come from one source; high, low and percent are taken
  // from FDexPair either way.
  const bool live = FDexCandleUpdate.Ratio != 0;
  const long double price = live ? FDexCandleUpdate.Ratio : FDexPair.Ratio;
  const long double volume = live ? FDexCandleUpdate.Volume : FDexPair.Volume;
  WithCore([&](IAppCore& core) {
    const std::string& counter = FDexPair.SymbolCounter;
    FInfoPanel->PriceText()->SetAmount(Q(core.FormatAmount(counter, false, price)));
    // A price of 0.5 at a rate of 2 is shown as 1 dollar. Without a positive rate the field is
    // left blank instead of showing zero.
    const long double rate = core.GetRate(counter, "USD");
    FInfoPanel->SetUSD(rate > 0 ? Q(FormatDollars(rate * price)) : QString());
    FInfoPanel->lblVolValue()->setText(Q(FloatToStrDigitsLocal(volume, kTrendsDigits)));
    FInfoPanel->lblHighValue()->setText(
        Q(PairExtreme(counter, FDexPair.Max, FDexPair.Min, FDexPair.Max)));
    FInfoPanel->lblLowValue()->setText(
        Q(PairExtreme(counter, FDexPair.Max, FDexPair.Min, FDexPair.Min)));
    // A change of exactly 0 is grouped with the rises.
    const bool falling = FDexPair.Percent < 0;
    FInfoPanel->SetPercent(FDexPair.Percent);
    FInfoPanel->SetMarketSort(falling ? 0 : 1);
  });
}

void TDEXTrendsForm::SetStatusOnline() {
  if (!IsActiveForm() || !FlagDisconnect) return;
  // Lowered before the login, so another call without a new disconnection does not connect again.
  FlagDisconnect = false;
  WithCore([&](IAppCore& core) {
    core.DEXConnectAndLogin();
    RequestPair();
  });
}

// Asks for the trades anew, and the rows change when SetDEXHistoryTrades gets the answer. A form
// that is not in front skips this, as FormShow requests them when the form comes back.
void TDEXTrendsForm::TradingAlert() {
  if (!IsActiveForm()) return;
  WithCore([&](IAppCore& core) { core.DEXRequestTrades(P()); });
}

void TDEXTrendsForm::SetIndicator(uint8_t AIndicator) {
  // Stored even outside 1 to 3, where the caption stays as it was; 2 reads "EMA".
  FIndicator = AIndicator;
  if (AIndicator >= 1 && static_cast<size_t>(AIndicator) <= std::size(kIndicatorNames))
    FRSI->SetText(kIndicatorNames[AIndicator - 1]);
}

// Value 5 gives the caption "1h" and period 4. From here on, updates of another period are
// dropped, while the former candles stay on the chart until SetCandles gets the answer. Only
// candles are requested, since the trades and the pair's config do not depend on the timeframe.
void TDEXTrendsForm::SetTimeframe(uint8_t ATimeframe) {
  FTimeframe = ATimeframe;
  if (ATimeframe >= 1 && static_cast<size_t>(ATimeframe) <= std::size(kTimeframeCaptions))
    FTimeInterval->SetText(kTimeframeCaptions[ATimeframe - 1]);
  FPeriod = FTimeframe - 1;
  FBegin = kFirstCandle;
  FEnd = kLastCandle;
  WithCore([&](IAppCore& core) { core.DEXRequestCandles(P(), FPeriod, FBegin, FEnd); });
}

void TDEXTrendsForm::lblTimeIntervalClick() {
  // From the depth tab a click only brings the candles back; with the candles showing it opens the
  // chooser.
  if (!FDepthSelected) {
    if (UI) UI->ShowDEXTimeframes(FTimeframe);
    return;
  }
  SelectChartTab(false);
}

void TDEXTrendsForm::lblDepthClick() {
  SelectChartTab(true);
}

void TDEXTrendsForm::lblRSIClick() {
  if (UI) UI->ShowDEXIndicators(FIndicator);
}

void TDEXTrendsForm::OrderBookTextClick() {
  SelectDataTab(false);
}

void TDEXTrendsForm::MarketHistoryTextClick() {
  SelectDataTab(true);
}

// FDepthSelected has to change together with the visible block, because lblTimeIntervalClick goes
// by it to choose between switching the tab and opening the chooser.
void TDEXTrendsForm::SelectChartTab(bool Depth) {
  FDepthSelected = Depth;
  FTimeInterval->SetState("selected", Depth ? "false" : "true");
  FDepth->SetState("selected", Depth ? "true" : "false");
  // The drop-down glyph is lit while the timeframe tab opens the chooser.
  Style::set(FIntervalGlyph, "tone", Depth ? "text2" : "text");
  FCandlesChartsLayout->setVisible(!Depth);
  FDepthLayout->setVisible(Depth);
  // The blocks are 214 and 348 high, so the container follows the visible one and the page below
  // it moves up or down.
  FChartsLayout->setFixedHeight(Depth ? kDepthHeight : kCandlesHeight);
}

// The book and the history share one block of fixed height, so switching between them moves
// nothing else on the page.
void TDEXTrendsForm::SelectDataTab(bool History) {
  FOrderBookText->SetState("selected", History ? "false" : "true");
  FMarketHistoryText->SetState("selected", History ? "true" : "false");
  FOrderBookRectangle->setVisible(!History);
  FMarketHistoryRectangle->setVisible(History);
}

}  // namespace norvex::ui
