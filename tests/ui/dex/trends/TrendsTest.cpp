// The trends screen: the requests it makes, candles and live updates on the chart, the order
// book and its depth chart, the market history, the tabs and the buy and sell buttons.
#include <QLabel>
#include <QPushButton>

#include "../DexFixture.h"
#include "ui/chart/ChartControl.h"
#include "ui/dex/DexScreens.h"
#include "ui/dex/trading/BookRows.h"
#include "ui/dex/trading/BuySellBars.h"
#include "ui/dex/trading/InfoPanel.h"
#include "ui/dex/trading/TradeRow.h"
#include "ui/dex/trends/TrendsForm.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui::test {
namespace {

using chart::TxxChartCandleStickTrend;
using ::testing::_;
using ::testing::AnyNumber;
using ::testing::Return;

// 2026-12-17, as a date-time value.
const double kTrendsDay = static_cast<double>(QDate(1899, 12, 30).daysTo(QDate(2026, 12, 17)));
// Date-time values count days, so a minute is 1/1440.
constexpr double kMinute = 1.0 / 1440;

// The low and high lie one outside the body: Open 10 and Close 11 give 9 and 12.
TDexCandle MakeCandle(double Time, long double Open, long double Close, long double Volume) {
  TDexCandle candle;
  candle.DateTime = Time;
  candle.Open = Open;
  candle.Close = Close;
  candle.Min = std::min(Open, Close) - 1;
  candle.Max = std::max(Open, Close) + 1;
  candle.Volume = Volume;
  return candle;
}

// Newest first, one a minute, each rising by one.
TDexCandles MakeCandles(int Count) {
  // MakeCandles(3) gives opens 10, 9, 8, closes 11, 10, 9 and volumes 5, 6, 7. The newest candle
  // therefore has the highest High, and the oldest has the lowest Low and the largest volume; the
  // expected ranges below rest on this.
  TDexCandles candles;
  for (int i = 0; i < Count; ++i)
    candles.push_back(MakeCandle(kTrendsDay + 0.5 - i * kMinute, 10 - i, 11 - i, 5 + i));
  return candles;
}

// Holds the form directly, without a shell: answers are fed in by calling its methods, requests
// are checked on the mock Core and calls to other screens on the recording Ui.
class TrendsTest : public DexTest {
 protected:
  void SetUp() override {
    DexTest::SetUp();
    Form = std::make_unique<TDEXTrendsForm>();
  }
  void TearDown() override {
    Form.reset();
    DexTest::TearDown();
  }
  // The screen showing A/K, its opening requests done.
  void ShowPair() {
    // Lets the opening requests pass, then drops the expectation, so that a test's own counts
    // start from zero. Defaults set with ON_CALL stay in place.
    EXPECT_CALL(*Core, DEXRequestCandles(_, _, _, _)).Times(AnyNumber());
    Form->SetPair(MakePair("A", "K", 2));
    ::testing::Mock::VerifyAndClearExpectations(Core.get());
  }
  QString AxisLabel(chart::TxxChartCustomAxis& Axis, double Value) {
    // The handler gets the text by reference. A result of "axis" therefore means that it left the
    // label alone.
    QString text = "axis";
    Axis.OnGetTickLabelText(Axis, text, Value);
    return text;
  }
  std::unique_ptr<TDEXTrendsForm> Form;
};

TEST_F(TrendsTest, OpeningAsksForThirtyOneMinuteCandles) {
  // The counts are totals over SetPair and show below.
  EXPECT_CALL(*Core, DEXRequestPairConfig("A/K")).Times(2);
  EXPECT_CALL(*Core, DEXRequestSubscription("A/K")).Times(2);
  EXPECT_CALL(*Core, DEXRequestCandles("A/K", 0, 0, 30)).Times(2);
  EXPECT_CALL(*Core, DEXRequestTrades("A/K")).Times(2);
  // With the core ready, SetDEXReady must not be called; the next test takes the opposite branch.
  EXPECT_CALL(*Core, IsDEXReady()).WillOnce(Return(true));
  EXPECT_CALL(*Core, DEXRequestPairs());
  EXPECT_CALL(*Core, SetDEXReady(_)).Times(0);
  Form->SetPair(MakePair("A", "K"));
  Form->show();
}

TEST_F(TrendsTest, ShowingWithoutAPairAsksOnlyForPairs) {
  EXPECT_CALL(*Core, IsDEXReady()).WillOnce(Return(false));
  EXPECT_CALL(*Core, SetDEXReady("Error"));
  EXPECT_CALL(*Core, DEXRequestPairs());
  EXPECT_CALL(*Core, DEXRequestCandles(_, _, _, _)).Times(0);
  Form->show();
}

TEST_F(TrendsTest, TimeframeSetsPeriodAndTimeLabels) {
  ShowPair();
  // The request carries one less than the timeframe: 7 is asked for as period 6.
  EXPECT_CALL(*Core, DEXRequestCandles("A/K", 6, 0, 30));
  Form->SetTimeframe(7);
  EXPECT_EQ(Child<QPushButton>(Form.get(), "lblTimeInterval")->text().toStdString(), "4h");
  struct Case {
    uint8_t timeframe;
    const char* want;
  };
  // The labelled moment is six in the morning, so the minute timeframe shows the hour while the
  // longer ones show only parts of the date.
  const Case cases[] = {{7, "17.12"}, {1, "06:00"}, {10, "17.12.26"}, {12, "12.2026"}};
  auto& axis = Form->CandleChart()->AxisX();
  // gMock tries the newest expectation first, so this one takes the calls of the loop. Without it
  // the second SetTimeframe(7) would go over the single call allowed above.
  EXPECT_CALL(*Core, DEXRequestCandles("A/K", _, 0, 30)).Times(AnyNumber());
  for (const Case& c : cases) {
    Form->SetTimeframe(c.timeframe);
    EXPECT_EQ(AxisLabel(axis, kTrendsDay + 0.25).toStdString(), c.want);
  }
  Form->SetTimeframe(0);
  EXPECT_EQ(AxisLabel(axis, kTrendsDay).toStdString(), "axis");  // left as the axis made it
}

TEST_F(TrendsTest, LabelDecimalsFollowTheSteps) {
  struct Case {
    long double step;
    int want;
  };
  // The count is the number of places the step needs: 0.0001 gives 4 and 1e-10 gives 10, while a
  // step of zero, one or more gives none.
  const Case cases[] = {{0.0001L, 4}, {0.01L, 2}, {0, 0}, {1, 0}, {10, 0}, {1e-10L, 10}};
  for (const Case& c : cases)
    EXPECT_EQ(TDEXTrendsForm::LabelDecimals(c.step), c.want) << static_cast<double>(c.step);
  ShowPair();
  // The second step sets the decimals of prices, so 1.5 reads 1.5000 on both price axes; the first
  // sets those of amounts, so the same value reads 1.50 on the depth chart's upright axis.
  Form->SetPairConfig(MakePairSteps(0.01L, 0.0001L));
  EXPECT_EQ(AxisLabel(Form->CandleChart()->AxisY(), 1.5).toStdString(), "1.5000");
  EXPECT_EQ(AxisLabel(Form->DepthChart()->AxisX(), 1.5).toStdString(), "1.5000");
  EXPECT_EQ(AxisLabel(Form->DepthChart()->AxisY(), 1.5).toStdString(), "1.50");
}

TEST_F(TrendsTest, CandlesTakeOnlyThoseTheAnswerCarries) {
  ShowPair();
  Form->SetCandles("A/K", 0, 0, 30, MakeCandles(3));  // promises 31
  ASSERT_EQ(Form->Candles()->GetPointCount(), 3);
  ASSERT_EQ(Form->Bars()->GetPointCount(), 3);
  // Oldest first: the newest candle is the last point.
  EXPECT_DOUBLE_EQ(Form->Candles()->GetDataPoint(2).Argument, kTrendsDay + 0.5);
  EXPECT_DOUBLE_EQ(Form->Candles()->GetDataPoint(0).Open, 8);
  const auto& price = Form->CandleChart()->AxisY().Range();
  EXPECT_DOUBLE_EQ(price.WholeMax(), 12);  // the newest High
  // The lowest Low is 7 and the highest High 12, a span of 5. A quarter of it is added below, so
  // the axis starts at 5.75 and the candles stay clear of the bottom.
  EXPECT_DOUBLE_EQ(price.WholeMin(), 7 - 0.25 * 5);
  // The largest volume is 7 and the axis ends at 7 / 0.2 = 35, so the tallest bar reaches a fifth
  // of the axis maximum.
  EXPECT_DOUBLE_EQ(Form->CandleChart()->SecondaryAxisY().Range().WholeMax(), 7 / 0.2);

  // The last index 1 allows two candles, so the third is dropped.
  Form->SetCandles("A/K", 0, 0, 1, MakeCandles(3));  // promises fewer than it carries
  EXPECT_EQ(Form->Candles()->GetPointCount(), 2);
  Form->SetCandles("B/K", 0, 0, 30, MakeCandles(5));  // another pair
  EXPECT_EQ(Form->Candles()->GetPointCount(), 2);
  // An empty answer for the shown pair clears both series, whereas the one for another pair just
  // above was ignored.
  Form->SetCandles("A/K", 0, 0, 30, {});
  EXPECT_EQ(Form->Candles()->GetPointCount(), 0);
  EXPECT_EQ(Form->Bars()->GetPointCount(), 0);
}

// The charts fill their background to keep their pictures: it must be the colour the page shows
// under them, or the screen would change where a chart stands.
TEST_F(TrendsTest, ChartBackgroundsAreThePageUnderThem) {
  ShowPair();
  Form->SetCandles("A/K", 0, 0, 30, MakeCandles(31));
  Form->resize(375, 720);
  for (const bool depth : {false, true}) {
    if (depth) Form->lblDepthClick();
    // Taken with the filled background. The same page is grabbed again with the fill removed, and
    // the two pictures must match pixel for pixel.
    const QImage kept = Form->grab().toImage();
    const chart::TAlphaColor background = Form->CandleChart()->Chart().Background();
    // The top byte is the alpha: the fill has to be opaque.
    EXPECT_EQ(background >> 24, 0xFFu);
    for (auto* control : {Form->CandleChart(), Form->DepthChart()})
      control->Chart().SetBackground(0);
    EXPECT_EQ(Form->grab().toImage(), kept) << (depth ? "depth" : "candles");
    // Put back before the next pass, which reads the background again and needs it opaque.
    for (auto* control : {Form->CandleChart(), Form->DepthChart()})
      control->Chart().SetBackground(background);
  }
}

// A server that lists its candles oldest first, or shuffled, still gets a chart in time order
// whose live update replaces the newest candle.
TEST_F(TrendsTest, CandlesOutOfOrderAreShownInTimeOrder) {
  ShowPair();
  TDexCandles candles = MakeCandles(3);
  std::swap(candles[0], candles[2]);  // oldest first
  Form->SetCandles("A/K", 0, 0, 2, candles);
  ASSERT_EQ(Form->Candles()->GetPointCount(), 3);
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(Form->Candles()->GetDataPoint(i).Argument,
                     kTrendsDay + 0.5 - (2 - i) * kMinute);
    EXPECT_DOUBLE_EQ(Form->Bars()->GetDataPoint(i).Argument, kTrendsDay + 0.5 - (2 - i) * kMinute);
  }
  auto& time = Form->CandleChart()->AxisX();
  EXPECT_GT(time.Step(), 0);
  // Three candles span two minutes, so each has two thirds of a minute, and the margin is half of
  // that, a third of a minute. The tolerance allows for rounding in differences of large day
  // values.
  EXPECT_NEAR(time.Range().SideMargin(), 2 * kMinute / 3 / 2, 1e-9);
  TDexCandleUpdate update;
  update.Pair = "A/K";
  // Open, Min and Max describe the whole candle, and Ratio is its latest price, which becomes
  // Close.
  update.Open = 10;
  update.Ratio = 12;
  update.Min = 9;
  update.Max = 13;
  Form->CandleUpdate(update);
  ASSERT_EQ(Form->Candles()->GetPointCount(), 3);
  EXPECT_DOUBLE_EQ(Form->Candles()->GetDataPoint(2).Argument, kTrendsDay + 0.5);
  EXPECT_DOUBLE_EQ(Form->Candles()->GetDataPoint(2).Close, 12);
  EXPECT_DOUBLE_EQ(Form->Candles()->GetDataPoint(0).Close, 9);  // the oldest stays
}

