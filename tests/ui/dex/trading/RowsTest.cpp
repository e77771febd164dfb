// The user's order row, the trade row, the two buy and sell bars and the price panel.
#include <QLabel>

#include "../DexFixture.h"
#include "ui/dex/DexCommon.h"
#include "ui/dex/trading/BuySellBars.h"
#include "ui/dex/trading/InfoPanel.h"
#include "ui/dex/trading/OrderRow.h"
#include "ui/dex/trading/TradeRow.h"
#include "ui/tokens/FeatureControls.h"

namespace norvex::ui::test {
namespace {

using ::testing::Return;

// Core, the mock that takes expectations, and Ui, which records the calls made to it, both come
// from DexTest.
class RowsTest : public DexTest {};

TEST_F(RowsTest, OrderRowStatusAndCancelLink) {
  // The percentage is (amount - balance) / amount, so 2 with 1.25 left is 37.5 and shows 38, while
  // 8 with 7 left is 12.5 and shows 12. The cancel link needs both a nonzero id and status 0 or 1.
  struct Case {
    int32_t id, status;
    long double amount, balance;
    const char* want;
    bool cancel;
  };
  const Case cases[] = {
      {5, 1, 2, 1.5L, "25% completed", true},
      {5, 1, 2, 1.25L, "38% completed", true},
      {5, 1, 8, 7, "12% completed", true},  // 12.5 goes to the even neighbour
      {5, 1, 0, 0, "0% completed", true},   // nothing to divide by: nothing filled
      {5, 0, 2, 2, "Waiting", true},
      {5, 2, 2, 0, "Completed", false},
      {5, 3, 2, 2, "Canceled", false},
      {5, 7, 2, 2, "Canceled", false},
      {5, 10, 2, 2, "Closing", false},
      {0, 0, 2, 2, "Waiting", false},  // the provisional row the server has not numbered
      {0, 1, 2, 1, "50% completed", false},
  };
  for (const Case& c : cases) {
    TDEXOrderTradingItemFrame row;
    TDexInfoOrder order = MakeOrder(c.id, "b", "A/K", c.status);
    order.Amount = c.amount;
    order.Balance = c.balance;
    row.SetPairAndOrder(MakePair("A", "K"), order);
    EXPECT_EQ(row.ComplitedText()->text().toStdString(), c.want) << c.status;
    // isHidden reads the link's own hide flag. The row is never shown here, so isVisible would be
    // false in every case.
    EXPECT_EQ(!row.CancelText()->isHidden(), c.cancel) << c.id << " " << c.status;
    EXPECT_EQ(row.Tag(), c.id);
  }
}

TEST_F(RowsTest, OrderRowClosingHidesTheLink) {
  TDEXOrderTradingItemFrame row;
  row.SetPairAndOrder(MakePair("A", "K"), MakeOrder(5, "b", "A/K", 1));
  // SetStatus changes what the row displays and leaves the stored order alone, so GetOffer still
  // reports status 1.
  row.SetStatus(10);
  EXPECT_EQ(row.ComplitedText()->text().toStdString(), "Closing");
  EXPECT_TRUE(row.CancelText()->isHidden());
  EXPECT_EQ(row.GetOffer().Status, 1);  // the order itself is the server's
}

TEST_F(RowsTest, OrderRowTexts) {
  TDEXOrderTradingItemFrame row;
  TDexInfoOrder order = MakeOrder(5, "s", "A/K", 1);
  order.Amount = 2;
  order.Balance = 1.5L;
  order.Price = 0.25L;
  row.SetPairAndOrder(MakePair("A", "K"), order);
  // The first figure is the filled part, 2 - 1.5 = 0.5, and the second is the whole order.
  EXPECT_EQ(row.AmountText()->text().toStdString(), "0.5 A/2 A");
  EXPECT_EQ(row.RateText()->text().toStdString(), "Rate: 0.25");
  EXPECT_EQ(row.OrderTypeText()->text().toStdString(), "Sell");
  EXPECT_EQ(row.OrderTypeText()->property("tone").toString().toStdString(), "sell");
  order.Side = "b";
  // The same row is filled again, so the sell text and tone must be replaced rather than kept from
  // the first call.
  row.SetPairAndOrder(MakePair("A", "K"), order);
  EXPECT_EQ(row.OrderTypeText()->text().toStdString(), "Buy");
  EXPECT_EQ(row.OrderTypeText()->property("tone").toString().toStdString(), "buy");
  EXPECT_FALSE(row.DateTimeText()->text().isEmpty());
}

TEST_F(RowsTest, OrderRowCancelsOnlyWhenTheExchangeIsReady) {
  TDEXOrderTradingItemFrame row;
  row.resize(345, TDEXOrderTradingItemFrame::kHeight);
  row.SetPairAndOrder(MakePair("A", "K"), MakeOrder(5, "b", "A/K", 0));
  row.show();
  // One answer per click: the first finds the exchange not ready and cancels nothing, the second
  // goes through. A third query would fail the test.
  EXPECT_CALL(*Core, IsDEXReady()).WillOnce(Return(false)).WillOnce(Return(true));
  // Press and release are sent apart so that the tone can be read while the button is held. It
  // must return to "text" on release even though this click is refused.
  QTest::mousePress(row.CancelText(), Qt::LeftButton, {}, row.CancelText()->rect().center());
  EXPECT_EQ(row.CancelText()->property("tone").toString().toStdString(), "sell");
  QTest::mouseRelease(row.CancelText(), Qt::LeftButton, {}, row.CancelText()->rect().center());
  EXPECT_EQ(row.CancelText()->property("tone").toString().toStdString(), "text");
  EXPECT_TRUE(Ui->Canceled.empty());
  Click(row.CancelText());
  EXPECT_EQ(Ui->Canceled, std::vector<int32_t>{5});
  EXPECT_FALSE(Ui->Called("ShowDEXOrderInfo"));  // the link is not the row
  // This point lies on the row but outside the link, so it opens the order's details. The total of
  // one call also shows that the link clicks never opened them.
  QTest::mouseClick(&row, Qt::LeftButton, {}, QPoint(10, 10));
  EXPECT_EQ(Ui->CallsOf("ShowDEXOrderInfo").size(), 1u);
}

TEST_F(RowsTest, TradeRowColoursThePriceBySide) {
  TDEXTradeFrame row;
  TDexTrade trade;
  // Side "s" gives the tone "up" and "b" gives "down", which are not the "sell" and "buy" tones of
  // the order row. Filling the same row twice checks that the old tone is replaced.
  trade.Side = "s";
  trade.Amount = 1.5L;
  trade.Price = 0.125L;
  trade.dtCreate = 46373.5;
  row.SetTrade(trade);
  EXPECT_EQ(row.PriceText()->property("tone").toString().toStdString(), "up");
  EXPECT_EQ(row.PriceText()->text().toStdString(), "0.125");
  EXPECT_EQ(row.VolumeText()->text().toStdString(), "1.5");
  EXPECT_TRUE(row.TimeText()->text().contains("12"));
  trade.Side = "b";
  row.SetTrade(trade);
  EXPECT_EQ(row.PriceText()->property("tone").toString().toStdString(), "down");
}

TEST_F(RowsTest, SecondBarShowsOneState) {
  TDEXBuySellSecondFrame bar;
  // A new bar starts in the buying state, with true standing for buying. Of the two rectangles
  // exactly one is hidden, and SetOrderType swaps them.
  EXPECT_TRUE(bar.OrderType());
  EXPECT_FALSE(bar.BuyKindRectangle()->isHidden());
  EXPECT_TRUE(bar.SellKindRectangle()->isHidden());
  bar.SetOrderType(false);
  EXPECT_TRUE(bar.BuyKindRectangle()->isHidden());
  EXPECT_FALSE(bar.SellKindRectangle()->isHidden());
  EXPECT_EQ(bar.BuyRectangleForSell()->Caption()->text().toStdString(), "Buy");
  EXPECT_EQ(bar.SellRectangleForBuy()->Caption()->text().toStdString(), "Sell");
}

TEST_F(RowsTest, FirstBarOpensTradingOnItsSide) {
  TDEXBuySellFirstlFrame bar;
  bar.SetPair(MakePair("A", "K"));
  bar.resize(345, TDEXBuySellFirstlFrame::kHeight);
  bar.show();
  // 345 - 57 leaves 288 pixels, so each button is 144 wide. The remaining 57 belong to neither,
  // and a change of margins or gap has to change this number.
  EXPECT_EQ(bar.BuyRectangle()->width(), (345 - 57) / 2);
  EXPECT_EQ(bar.SellRectangle()->width(), bar.BuyRectangle()->width());
  Click(bar.BuyRectangle());
  Click(bar.SellRectangle());
  // The calls are recorded as text, in click order, with the side among the arguments: true for
  // buying, false for selling. The size is asserted first because the lines below index into the
  // list.
  const auto calls = Ui->CallsOf("ShowDEXTrades");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_NE(calls[0].find("true"), std::string::npos) << calls[0];
  EXPECT_NE(calls[1].find("false"), std::string::npos) << calls[1];
}

TEST_F(RowsTest, InfoPanelSplitsItsWidth) {
  TDEXInfoPanelFrame panel;
  panel.resize(345, TDEXInfoPanelFrame::kHeight);
  panel.show();
  // The left part has an exact width, while the right one only has a lower bound. Together 159 and
  // 145 take 304 of the 345 pixels.
  EXPECT_EQ(panel.LeftLayout()->width(), 159);
  EXPECT_GE(panel.RightLayout()->width(), 145);
  EXPECT_EQ(Child<QLabel>(&panel, "lblVol")->text().toStdString(), "Vol.");
  EXPECT_EQ(Child<QLabel>(&panel, "lblHigh")->text().toStdString(), "High");
  EXPECT_EQ(Child<QLabel>(&panel, "lblLow")->text().toStdString(), "Low");
  panel.SetMarketSort(0);
  EXPECT_EQ(panel.glpMarketSort()->property("tone").toString().toStdString(), "down");
  // Sign and tone follow the value as rounded to two decimals, not the raw one. So 0.004 and
  // -0.004 both read 0.00% in the neutral tone, without a plus or minus, and 0.01 is the smallest
  // change here that gets a colour. One panel serves all the cases, so each tone must also replace
  // the one before.
  const struct {
    long double Percent;
    const char* Text;
    const char* Tone;
  } changes[] = {{-1, "-1.00%", "down"},     {2.5L, "+2.50%", "up"},      {0, "0.00%", "text2"},
                 {0.004L, "0.00%", "text2"}, {-0.004L, "0.00%", "text2"}, {0.01L, "+0.01%", "up"}};
  for (const auto& c : changes) {
    panel.SetPercent(c.Percent);
    EXPECT_EQ(panel.PercentText()->text().toStdString(), c.Text) << c.Text;
    EXPECT_EQ(panel.PercentText()->property("tone").toString().toStdString(), c.Tone) << c.Text;
  }
}

// A long price steps its font down rather than being cut.
TEST_F(RowsTest, InfoPanelPriceShrinksToFit) {
  TDEXInfoPanelFrame panel;
  // The width has to be set before the amounts, since the font is chosen by the room there is.
  panel.resize(345, TDEXInfoPanelFrame::kHeight);
  panel.show();
  panel.PriceText()->SetAmount("1");
  EXPECT_EQ(panel.PriceText()->property("type").toString().toStdString(), "title");
  panel.PriceText()->SetAmount("123456789.0123456789 KOB");
  // Only leaving the "title" size is checked, not which smaller step is reached, so the font steps
  // can be retuned without touching this test.
  EXPECT_NE(panel.PriceText()->property("type").toString().toStdString(), "title");
}

}  // namespace
}  // namespace norvex::ui::test
