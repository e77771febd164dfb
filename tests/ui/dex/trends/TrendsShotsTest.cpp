// The trends screen and its choosers in the four languages, 320 and 375 wide, at scale 1 and 2,
// with long figures: no text cut, nothing past the edge, every hit area large enough.
#include "../../ShotSupport.h"
#include "../DexFixture.h"
#include "ui/dex/trends/Pickers.h"
#include "ui/dex/trends/TrendsForm.h"

namespace norvex::ui::test {
namespace {

using ::testing::IsEmpty;
using ::testing::Return;

// Builds the trends screen and its choosers in several states and passes each to ShotAllLanguages
// at every width listed here, expecting an empty list of problems back. Shoot takes a factory
// rather than a widget, so the states are described as lambdas that build a new page whenever they
// are called. MakeFilled supplies the long figures, and the core's rate is stubbed so that dollar
// values have something to show.
constexpr int kTrendsShotWidths[] = {320, 375};

// A page that keeps a chooser over all of it, whatever width the shot gives it.
class TTrendsPage : public QWidget {
 protected:
  // Only direct children are stretched; the widgets inside a chooser keep the places their own
  // layout gives them.
  void resizeEvent(QResizeEvent*) override {
    for (auto* child : findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
      child->setGeometry(rect());
  }
};

class TrendsShotsTest : public DexTest {
 protected:
  void SetUp() override {
    DexTest::SetUp();
    ON_CALL(*Core, GetRate(::testing::_, "USD")).WillByDefault(Return(1.25L));
  }

  // Required holds the object names the shot has to contain. EXPECT_THAT lets the second width run
  // even when the first one fails, and the streamed text tells which it was.
  void Shoot(const std::function<std::unique_ptr<QWidget>()>& Make, const std::string& Screen,
             const std::vector<std::string>& Required) {
    for (int width : kTrendsShotWidths)
      EXPECT_THAT(ShotAllLanguages(Make, "dex", Screen, std::to_string(width), Required,
                                   kShotHeight, width),
                  IsEmpty())
          << Screen << " " << width;
  }

  // The screen with a long pair, a day of candles, a full book and a trade list.
  static std::unique_ptr<TDEXTrendsForm> MakeFilled() {
    auto form = std::make_unique<TDEXTrendsForm>();
    TDexPair pair = MakePair("LONGSYM", "USDT", 12345.12345678L, -12.5L);
    pair.Volume = 1234567.1234L;
    pair.Max = 23456.123456L;
    pair.Min = 0.00012345L;
    form->SetPair(pair);
    form->SetPairs({pair});
    TDexPairConfig config;
    config.Pair = "LONGSYM/USDT";
    config.MinBase = 0.0001L;
    config.MinCounter = 0.00001L;
    form->SetPairConfig(config);
    TDexCandles candles;
    for (int i = 0; i < 31; ++i) {
      TDexCandle candle;
      candle.DateTime = 46373.5 - i / 1440.0;
      candle.Open = 12000 + i;
      // Close cycles through 12000, 12010 and 12020 while Open climbs by one, so both directions
      // occur: i = 1 opens at 12001 and closes at 12010, i = 3 opens at 12003 and closes at 12000.
      candle.Close = 12000 + (i % 3) * 10;
      candle.Min = 11900;
      candle.Max = 12100 + i;
      candle.Volume = 1000 + 10 * i;
      candles.push_back(candle);
    }
    // The 30 is the index of the last candle, so it matches the 31 candles built above.
    form->SetCandles("LONGSYM/USDT", 0, 0, 30, candles);
    TDexOrderBook book;
    for (int i = 0; i < 20; ++i) {
      // The amount comes first, then the price. Buy prices fall from 12345.12 and Sell prices rise
      // from 12346.54, so the two sides never cross, while the amounts run from hundreds to over a
      // million to try the column widths.
      book.Buy.push_back({1234567.123456L / (i + 1), 12345.12345L - i});
      book.Sell.push_back({999.123456L * (i + 1), 12346.54321L + i});
    }
    form->OrderBookFilling("LONGSYM/USDT", book);
    TDexTrades trades;
    for (int i = 0; i < 8; ++i) {
      TDexTrade trade;
      trade.Side = i % 2 ? "s" : "b";
      trade.Amount = 123456.123456L;
      trade.Price = 12345.12345L;
      trade.dtCreate = 46373.99;
      trades.push_back(trade);
    }
    form->SetDEXHistoryTrades("LONGSYM/USDT", trades);
    return form;
  }
};

TEST_F(TrendsShotsTest, Trends) {
  Shoot([] { return MakeFilled(); }, "Trends",
        {"PairText", "lblTimeInterval", "lblDepth", "lblTime", "ChartControlCandles",
         "DEXInfoPanelFrame", "PriceText", "USDText", "PercentText", "lblVolValue", "OrderBookText",
         "MarketHistoryText", "BuyOrderBookVertScrollBox", "SellOrderBookVertScrollBox",
         "BuyRectangle", "SellRectangle"});
  Shoot(
      [] {
        // Both tabs are switched before the shot, so one picture covers the depth chart and the
        // market history that the first state keeps hidden.
        auto form = MakeFilled();
        form->lblDepthClick();
        form->MarketHistoryTextClick();
        return form;
      },
      "TrendsDepthHistory",
      {"ChartControlVolumes", "TimeText", "QuantityText", "TradesVertScrollBox", "TradeFrame0"});
  Shoot(
      [] {
        auto form = std::make_unique<TDEXTrendsForm>();
        form->SetPair(MakePair("ABC", "KOB"));
        // An empty book for the shown pair is what brings up the no data text.
        form->OrderBookFilling("ABC/KOB", {});
        return form;
      },
      "TrendsEmpty", {"NoDataText"});
}

TEST_F(TrendsShotsTest, Choosers) {
  auto over = [](std::function<void(QWidget*)> Show) {
    // Show is captured by copy because the factory runs after over has returned; a reference to
    // the parameter would dangle.
    return [Show] {
      auto page = std::make_unique<TTrendsPage>();
      Show(page.get());
      return page;
    };
  };
  Shoot(over([](QWidget* P) {
          auto* frame = new TTimeframesFrame;
          frame->Show(P);
          frame->SetTimeframe(12);
        }),
        "Timeframes", {"Text1m", "Text12h", "Text1Month"});
  Shoot(over([](QWidget* P) {
          auto* frame = new TIndicatorsFrame;
          frame->Show(P);
          frame->SetIndicator(3);
        }),
        "Indicators", {"Indicator1Text", "Indicator2Text", "Indicator3Text"});
}

}  // namespace
}  // namespace norvex::ui::test