TEST_F(TrendsTest, VolumeBarsAreNeverThinnerThanOne) {
  ShowPair();
  Form->CandleChart()->resize(310, 200);
  Form->SetCandles("A/K", 0, 0, 30, MakeCandles(31));
  // 310 pixels over 31 candles are 10 each, less 4 for the gap, which leaves 6.
  EXPECT_DOUBLE_EQ(Form->Bars()->BarWidth, 310.0 / 31 - 4);
  Form->SetCandles("A/K", 0, 0, 99, MakeCandles(100));
  // For 100 candles the same sum gives 3.1 - 4 = -0.9, so the lower limit of 1 applies.
  EXPECT_DOUBLE_EQ(Form->Bars()->BarWidth, 1);
}

TEST_F(TrendsTest, LiveUpdateReplacesTheNewestCandle) {
  ShowPair();
  Form->SetCandles("A/K", 0, 0, 1, MakeCandles(2));
  // The volumes are 5 for the newest candle and 6 for the older one, so the scale is 6 / 0.2 = 30.
  // Replacing the 5 by 1 leaves 6 the largest, and the scale must not move.
  const double volumeScale = Form->CandleChart()->SecondaryAxisY().Range().WholeMax();
  TDexCandleUpdate update;
  update.Pair = "A/K";
  update.Period = 0;
  update.Open = 12;
  update.Ratio = 12;  // no rise: bearish
  update.Min = 11;
  update.Max = 20;
  update.Volume = 1;  // below the largest volume
  Form->CandleUpdate(update);
  ASSERT_EQ(Form->Candles()->GetPointCount(), 2);
  const auto& newest = Form->Candles()->GetDataPoint(1);
  EXPECT_DOUBLE_EQ(newest.Argument, kTrendsDay + 0.5);
  EXPECT_DOUBLE_EQ(newest.Close, 12);
  // Close equal to Open counts as bearish; the update to 13 below turns the bar bullish.
  EXPECT_EQ(Form->Bars()->GetDataPoint(1).Trend, TxxChartCandleStickTrend::Bearish);
  EXPECT_DOUBLE_EQ(Form->Bars()->GetDataPoint(1).Argument, kTrendsDay + 0.5);
  EXPECT_DOUBLE_EQ(Form->CandleChart()->SecondaryAxisY().Range().WholeMax(), volumeScale);
  // The update's high of 20 lies above the loaded candles, so the price axis has to grow with it.
  EXPECT_DOUBLE_EQ(Form->CandleChart()->AxisY().Range().WholeMax(), 20);

  update.Ratio = 13;
  update.Volume = 100;
  Form->CandleUpdate(update);
  EXPECT_EQ(Form->Bars()->GetDataPoint(1).Trend, TxxChartCandleStickTrend::Bullish);
  EXPECT_DOUBLE_EQ(Form->CandleChart()->SecondaryAxisY().Range().WholeMax(), 100 / 0.2);

  // The chart shows period 0. An update for another period must be dropped, or its price would
  // overwrite the newest candle; Close stays at 13.
  update.Period = 3;  // another period
  update.Ratio = 99;
  Form->CandleUpdate(update);
  EXPECT_DOUBLE_EQ(Form->Candles()->GetDataPoint(1).Close, 13);
}

TEST_F(TrendsTest, WithoutCandlesTheChartSaysSoAndHighLowStayEmpty) {
  ShowPair();
  // A pair with no trade yet: no candle, its high and low unknown.
  EXPECT_TRUE(Form->CandleChart()->isHidden());
  // The form is never shown in this test, so isVisible would be false for all its widgets.
  // isHidden tells whether the widget itself was hidden.
  ASSERT_FALSE(Form->NoCandlesLabel()->isHidden());
  EXPECT_EQ(Form->NoCandlesLabel()->text().toStdString(), GetText(814));
  EXPECT_EQ(Form->InfoPanel()->lblHighValue()->text().toStdString(), "");
  EXPECT_EQ(Form->InfoPanel()->lblLowValue()->text().toStdString(), "");
  EXPECT_EQ(Form->InfoPanel()->PercentText()->property("tone").toString().toStdString(), "text2");

  Form->SetCandles("A/K", 0, 0, 2, MakeCandles(3));
  EXPECT_FALSE(Form->CandleChart()->isHidden());
  EXPECT_TRUE(Form->NoCandlesLabel()->isHidden());
  Form->SetCandles("A/K", 0, 0, 30, {});
  EXPECT_FALSE(Form->NoCandlesLabel()->isHidden());

  // The same pair with a change of -3 and known limits: the high and low get their text and the
  // percentage its falling tone.
  TDexPair traded = MakePair("A", "K", 2, -3);
  traded.Max = 4;
  traded.Min = 1;
  EXPECT_CALL(*Core, DEXRequestCandles(_, _, _, _)).Times(AnyNumber());
  Form->SetPair(traded);
  EXPECT_FALSE(Form->InfoPanel()->lblHighValue()->text().isEmpty());
  EXPECT_FALSE(Form->InfoPanel()->lblLowValue()->text().isEmpty());
  EXPECT_EQ(Form->InfoPanel()->PercentText()->property("tone").toString().toStdString(), "down");
}

TEST_F(TrendsTest, LiveUpdateBeforeAnyCandleLeavesTheChart) {
  ShowPair();
  TDexCandleUpdate update;
  update.Pair = "A/K";
  update.Ratio = 3;
  // An update replaces the last point. With no point there it must neither add one nor reach into
  // an empty series.
  Form->CandleUpdate(update);
  EXPECT_EQ(Form->Candles()->GetPointCount(), 0);
  EXPECT_EQ(Form->Bars()->GetPointCount(), 0);
}

TEST_F(TrendsTest, EmptyBookShowsNoData) {
  ShowPair();
  auto* noData = Child<QLabel>(Form.get(), "NoDataText");
  EXPECT_TRUE(noData->isHidden());
  // The first list fills SellBook with one row and the second fills BuyBook with two, each row
  // being an amount and a price.
  Form->OrderBookFilling("A/K", {{{1, 2}}, {{4, 1}, {2, 0.5L}}});
  EXPECT_TRUE(noData->isHidden());
  EXPECT_EQ(Form->BuyBook()->Model().rowCount(), 2);
  EXPECT_EQ(Form->SellBook()->Model().rowCount(), 1);
  EXPECT_EQ(Form->DepthBuying()->GetPointCount(), 2);
  // The largest amount of both sides is the full bar.
  EXPECT_DOUBLE_EQ(static_cast<double>(Form->BuyBook()->Model().Row(0).AmountProgress()), 1);
  // Both sides share one scale: the largest amount is 4, on the buying side, so the selling amount
  // of 1 fills a quarter.
  EXPECT_DOUBLE_EQ(static_cast<double>(Form->SellBook()->Model().Row(0).AmountProgress()), 0.25);
  // A book for another pair leaves the rows alone, while an empty one for the shown pair clears
  // the rows and the depth points.
  Form->OrderBookFilling("B/K", {});  // another pair
  EXPECT_EQ(Form->BuyBook()->Model().rowCount(), 2);
  Form->OrderBookFilling("A/K", {});
  EXPECT_FALSE(noData->isHidden());
  EXPECT_EQ(Form->BuyBook()->Model().rowCount(), 0);
  EXPECT_EQ(Form->DepthBuying()->GetPointCount(), 0);
  EXPECT_EQ(Form->DepthSelling()->GetPointCount(), 0);
}

// Amounts or prices near the ends of the number range, as a server may send them, spread the
// depth chart's scale past what a number holds: the chart then draws no area rather than
// spending seconds on one of no place.
TEST_F(TrendsTest, DepthOfExtremeFiguresDrawsOnlyPlacedPoints) {
  ShowPair();
  Form->resize(346, 1400);
  Form->show();
  Form->lblDepthClick();
  const long double big = 1.7e308L;
  // The first book has extreme amounts and the second extreme prices. From -1.7e308 to 1.7e308 is
  // 3.4e308, beyond the largest double of about 1.8e308, so a span computed in double becomes
  // infinite.
  const TDexOrderBook books[] = {{{{big, 1}, {-big, 2}}, {}}, {{{1, big}, {2, -big}}, {}}};
  for (const TDexOrderBook& book : books) {
    Form->OrderBookFilling("A/K", book);
    // Painting makes the chart work out its polygon, which is why the form was shown and switched
    // to the depth tab first.
    Form->grab();
    // The series keeps both points; only the polygon leaves out what cannot be placed. An empty
    // polygon passes the loop below.
    ASSERT_EQ(Form->DepthSelling()->GetPointCount(), 2);
    for (const QPointF& point : Form->DepthSelling()->Poligon())
      EXPECT_TRUE(std::isfinite(point.x()) && std::isfinite(point.y()))
          << point.x() << " " << point.y();
  }
}

TEST_F(TrendsTest, ConfigurationAfterTheBookRebuildsIt) {
  ShowPair();
  Form->OrderBookFilling("A/K", {{{2.345L, 1.23456L}}, {}});
  EXPECT_EQ(Form->SellBook()->Model().Row(0).VolumeText().toStdString(), "2.345");
  Form->SetPairConfig(MakePairSteps(0.01L, 0.001L));
  // The rows already shown are formatted anew: a step of 0.01 turns 2.345 into 2.35, and a step of
  // 0.001 turns the price 1.23456 into 1.235.
  EXPECT_EQ(Form->SellBook()->Model().Row(0).VolumeText().toStdString(), "2.35");
  EXPECT_EQ(Form->SellBook()->Model().Row(0).PriceText().toStdString(), "1.235");
  TDexPairConfig other = MakePairSteps(1, 1);
  other.Pair = "B/K";
  // Steps of another pair must not touch the shown book; whole steps would have cut the decimals
  // off.
  Form->SetPairConfig(other);
  EXPECT_EQ(Form->SellBook()->Model().Row(0).VolumeText().toStdString(), "2.35");
}

TEST_F(TrendsTest, HistoryRowsAreReplaced) {
  ShowPair();
  TDexTrade trade;
  trade.Side = "s";
  Form->SetDEXHistoryTrades("A/K", {trade, trade, trade});
  EXPECT_EQ(Form->TradesBox()->findChildren<TDEXTradeFrame*>().size(), 3);
  Form->SetDEXHistoryTrades("A/K", {trade});
  const auto rows = Form->TradesBox()->findChildren<TDEXTradeFrame*>();
  // Read with no event loop run in between, so old rows that were still children of the box and
  // only waiting for deletion would be counted here.
  ASSERT_EQ(rows.size(), 1);
  // The numbering goes on over refills: the first three rows took 0 to 2, so the new one is 3 and
  // no name is used twice.
  EXPECT_EQ(rows[0]->objectName().toStdString(), "TradeFrame3");
  Form->SetDEXHistoryTrades("B/K", {});
  EXPECT_EQ(Form->TradesBox()->findChildren<TDEXTradeFrame*>().size(), 1);
}

TEST_F(TrendsTest, BuyAndSellWaitForThePairList) {
  ShowPair();
  auto* bar = Form->BuySellBar();
  Click(bar->BuyRectangle());
  // Until a pair list holds A/K, a click on either button leads nowhere.
  EXPECT_FALSE(Ui->Called("ShowDEXTrades"));
  TDexPair listed = MakePair("A", "K", 3, -1.5L);
  listed.Volume = 70;
  // A rate of zero means that no dollar value is known, so the panel hides that text instead of
  // showing zero.
  ON_CALL(*Core, GetRate("K", "USD")).WillByDefault(Return(0));
  Form->SetPairs({MakePair("B", "K"), listed});
  EXPECT_TRUE(Form->FlagFindPair());
  Click(bar->SellRectangle());
  EXPECT_EQ(Ui->CallsOf("ShowDEXTrades").size(), 1u);
  // The panel shows the listed figures: falling, without a dollar value.
  EXPECT_EQ(Form->InfoPanel()->PriceText()->Amount().toStdString(), "3 K");
  EXPECT_EQ(Form->InfoPanel()->lblVolValue()->text().toStdString(), "70");
  EXPECT_EQ(Form->InfoPanel()->MarketSort(), 0);
  EXPECT_TRUE(Form->InfoPanel()->USDText()->isHidden());
  // A later list without the pair takes the flag back; it follows the latest list.
  Form->SetPairs({MakePair("B", "K")});
  EXPECT_FALSE(Form->FlagFindPair());
}

TEST_F(TrendsTest, LivePriceFillsThePanel) {
  ShowPair();
  ON_CALL(*Core, GetRate("K", "USD")).WillByDefault(Return(2));
  Form->SetCandles("A/K", 0, 0, 0, MakeCandles(1));
  TDexCandleUpdate update;
  update.Pair = "A/K";
  update.Ratio = 5;
  update.Volume = 9;
  Form->CandleUpdate(update);
  EXPECT_EQ(Form->InfoPanel()->PriceText()->Amount().toStdString(), "5 K");
  // The price 5 times the rate 2.
  EXPECT_EQ(Form->InfoPanel()->USDText()->text().toStdString(), "$ 10.00");
  EXPECT_FALSE(Form->InfoPanel()->USDText()->isHidden());
  EXPECT_EQ(Form->InfoPanel()->lblVolValue()->text().toStdString(), "9");
}

TEST_F(TrendsTest, TabsSwitchChartsAndData) {
  ShowPair();
  auto* candles = Child<QWidget>(Form.get(), "CandelsChartsLayout");
  auto* depth = Child<QWidget>(Form.get(), "DepthChartLayout");
  EXPECT_FALSE(candles->isHidden());
  EXPECT_TRUE(depth->isHidden());
  Click(Child<QPushButton>(Form.get(), "lblDepth"));
  EXPECT_TRUE(candles->isHidden());
  EXPECT_FALSE(depth->isHidden());
  auto* interval = Child<QPushButton>(Form.get(), "lblTimeInterval");
  Click(interval);  // back to the candles, no chooser yet
  EXPECT_FALSE(candles->isHidden());
  EXPECT_FALSE(Ui->Called("ShowDEXTimeframes"));
  // With the candles already in front, the same button opens the chooser.
  Click(interval);
  EXPECT_EQ(Ui->CallsOf("ShowDEXTimeframes").size(), 1u);
  Click(Child<QPushButton>(Form.get(), "MarketHistoryText"));
  EXPECT_TRUE(Child<QWidget>(Form.get(), "OrderBookRectangle")->isHidden());
  EXPECT_FALSE(Child<QWidget>(Form.get(), "MarketHistoryRectangle")->isHidden());
  // The button's text follows the chosen indicator, whatever its object name says.
  Form->SetIndicator(3);
  EXPECT_EQ(Child<QPushButton>(Form.get(), "lblRSI")->text().toStdString(), "BOLL");
}

// The real shell: the screen in front takes the reconnection and the trade alerts.
class TrendsShellTest : public DexTest {
 protected:
  void SetUp() override {
    DexTest::SetUp();
    RegisterDEXScreens(*Shell);
    // Calls made through the global UI now reach the real shell instead of the recording one, so
    // they arrive at the screen in front.
    norvex::UI = Shell;
    ON_CALL(*Core, IsDEXReady()).WillByDefault(Return(true));
    Shell->ShowDEXTrends(MakePair("A", "K"));
    // The shell owns the form and this is only a borrowed pointer. The cast gives null if another
    // screen is in front, so the tests assert it first.
    Form = dynamic_cast<TDEXTrendsForm*>(Shell->CurrentForm());
  }
  TDEXTrendsForm* Form = nullptr;
};

TEST_F(TrendsShellTest, ReconnectionAsksAgain) {
  ASSERT_NE(Form, nullptr);
  // One request comes from the trade alert and one from the reconnection. The first
  // SetStatusOnline must add none, or the count would be three.
  EXPECT_CALL(*Core, DEXRequestTrades("A/K")).Times(2);
  Form->TradingAlert();
  Form->SetStatusOnline();  // never went down: nothing
  EXPECT_CALL(*Core, DEXConnectAndLogin());
  EXPECT_CALL(*Core, DEXRequestCandles("A/K", 0, 0, 30));
  Form->SetStatusOffline();
  Form->SetStatusOnline();
}

TEST_F(TrendsShellTest, TimeframeChooserAsksForItsCandles) {
  ASSERT_NE(Form, nullptr);
  Click(Child<QPushButton>(Form, "lblTimeInterval"));
  auto* chooser = Shell->Overlay(TOverlay::DEXTimeframes);
  ASSERT_NE(chooser, nullptr);
  // Set before the click, since the choice travels from the chooser through the shell to the form
  // and its request within that click.
  EXPECT_CALL(*Core, DEXRequestCandles("A/K", 6, 0, 30));
  Click(Child<QPushButton>(chooser, "Text4h"));
  EXPECT_EQ(Form->Timeframe(), 7);
}

}  // namespace
}  // namespace norvex::ui::test
